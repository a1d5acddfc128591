// The row of an order sent to the CRM.
#include "order/CrmOrderRow.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Builds a cart line with a fixed subtitle and detail, so each test varies only the title, price,
// quantity and kind; the id and image ids stay at CartItem's defaults.
CartItem line(const QString &title, double price, qint64 quantity, CartLineKind kind)
{
    CartItem item;
    item.title = title;
    item.subtitle = QStringLiteral("sub");
    item.detail = QStringLiteral("IMG_1.jpg");
    item.price = price;
    item.quantity = quantity;
    item.kind = kind;
    return item;
}

} // namespace

TEST(CrmOrderRow, LineObjects)
{
    // The expected object has exactly seven keys, and line_total is price times quantity: 99.5 × 3
    // = 298.5.
    EXPECT_EQ(crmorderrow::crmItemObject(line(QStringLiteral("Gold"), 99.5, 3, CartLineKind::collection)),
        (Json { { "title", "Gold" }, { "subtitle", "sub" }, { "detail", "IMG_1.jpg" }, { "kind", "collection" },
            { "price", 99.5 }, { "quantity", 3 }, { "line_total", 298.5 } }));
    const Json digital = crmorderrow::crmItemObject(line(QStringLiteral("Files"), 15, 2, CartLineKind::digital));
    EXPECT_EQ(digital["kind"], "digital");
    // Quantity must stay a JSON integer, while line_total is a float even when the product is
    // whole, as 15 × 2 = 30 is here.
    EXPECT_TRUE(digital["quantity"].is_number_integer());
    EXPECT_TRUE(digital["line_total"].is_number_float());
}

// The row's amounts are those the cart and the PDF show, reduced to the
// currency's minor unit, so its line totals add up to its items total.
TEST(CrmOrderRow, LineAmountsAreInWholeMinorUnits)
{
    // One case holds a price, a quantity and the currency's decimals, with the exact line total
    // the row must carry.
    struct Case
    {
        double price;
        qint64 quantity;
        int decimals;
        double lineTotal;
    };
    // Plain binary multiplication misses some of these totals, for example 0.1 × 3 gives
    // 0.30000000000000004, so the row must round to the minor unit. With 0 decimals, 101 × 2
    // rounds to whole units. The last case is near 10^13, where a double still tells cents apart.
    const Case cases[] = {
        { 0.1, 3, 2, 0.3 },
        { 1.1, 3, 2, 3.3 },
        { 0.07, 9999, 2, 699.93 },
        { 19.99, 7, 2, 139.93 },
        { 101, 2, 0, 202 },
        { 999'999'999.99, 9999, 2, 9998999999900.01 },
    };
    for (const Case &c : cases) {
        // Labels any failure with its case, because the loop reports the same source line for
        // every case.
        SCOPED_TRACE(std::to_string(c.price) + " x " + std::to_string(c.quantity));
        CrmOrder order;
        order.moneyDecimals = c.decimals;
        order.cart = { line(QStringLiteral("A"), c.price, c.quantity, CartLineKind::product) };
        const Json item = crmorderrow::crmOrderRow(order)["items"][0];
        // The unit price must come through unrounded; only the line total is reduced to the minor
        // unit.
        EXPECT_EQ(item["price"].get<double>(), c.price);
        EXPECT_EQ(item["line_total"].get<double>(), c.lineTotal);
    }
}

TEST(CrmOrderRow, RowKeysTotalsAndPdfPath)
{
    CrmOrder order;
    order.cart
        = { line(QStringLiteral("A"), 100, 1, CartLineKind::product), line(QStringLiteral("B"), 100, 2, CartLineKind::custom) };
    // An adjustment beyond the items: the gross stops at 0, the adjustment stays as stored.
    order.totals = { 300, -500, 0, 0, 0 };
    order.currency = QStringLiteral("EUR");
    order.customerName = QStringLiteral(" Anna ");
    order.customerEmail = QStringLiteral("anna@example.com");
    order.notes = QStringLiteral("Friday");
    order.priceAdjustment = -500;
    order.lightBlueXml = QStringLiteral("<Client/>");

    Json row = crmorderrow::crmOrderRow(order);
    // Eight keys without a PDF: pdf_path is left out, not written as null, when the order has no
    // PDF path.
    EXPECT_EQ(row.size(), 8u);
    EXPECT_FALSE(row.contains("pdf_path"));
    // The customer name goes into the row untrimmed.
    EXPECT_EQ(row["customer_name"], " Anna ");
    EXPECT_EQ(row["status"], "pending");
    EXPECT_EQ(row["price_adjustment"], -500.0);
    EXPECT_EQ(row["lightblue_xml"], "<Client/>");
    EXPECT_EQ(row["items"].size(), 2u);
    // The five stored totals come out in order as items, adjustment, net, vat and gross, each a
    // double, with the currency code added beside them.
    EXPECT_EQ(row["totals"],
        (Json { { "items", 300.0 }, { "adjustment", -500.0 }, { "net", 0.0 }, { "vat", 0.0 }, { "gross", 0.0 },
            { "currency", "EUR" } }));
    EXPECT_TRUE(crmorderrow::jsonNumbersFinite(row));

    // Setting a PDF path adds a ninth key, and an empty cart still gives an empty items array
    // rather than dropping the key.
    order.pdfPath = QStringLiteral("incoming-orders/ABC.pdf");
    order.cart.clear();
    row = crmorderrow::crmOrderRow(order);
    EXPECT_EQ(row.size(), 9u);
    EXPECT_EQ(row["pdf_path"], "incoming-orders/ABC.pdf");
    EXPECT_EQ(row["items"], Json::array());
}

TEST(CrmOrderRow, NumbersJsonCannotCarry)
{
    // JSON has no NaN or infinity, so each non-finite value, tried as the adjustment and then as a
    // line price, must make building the row throw JsonWriteError.
    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity() }) {
        CrmOrder order;
        order.cart = { line(QStringLiteral("A"), 10, 1, CartLineKind::product) };
        order.priceAdjustment = bad;
        EXPECT_THROW(crmorderrow::crmOrderRow(order), JsonWriteError);
        // The adjustment is reset so the second throw can only come from the price.
        order.priceAdjustment = 0;
        order.cart[0].price = bad;
        EXPECT_THROW(crmorderrow::crmOrderRow(order), JsonWriteError);
    }
}
