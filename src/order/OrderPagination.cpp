#include "OrderPagination.h"

#include "model/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double contentHeight = 770; // the A4 page less its two 36-point margins
constexpr double logoMaxHeight = 70;

// Lines that fit in the room, at least one; room for more lines than the order
// has (or an absurd setting) gives all of them.
qsizetype linesFitting(double room, double lineHeight, qsizetype lineCount)
{
    const double quotient = room / lineHeight;
    if (!(quotient >= 1)) // also when not a number
        return 1;
    if (quotient >= double(lineCount))
        return std::max<qsizetype>(lineCount, 1);
    return qsizetype(quotient);
}

} // namespace

namespace orderpagination {

double pointsFromMM(double mm)
{
    return mm * 72.0 / 25.4;
}

OrderPageEstimates orderPageEstimates(const AppSettings &settings, const QString &notes, const QString &customerName)
{
    OrderPageEstimates e;
    e.usableHeight = contentHeight - pointsFromMM(settings.letterheadTopMM) - pointsFromMM(settings.letterheadBottomMM);
    // The estimate counts the logo whenever one is set, readable or not.
    const double logo = settings.logoPath ? 2 * pointsFromMM(settings.logoMarginMM) + logoMaxHeight : 0;
    // Only white space is trimmed here; the page itself also drops line breaks.
    const bool customerLine = settings.showCustomerName && !textformat::trimmedOfWhiteSpace(customerName).isEmpty();
    e.firstHeaderHeight = logo + 96 + (customerLine ? 22 : 0);
    e.laterHeaderHeight = 56;
    e.tableHeaderHeight = 22;
    e.lineHeight = 84;
    e.totalsHeight = (textformat::trimmedOfWhiteSpaceAndLineBreaks(notes).isEmpty() ? 100 : 150)
        + (textformat::trimmedOfWhiteSpaceAndLineBreaks(settings.orderFooterText).isEmpty() ? 0 : 44);
    return e;
}

std::vector<OrderPageSlice> paginateOrder(qsizetype lineCount, const AppSettings &settings, const QString &notes,
    const QString &customerName, double measuredTotalsHeight)
{
    const OrderPageEstimates e = orderPageEstimates(settings, notes, customerName);
    const qsizetype firstLines
        = linesFitting(e.usableHeight - e.firstHeaderHeight - e.tableHeaderHeight, e.lineHeight, lineCount);
    const qsizetype laterLines
        = linesFitting(e.usableHeight - e.laterHeaderHeight - e.tableHeaderHeight, e.lineHeight, lineCount);

    std::vector<OrderPageSlice> pages;
    qsizetype next = 0;
    while (next < lineCount) {
        const bool first = pages.empty();
        const qsizetype count = std::min(first ? firstLines : laterLines, lineCount - next);
        pages.push_back({ next, count, first });
        next += count;
    }
    if (pages.empty())
        pages.push_back({ 0, 0, true });

    const OrderPageSlice &last = pages.back();
    const double header = last.isFirst ? e.firstHeaderHeight : e.laterHeaderHeight;
    const double room = e.usableHeight - header - e.tableHeaderHeight - e.lineHeight * double(last.count);
    const double totals = std::max(e.totalsHeight, measuredTotalsHeight);
    if (totals > room)
        pages.push_back({ lineCount, 0, false });
    return pages;
}

} // namespace orderpagination
