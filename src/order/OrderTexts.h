#pragma once

#include "model/AppSettings.h"
#include "model/CartItem.h"
#include "store/OrderTotals.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <initializer_list>
#include <vector>

// The texts of one order, shared by the cart sheet and every document that
// leaves the program. An order takes one moment, "now", for all of them.

namespace ordertexts {

// The day of now as "yyyy-MM-dd" in local time, digits as written everywhere.
QString orderDayText(const QDateTime &now);
// The day, a hyphen and the number of cart lines with at least three digits:
// "2026-03-07-004" for four lines.
QString orderNumber(const QDateTime &now, qsizetype lineCount);
// The day of now in the long date style of the locale, without the time.
QString orderDateText(const QDateTime &now, const QLocale &locale = QLocale());
// The name the save panel proposes for the order PDF: "Order - <name> <day>.pdf",
// or "Order <day>.pdf" without a customer name. The name is made fit for a
// file name first.
QString orderPDFFileName(const QString &customerName, const QDateTime &now);
// The same for the Light Blue XML, ending ".xml".
QString orderXMLFileName(const QString &customerName, const QDateTime &now);

// The tax label as typed, or "VAT" when it is empty.
QString vatLabelText(const AppSettings &settings);
// "20%" for a whole rate, "17.5%" otherwise.
QString vatRateText(double ratePercent);

} // namespace ordertexts

// One line of the totals, as the cart and the order PDF list them.
struct TotalsRow
{
    QString label;
    double amount = 0;
    bool emphasized = false; // the total, set larger

    bool operator==(const TotalsRow &) const = default;
};

namespace ordertexts {

// Items, the adjustment (only when it is not 0), the subtotal without tax,
// the tax and the total.
std::vector<TotalsRow> totalsRows(const OrderTotals &totals, const AppSettings &settings);

} // namespace ordertexts

// Why an order document is refused: no file can hold an amount that is not a
// finite number. The store's bounds keep its orders finite; the documents
// check anyway, as the hand-off does.
inline const QString notFiniteAmountText = QStringLiteral("The order holds an amount that is not a finite number.");
namespace ordertexts {

// Whether each line's unit price and total and each of the amounts is a finite number.
bool orderAmountsFinite(const std::vector<CartItem> &lines, std::initializer_list<double> amounts);

} // namespace ordertexts
