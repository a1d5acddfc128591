#pragma once

#include "InvoicePage.h"

#include "model/AppSettings.h"
#include "model/CartItem.h"
#include "store/OrderTotals.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <vector>

class ContentStore;

// What the order PDF is made from, read from the store at the moment it is written.
struct OrderDocument
{
    std::vector<CartItem> lines;
    AppSettings settings;
    OrderTotals totals;
    QString notes;
    QString customerName;
    QString brandingFolder;

    static OrderDocument fromStore(const ContentStore &store);
};

namespace orderpdf {

// The pages of the order: the lines spread by the page estimates, the texts
// of the order from now, the totals on the last page.
std::vector<InvoicePage> orderPages(const OrderDocument &document, const QDateTime &now, const QLocale &locale = QLocale());

// Writes the pages as one PDF of A4 pages (595 × 842 points) at path,
// replacing a file there only once the new one is complete. False, with
// nothing written, when the file cannot be created, and, after the log line
// "Order PDF failed: " and notFiniteAmountText, when an amount of a page (a
// line's price or total, one of the totals) is not a finite number. Our
// temporary files that killed writes left in that folder go first (see
// removeAtomicLeftovers).
bool writeOrderPDF(const std::vector<InvoicePage> &pages, const QString &path);

// The order of the store as a PDF at path, read, drawn and written on the
// calling thread (the program's own exports go through OrderExportController,
// which writes on a worker). now is when the calling action started.
bool writeOrderPDF(const ContentStore &store, const QString &path, const QDateTime &now);

} // namespace orderpdf
