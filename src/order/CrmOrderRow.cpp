/*
 * Builds the JSON row for the order service's incoming_orders table from a CrmOrder. Each cart
 * line becomes an item object with its two amounts rounded, and the totals become one object
 * together with the currency. jsonNumbersFinite can check any finished value for numbers that JSON
 * has no form for.
 */
#include "CrmOrderRow.h"

#include "model/Money.h"

#include <cmath>

namespace crmorderrow {

Json crmItemObject(const CartItem &line, int moneyDecimals)
{
    // Only price and line_total are rounded, so each line_total matches the rounded amount the
    // order's documents print for that line.
    return ObjectWriter()
        .put("title", line.title)
        .put("subtitle", line.subtitle)
        .put("detail", line.detail)
        .putJson("kind", jsonkit::enumText(line.kind))
        .put("price", money::roundedMoney(line.price, moneyDecimals))
        .put("quantity", line.quantity)
        .put("line_total", money::roundedMoney(line.lineTotal(), moneyDecimals))
        .done();
}

Json crmTotalsObject(const OrderTotals &totals, const QString &currency)
{
    // Unlike the item amounts, the totals and the adjustment go out unrounded.
    return ObjectWriter()
        .put("items", totals.items)
        .put("adjustment", totals.adjustment)
        .put("net", totals.net)
        .put("vat", totals.vat)
        .put("gross", totals.gross)
        .put("currency", currency)
        .done();
}

Json crmOrderRow(const CrmOrder &order)
{
    // Items keep the cart's order; an empty cart gives an empty array, not a missing key.
    Json items = Json::array();
    for (const CartItem &line : order.cart)
        items.push_back(crmItemObject(line, order.moneyDecimals));
    return ObjectWriter()
        .put("customer_name", order.customerName)
        .put("customer_email", order.customerEmail)
        .putJson("items", std::move(items))
        .putJson("totals", crmTotalsObject(order.totals, order.currency))
        .put("notes", order.notes)
        .put("price_adjustment", order.priceAdjustment)
        .put("lightblue_xml", order.lightBlueXml)
        .put("status", QStringLiteral("pending"))
        .put("pdf_path", order.pdfPath)
        .done();
}

// Checks recursively: arrays and objects are walked element by element, and only floating-point
// numbers can fail.
bool jsonNumbersFinite(const Json &value)
{
    // Integers, strings, booleans and nulls never fail; only a float can be NaN or infinite.
    if (value.is_number_float())
        return std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const Json &element : value) {
            if (!jsonNumbersFinite(element))
                return false;
        }
    }
    return true;
}

} // namespace crmorderrow
