/*
 * Checks how paginateOrder splits a count of order lines into page slices and when the totals
 * block needs a slice of its own. Each slice holds a start index, a line count and a flag that is
 * set only on the first slice. A table of cases is turned into AppSettings by settingsFor, and
 * each result is compared slice for slice. Other tests call orderPageEstimates directly, pass a
 * measured closing height as a fifth argument, and try margins that are huge, negative or not a
 * number.
 */
#include "order/OrderPagination.h"

#include <gtest/gtest.h>

namespace {

using Pages = std::vector<OrderPageSlice>;

// One table row: the line count, switches for notes, footer, customer line and logo with bands,
// and the exact slices paginateOrder must return.
struct Case
{
    const char *name;
    qsizetype lines;
    bool notes;
    bool footer;
    bool customerLine;
    bool logoAndBands; // logo with 5 mm margin, bands of 20 and 15 mm
    Pages pages;
};

// Every case sets a footer text, a blank one when the footer is off, so a case without a footer
// also checks that blank text adds no height. Logo and band margins are only ever set together.
AppSettings settingsFor(const Case &c)
{
    AppSettings s;
    s.showCustomerName = c.customerLine;
    s.orderFooterText = c.footer ? QStringLiteral("Terms: paid on collection.") : QStringLiteral(" \n ");
    if (c.logoAndBands) {
        s.logoPath = QStringLiteral("/somewhere/else/logo.png");
        s.logoMarginMM = 5;
        s.letterheadTopMM = 20;
        s.letterheadBottomMM = 15;
    }
    return s;
}

} // namespace

TEST(OrderPagination, LinesPerPageAndTheTotalsPage)
{
    // Without bands, logo or customer line the first page takes 7 lines and
    // every later page 8; the totals need 100 points, 150 with notes, 44 more
    // with a footer text.
    const std::vector<Case> cases {
        { "empty cart", 0, false, false, false, false, { { 0, 0, true } } },
        { "empty cart with notes", 0, true, true, true, false, { { 0, 0, true } } },
        { "6 lines leave 148 for the totals", 6, false, false, false, false, { { 0, 6, true } } },
        { "6 lines with notes need a totals page", 6, true, false, false, false, { { 0, 6, true }, { 6, 0, false } } },
        { "6 lines with a footer still fit", 6, false, true, false, false, { { 0, 6, true } } },
        { "6 lines with notes and footer", 6, true, true, false, false, { { 0, 6, true }, { 6, 0, false } } },
        { "7 lines fill page 1", 7, false, false, false, false, { { 0, 7, true }, { 7, 0, false } } },
        { "8 lines", 8, false, false, false, false, { { 0, 7, true }, { 7, 1, false } } },
        { "15 lines", 15, false, false, false, false, { { 0, 7, true }, { 7, 8, false }, { 15, 0, false } } },
        { "16 lines", 16, false, false, false, false, { { 0, 7, true }, { 7, 8, false }, { 15, 1, false } } },
        { "customer line alone changes nothing here", 7, false, false, true, false, { { 0, 7, true }, { 7, 0, false } } },
        { "logo, customer line and bands: 5 then 7", 12, false, false, true, true,
            { { 0, 5, true }, { 5, 7, false }, { 12, 0, false } } },
        { "logo and bands, 10 lines", 10, false, false, true, true, { { 0, 5, true }, { 5, 5, false } } },
        { "logo and bands, 10 lines with notes", 10, true, false, true, true, { { 0, 5, true }, { 5, 5, false } } },
        { "logo and bands, 10 lines with notes and footer", 10, true, true, true, true,
            { { 0, 5, true }, { 5, 5, false }, { 10, 0, false } } },
    };
    // Worked case with default settings: 6 lines leave 148 points. The totals need 100, or 100 +
    // 44 = 144 with a footer, and both fit. With notes they need 150, or 194 with notes and a
    // footer, which moves them to a slice {6, 0, false} with no lines. With 7 lines page 1 is
    // full, so the totals always move; with 8 lines, 1 line goes to page 2 and the totals fit
    // there.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Notes made of blanks, a line break and a tab count as no notes, so only the notes flag
        // changes the totals height.
        const QString notes = c.notes ? QStringLiteral("Frame to be collected on Friday.") : QStringLiteral("  \n\t");
        const QString customer = c.customerLine ? QStringLiteral("Anna Smith") : QString();
        EXPECT_EQ(orderpagination::paginateOrder(c.lines, settingsFor(c), notes, customer), c.pages);
    }
}

TEST(OrderPagination, EstimatesFromTheSettings)
{
    AppSettings s;
    s.logoPath = QStringLiteral("logo.png");
    s.logoMarginMM = 5;
    s.letterheadTopMM = 20;
    s.letterheadBottomMM = 15;
    const OrderPageEstimates e = orderpagination::orderPageEstimates(s, QString(), QStringLiteral("Anna"));
    EXPECT_NEAR(e.usableHeight, 670.79, 0.01);
    EXPECT_NEAR(e.firstHeaderHeight, 216.35, 0.01);

    // Only white space is trimmed for the estimate: a name of line breaks
    // counts, one of blanks, tabs or other Unicode spaces does not.
    AppSettings plain;
    // With default settings, a customer text that survives the trim gives a first header of 118
    // points and one that trims to nothing gives 96, so the customer line costs 22 points.
    EXPECT_EQ(orderpagination::orderPageEstimates(plain, QString(), QStringLiteral("\n\n")).firstHeaderHeight, 118);
    EXPECT_EQ(orderpagination::orderPageEstimates(plain, QString(), QStringLiteral("\u2028")).firstHeaderHeight, 118);
    EXPECT_EQ(orderpagination::orderPageEstimates(plain, QString(), QStringLiteral(" \t ")).firstHeaderHeight, 96);
    EXPECT_EQ(
        orderpagination::orderPageEstimates(plain, QString(), QStringLiteral("\u00a0\u2003\u3000\u202f")).firstHeaderHeight, 96);
    // With the setting off, even a real name leaves the header at 96.
    plain.showCustomerName = false;
    EXPECT_EQ(orderpagination::orderPageEstimates(plain, QString(), QStringLiteral("Anna")).firstHeaderHeight, 96);
}

// The fifth argument is a measured height for the closing block; only when it is larger than the
// estimate does it decide whether the totals fit.
TEST(OrderPagination, MeasuredClosingHeightCountsWhenLarger)
{
    const AppSettings s;
    // 6 lines leave exactly 148 points: a closing block of 148 stays, more moves.
    EXPECT_EQ(orderpagination::paginateOrder(6, s, QString(), QString(), 148).size(), 1u);
    EXPECT_EQ(orderpagination::paginateOrder(6, s, QString(), QString(), 148.01).size(), 2u);
    // A smaller measure than the estimate does not pull the totals up.
    EXPECT_EQ(orderpagination::paginateOrder(6, s, QStringLiteral("notes"), QString(), 10).size(), 2u);
    // However long, at most one page is added.
    const Pages pages = orderpagination::paginateOrder(6, s, QString(), QString(), 5000);
    EXPECT_EQ(pages, (Pages { { 0, 6, true }, { 6, 0, false } }));
}

TEST(OrderPagination, HugeMarginsStillGiveOneLinePerPage)
{
    AppSettings s;
    // A 400 mm top band leaves no room for any line, yet each page still takes one line and the
    // totals follow on an empty slice, so paging always moves forward.
    s.letterheadTopMM = 400;
    EXPECT_EQ(orderpagination::paginateOrder(3, s, QString(), QString()),
        (Pages { { 0, 1, true }, { 1, 1, false }, { 2, 1, false }, { 3, 0, false } }));
    s.letterheadTopMM = std::numeric_limits<double>::quiet_NaN();
    // A margin that is not a number gives the same one-line first page as the oversized band.
    EXPECT_EQ(orderpagination::paginateOrder(2, s, QString(), QString()).front().count, 1);
    s.letterheadTopMM = -1e300; // room beyond any number of lines
    // All 40 lines and the totals share the first slice, and no later slice is made.
    EXPECT_EQ(orderpagination::paginateOrder(40, s, QString(), QString()), (Pages { { 0, 40, true } }));
}
