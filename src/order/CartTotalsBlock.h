#pragma once

#include "model/AppSettings.h"
#include "store/OrderTotals.h"

#include <QWidget>

class QGridLayout;
class QLabel;

// The totals of the cart sheet, aligned to the trailing edge: items, the
// adjustment when there is one, the subtotal without tax, the tax and the
// total, each amount right-aligned in a 110-pixel column.
class CartTotalsBlock : public QWidget
{
    Q_OBJECT
public:
    static constexpr int amountWidth = 110;

    explicit CartTotalsBlock(QWidget *parent = nullptr);

    void setTotals(const OrderTotals &totals, const AppSettings &settings);

    // The shown rows as "label|amount", top to bottom.
    QStringList rowTexts() const;

private:
    QGridLayout *m_grid = nullptr;
    QList<QPair<QLabel *, QLabel *>> m_rows;
};
