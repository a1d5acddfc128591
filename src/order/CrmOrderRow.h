#pragma once

#include "model/CartItem.h"
#include "model/JsonKit.h"
#include "store/OrderTotals.h"

#include <QString>

#include <optional>
#include <vector>

// The row of the order service's "incoming_orders" table for one order.
struct CrmOrder
{
    std::vector<CartItem> cart;
    OrderTotals totals;
    QString currency;
    int moneyDecimals = 2; // of the currency's minor unit (AppSettings::moneyDecimals)
    QString customerName; // as typed
    QString customerEmail;
    QString notes;
    double priceAdjustment = 0; // as stored, not clamped
    QString lightBlueXml;
    std::optional<QString> pdfPath; // "incoming-orders/<user id>/<object name>" once the PDF is up
};

namespace crmorderrow {

// title, subtitle, detail, kind, price, quantity and line_total of one cart
// line, the two amounts rounded to moneyDecimals places as the order's other
// documents show them, so that the line totals add up to the items total.
Json crmItemObject(const CartItem &line, int moneyDecimals = 2);
// items, adjustment, net, vat, gross and currency.
Json crmTotalsObject(const OrderTotals &totals, const QString &currency);
// The row, its status "pending"; pdf_path only when the PDF is up.
Json crmOrderRow(const CrmOrder &order);

// Whether every number in the value is finite: JSON has no form for the others.
bool jsonNumbersFinite(const Json &value);

} // namespace crmorderrow
