#pragma once

#include "model/AppSettings.h"
#include "model/CartItem.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class AmountField;
class CartPictureLoader;
class QLabel;
class QLineEdit;
class QToolButton;

// One line of the cart sheet on a card: the picture (or the symbol of its
// kind), title, subtitle and detail, the line total, the unit price as an
// editable number (wide enough for the largest price, AmountField) and the
// quantity with a stepper. A custom line's title is edited in place. The row
// only reports what the user asks for; stepping down from 1 asks for the
// line's removal instead, and stepping up stops at maxCartQuantity
// (model/Money.h).
class CartLineRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int pictureSize = 76;

    // The picture is the small copy `pictures` keeps of the line's picture
    // file, read in the background the first time.
    CartLineRow(const CartItem &line, const AppSettings &settings, CartPictureLoader &pictures, QWidget *parent = nullptr);

    // Shows the line as it now is; fields being typed in keep their cursor.
    void setLine(const CartItem &line, const AppSettings &settings);
    const CartItem &line() const { return m_line; }

    // The symbol drawn for a line without a readable picture.
    static QString kindSymbol(CartLineKind kind);

    // The symbol shown instead of a picture, or empty while a picture shows
    // or is being read (an empty tile then).
    const QString &shownSymbol() const { return m_shownSymbol; }
    // The line's picture is shown.
    bool showsPicture() const { return m_showsPicture; }

signals:
    void titleEdited(const QUuid &lineID, const QString &title);
    // The owner answers with setLine before it returns; the field then shows
    // the price as it was kept.
    void priceEntered(const QUuid &lineID, double price);
    void quantityChosen(const QUuid &lineID, qint64 quantity);
    void removalRequested(const CartItem &line);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPicture();
    void showDetail();
    void reserveTotalWidth(const AppSettings &settings);
    void commitPrice();

    CartItem m_line;
    CartPictureLoader &m_pictures;
    std::optional<QString> m_picturePath; // the file the picture was last shown for
    bool m_showsPicture = false;
    QLabel *m_picture = nullptr;
    QLineEdit *m_titleField = nullptr; // custom lines
    QLabel *m_titleLabel = nullptr; // every other kind
    QLabel *m_subtitle = nullptr;
    QLabel *m_detail = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_currency = nullptr;
    AmountField *m_price = nullptr;
    QLabel *m_quantity = nullptr;
    QToolButton *m_decrement = nullptr;
    QToolButton *m_increment = nullptr;
    QString m_shownSymbol;
};
