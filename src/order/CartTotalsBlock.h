#pragma once

#include "model/AppSettings.h"
#include "store/OrderTotals.h"

#include <QWidget>

#include <array>

class QGridLayout;
class QLabel;

// The totals of the cart sheet, aligned to the trailing edge: items, the
// adjustment when there is one, the subtotal without tax, the tax and the
// total, each amount right-aligned in a column of 110 pixels, or as wide as
// the largest amount the store keeps takes in the currency's text (a
// discount's sign included), so such an amount shows whole; a larger total
// widens it.
//
// The block keeps one height while it follows the cart: its labels are made
// once and only their texts change, and without an adjustment that row's room
// stays empty above the others. A block that shrank, even for a moment, would
// let the line list above it grow and pull a list scrolled to its end down
// under the pointer.
class CartTotalsBlock : public QWidget
{
    Q_OBJECT
public:
    static constexpr int amountWidth = 110;
    // Items, adjustment, subtotal, tax and total.
    static constexpr int rowCount = 5;

    explicit CartTotalsBlock(QWidget *parent = nullptr);

    void setTotals(const OrderTotals &totals, const AppSettings &settings);

    // The shown rows as "label|amount", top to bottom.
    QStringList rowTexts() const;

private:
    struct Row
    {
        QLabel *label = nullptr;
        QLabel *amount = nullptr;
        bool emphasized = false;
    };
    void setEmphasized(Row &row, bool emphasized);
    // Room in the row's font for largest, the largest amount's currency text.
    static void reserveAmountWidth(const Row &row, const QString &largest);

    QGridLayout *m_grid = nullptr;
    std::array<Row, rowCount> m_rows;
};
