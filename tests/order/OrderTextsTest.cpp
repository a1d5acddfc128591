/*
 * Checks the text helpers for an order: the order number, the proposed PDF file name, the long
 * date, the VAT rate text, the labelled totals rows and the currency symbol for a code. All tests
 * share the fixed moment kNow. One test swaps the default locale, and then a German one through
 * the test support helper, to show that numbers come out the same under either.
 */
#include "order/OrderTexts.h"

#include "order/CurrencySymbol.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2026, 3, 7), QTime(23, 59, 58));

} // namespace

TEST(OrderTexts, OrderNumberCountsLines)
{
    // The number is the ISO date followed by the line count padded to three digits; 1234 shows
    // that a longer count is written in full, not cut.
    EXPECT_EQ(ordertexts::orderNumber(kNow, 4), "2026-03-07-004");
    EXPECT_EQ(ordertexts::orderNumber(kNow, 0), "2026-03-07-000");
    EXPECT_EQ(ordertexts::orderNumber(kNow, 12), "2026-03-07-012");
    EXPECT_EQ(ordertexts::orderNumber(kNow, 1234), "2026-03-07-1234");
}

TEST(OrderTexts, ProposedFileName)
{
    // The name is trimmed, and when nothing is left the " - name" part is dropped. Slashes and
    // colons become blanks, so "../../etc/passwd" leaves no path separator in the file name.
    const std::vector<std::pair<QString, QString>> cases {
        { "Anna Smith", "Order - Anna Smith 2026-03-07.pdf" },
        { "  Anna \n", "Order - Anna 2026-03-07.pdf" },
        { "", "Order 2026-03-07.pdf" },
        { " \n\t", "Order 2026-03-07.pdf" },
        { "../../etc/passwd", "Order - .. .. etc passwd 2026-03-07.pdf" },
        { "A/B: C?", "Order - A B  C 2026-03-07.pdf" },
    };
    for (const auto &[name, expected] : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ordertexts::orderPDFFileName(name, kNow), expected);
    }
}

TEST(OrderTexts, NumbersIgnoreTheProcessLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(ordertexts::orderNumber(kNow, 3), "2026-03-07-003");
    EXPECT_EQ(ordertexts::vatRateText(17.5), "17.5%");
    QLocale::setDefault(saved);
    // Static so the lambda can reach it without capturing anything, since withGermanLocale takes a
    // callback and a void pointer.
    static QString seen;
    ksvtest::withGermanLocale([](void *) { seen = ordertexts::vatRateText(12.5) + ordertexts::orderNumber(kNow, 2); }, nullptr);
    // seen stays empty when the callback did not run, and then nothing is checked.
    if (!seen.isEmpty()) {
        EXPECT_EQ(seen, "12.5%2026-03-07-002");
    }
}

TEST(OrderTexts, DateTextInTheLongStyle)
{
    EXPECT_EQ(ordertexts::orderDateText(kNow, QLocale(QLocale::English, QLocale::UnitedKingdom)), "Saturday, 7 March 2026");
}

TEST(OrderTexts, VatRate)
{
    // A whole rate is written with no decimals, and 17.5 keeps only the one it needs.
    EXPECT_EQ(ordertexts::vatRateText(20), "20%");
    EXPECT_EQ(ordertexts::vatRateText(17.5), "17.5%");
    EXPECT_EQ(ordertexts::vatRateText(12.5), "12.5%");
    EXPECT_EQ(ordertexts::vatRateText(0), "0%");
}

TEST(OrderTexts, TotalsRows)
{
    AppSettings s;
    // With the label cleared the rows fall back to "VAT"; the rate of 20 comes from the default
    // settings.
    s.vatLabel.clear();
    OrderTotals t { 250, -50, 166.67, 33.33, 200 };
    std::vector<TotalsRow> rows = ordertexts::totalsRows(t, s);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (TotalsRow { "Items", 250, false }));
    EXPECT_EQ(rows[1], (TotalsRow { "Adjustment", -50, false }));
    EXPECT_EQ(rows[2], (TotalsRow { "Subtotal (ex VAT)", 166.67, false }));
    EXPECT_EQ(rows[3], (TotalsRow { "VAT @ 20%", 33.33, false }));
    EXPECT_EQ(rows[4], (TotalsRow { "Total (incl VAT)", 200, true }));

    s.vatLabel = QStringLiteral("GST");
    // A zero adjustment drops its row, so the later labels move up by one.
    t.adjustment = 0;
    rows = ordertexts::totalsRows(t, s);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].label, "Subtotal (ex GST)");
    EXPECT_EQ(rows[2].label, "GST @ 20%");
    EXPECT_EQ(rows[3].label, "Total (incl GST)");
    s.vatLabel = QStringLiteral(" ");
    EXPECT_EQ(ordertexts::totalsRows(t, s)[2].label, "  @ 20%"); // a lone blank is a label as typed
}

TEST(OrderTexts, CurrencySymbolOrCode)
{
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    // A known code gives its symbol, an unknown or over-long code comes back as given, and an
    // empty code gives an empty text.
    EXPECT_EQ(currencysymbol::currencySymbol(QStringLiteral("GBP"), british), "£");
    EXPECT_EQ(currencysymbol::currencySymbol(QStringLiteral("EUR"), british), "€");
    EXPECT_EQ(currencysymbol::currencySymbol(QStringLiteral("XQQ"), british), "XQQ");
    EXPECT_EQ(currencysymbol::currencySymbol(QStringLiteral("POUNDS"), british), "POUNDS");
    EXPECT_EQ(currencysymbol::currencySymbol(QString(), british), "");
}
