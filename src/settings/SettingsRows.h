#pragma once

#include <QString>

class QAbstractButton;
class QImage;
class QPixmap;
class QSize;
class QBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The building blocks of the settings form: titled sections holding rows,
// labelled rows, captions and the list buttons.
class SettingsRows
{
public:
    // A titled section of the form; its rows go into rows. The section's
    // object name is "section:" and its title.
    struct Section
    {
        QWidget *widget = nullptr;
        QVBoxLayout *rows = nullptr;
    };
    static Section section(const QString &title, QWidget *parent);

    // The rows of one section builder, stacked.
    static QWidget *column(std::initializer_list<QWidget *> items);
    // The label on the leading side, the content on the trailing side.
    static QWidget *labelledRow(const QString &label, QWidget *content);
    // A horizontal row of widgets; stretch where a widget is null.
    static QWidget *row(std::initializer_list<QWidget *> items, int spacing = -1);
    // A text in the caption font and the secondary style, wrapped.
    static QLabel *caption(const QString &text);
    // A text in the secondary style.
    static QLabel *secondary(const QString &text);
    // A system symbol in the secondary style, centred in a frame width wide.
    static QLabel *symbol(const QString &name, int width);
    // An add button: the title after the "plus" symbol.
    static QPushButton *addButton(const QString &title);
    // A button with a title after a symbol.
    static QPushButton *symbolTitleButton(const QString &title, const QString &symbol);
    // A borderless button showing only its symbol; destructive ones are red.
    static QToolButton *borderless(const QString &symbol, bool destructive = false);
    static QToolButton *trashButton() { return borderless(QStringLiteral("trash"), true); }
    // A horizontal slider width points wide and the label for its value text.
    static QWidget *sliderRow(QSlider *&slider, QLabel *&valueText, int sliderWidth, int textWidth);
    // A picture scaled to fit into (or fill) size and clipped to corners of radius.
    static QPixmap roundedPicture(const QImage &image, const QSize &size, bool fill, qreal radius, qreal devicePixelRatio);
};
