#include "OrderTexts.h"

#include "model/SanitizeFileName.h"
#include "model/TextFormat.h"

#include <algorithm>
#include <cmath>

QString orderDayText(const QDateTime &now)
{
    // QDate::toString with a pattern ignores the process locale.
    return now.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString orderNumber(const QDateTime &now, qsizetype lineCount)
{
    // The count is padded with zeros to at least three digits: 4 lines give "-004", 1234 lines
    // give "-1234".
    return orderDayText(now) + QLatin1Char('-') + QStringLiteral("%1").arg(lineCount, 3, 10, QLatin1Char('0'));
}

QString orderDateText(const QDateTime &now, const QLocale &locale)
{
    return locale.toString(now.toLocalTime().date(), QLocale::LongFormat);
}

namespace {

QString orderFileName(const QString &customerName, const QDateTime &now, QLatin1StringView suffix)
{
    // Builds the shared texts of an order from one moment: the day stamp, the order number, the
    // displayed date, the proposed file names, the tax labels, the totals rows and a check that
    // amounts are finite. The day text feeds the number and both file names, so for the same now
    // they all name the same local day. Both file names come from one helper that differs only in
    // its suffix.
    const QString name = customerName.trimmed();
    const QString stem = name.isEmpty() ? QStringLiteral("Order") : QStringLiteral("Order - ") + sanitizeFileName(name);
    return stem + QLatin1Char(' ') + orderDayText(now) + suffix;
}

} // namespace

QString orderPDFFileName(const QString &customerName, const QDateTime &now)
{
    return orderFileName(customerName, now, QLatin1StringView(".pdf"));
}

QString orderXMLFileName(const QString &customerName, const QDateTime &now)
{
    return orderFileName(customerName, now, QLatin1StringView(".xml"));
}

QString vatLabelText(const AppSettings &settings)
{
    return settings.vatLabel.isEmpty() ? QStringLiteral("VAT") : settings.vatLabel;
}

QString vatRateText(double ratePercent)
{
    // 20 gives "20%"; for 17.5 the floor is 17, so one decimal gives "17.5%". A rate that is not
    // finite takes the one-decimal branch.
    const bool whole = std::isfinite(ratePercent) && std::floor(ratePercent) == ratePercent;
    return formatFixed(ratePercent, whole ? 0 : 1) + QLatin1Char('%');
}

std::vector<TotalsRow> totalsRows(const OrderTotals &totals, const AppSettings &settings)
{
    const QString label = vatLabelText(settings);
    std::vector<TotalsRow> rows;
    rows.push_back({ QStringLiteral("Items"), totals.items, false });
    if (totals.adjustment != 0)
        rows.push_back({ QStringLiteral("Adjustment"), totals.adjustment, false });
    rows.push_back({ QStringLiteral("Subtotal (ex ") + label + QLatin1Char(')'), totals.net, false });
    rows.push_back({ label + QStringLiteral(" @ ") + vatRateText(settings.vatRatePercent), totals.vat, false });
    rows.push_back({ QStringLiteral("Total (incl ") + label + QLatin1Char(')'), totals.gross, true });
    return rows;
}

bool orderAmountsFinite(const std::vector<CartItem> &lines, std::initializer_list<double> amounts)
{
    const auto finite = [](double amount) { return std::isfinite(amount); };
    // The given amounts are checked before the lines. An empty line list passes on the amounts
    // alone.
    return std::all_of(amounts.begin(), amounts.end(), finite)
        && std::all_of(
            lines.begin(), lines.end(), [&](const CartItem &line) { return finite(line.price) && finite(line.lineTotal()); });
}
