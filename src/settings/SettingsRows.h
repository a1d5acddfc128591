#pragma once

#include <QString>

#include <functional>

class PictureLoader;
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
namespace settingsrows {

// A titled section of the form; its rows go into rows. The section's
// object name is "section:" and its title.
struct Section
{
    QWidget *widget = nullptr;
    QVBoxLayout *rows = nullptr;
};
Section section(const QString &title, QWidget *parent);

// The rows of one section builder, stacked.
QWidget *column(std::initializer_list<QWidget *> items);
// The label on the leading side, the content on the trailing side.
QWidget *labelledRow(const QString &label, QWidget *content);
// A horizontal row of widgets; stretch where a widget is null.
QWidget *row(std::initializer_list<QWidget *> items, int spacing = -1);
// A text in the caption font and the secondary style, wrapped.
QLabel *caption(const QString &text);
// A text in the secondary style.
QLabel *secondary(const QString &text);
// A system symbol in the secondary style, centred in a frame width wide.
QLabel *symbol(const QString &name, int width);
// An add button: the title after the "plus" symbol.
QPushButton *addButton(const QString &title);
// A button with a title after a symbol.
QPushButton *symbolTitleButton(const QString &title, const QString &symbol);
// A borderless button showing only its symbol; destructive ones are red.
QToolButton *borderless(const QString &symbol, bool destructive = false);
inline QToolButton *trashButton()
{
    return borderless(QStringLiteral("trash"), true);
}
// A horizontal slider width points wide and the label for its value text.
QWidget *sliderRow(QSlider *&slider, QLabel *&valueText, int sliderWidth, int textWidth);
// A picture scaled to fit into (or fill) size and clipped to corners of radius.
QPixmap roundedPicture(const QImage &image, const QSize &size, bool fill, qreal radius, qreal devicePixelRatio);
// Shows on label the picture of the file at path, rounded as roundedPicture
// does, read by pictures off the main thread at size times the label's
// device pixel ratio. Until it arrives the label keeps what it shows;
// `arrived` runs after each answer for that path with whether the picture
// could be read (on failure the label's pixmap is left as it was). Asking
// again for the path already asked for does nothing, and so does asking
// without pictures (the pane has gone).
void showPicture(QLabel *label, PictureLoader *pictures, const QString &path, const QSize &size, bool fill, qreal radius,
    const std::function<void(bool)> &arrived);

} // namespace settingsrows
