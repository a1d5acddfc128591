#pragma once

#include "model/AppSettings.h"

#include <QString>

#include <vector>

// How the cart lines of an order are spread over A4 pages. The pages are not
// measured line by line: fixed height estimates in points decide how many
// lines each page takes, and the page then draws exactly those.

namespace orderpagination {

// Millimetres of the settings as points.
double pointsFromMM(double mm);

} // namespace orderpagination

struct OrderPageEstimates
{
    double usableHeight = 0; // the content box less the letterhead bands
    double firstHeaderHeight = 0; // logo or company, order number, customer line, rule
    double laterHeaderHeight = 0; // the "continued" line
    double tableHeaderHeight = 0;
    double lineHeight = 0;
    double totalsHeight = 0; // notes, totals and footer text on the last page
};

namespace orderpagination {

// The estimates for these settings, notes and customer name.
OrderPageEstimates orderPageEstimates(const AppSettings &settings, const QString &notes, const QString &customerName);

} // namespace orderpagination

// One page of the order: a run of consecutive cart lines (possibly none).
struct OrderPageSlice
{
    qsizetype first = 0;
    qsizetype count = 0;
    bool isFirst = false;

    bool operator==(const OrderPageSlice &) const = default;
};

namespace orderpagination {

// The pages for lineCount cart lines, in order. The last page carries the
// totals; when they do not fit below its lines, one page without lines is
// added for them. measuredTotalsHeight is what the last page's notes, totals
// and footer really take; the larger of it and the estimate counts, so long
// notes cannot push the totals off the page.
std::vector<OrderPageSlice> paginateOrder(qsizetype lineCount, const AppSettings &settings, const QString &notes,
    const QString &customerName, double measuredTotalsHeight = 0);

} // namespace orderpagination
