#pragma once

#include <QMap>
#include <QUuid>
#include <QWidget>

class CartLineRow;

// Keeps the cart sheet's rows while no sheet is open: a sheet that closes
// leaves its rows here, and the next sheet takes them back, so that opening
// the cart builds rows only for lines it has not shown yet. A window that is
// never shown; the rows it holds go with it.
class CartRowShelf : public QWidget
{
    Q_OBJECT
public:
    CartRowShelf();

    // The rows kept, by line; the shelf is empty afterwards.
    QMap<QUuid, CartLineRow *> takeRows();
    // Holds the rows until the next sheet takes them.
    void keepRows(const QMap<QUuid, CartLineRow *> &rows);

private:
    QMap<QUuid, CartLineRow *> m_rows;
};
