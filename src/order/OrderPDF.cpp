#include "OrderPDF.h"

#include "OrderPagination.h"
#include "OrderTexts.h"

#include "model/SystemLog.h"
#include "platform/AtomicFile.h"
#include "store/ContentStore.h"
#include "store/StoragePaths.h"
#include "store/TemporaryLeftovers.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Starts a page of the document (the first is begun with the painter), draws it, ends it.
void drawPDFPage(const InvoicePage &page, QPdfWriter &writer, QPainter &painter, bool first)
{
    if (!first)
        writer.newPage();
    page.draw(painter);
}

} // namespace

OrderDocument OrderDocument::fromStore(const ContentStore &store)
{
    return { store.cart(), store.settings(), store.totals(), store.orderNotes(), store.customerName(),
        store.environment().paths.brandingFolder() };
}

namespace orderpdf {

std::vector<InvoicePage> orderPages(const OrderDocument &document, const QDateTime &now, const QLocale &locale)
{
    const double closing = InvoicePage::closingHeight(document.settings, document.totals, document.notes);
    const std::vector<OrderPageSlice> slices = orderpagination::paginateOrder(
        qsizetype(document.lines.size()), document.settings, document.notes, document.customerName, closing);
    const QString number = ordertexts::orderNumber(now, qsizetype(document.lines.size()));
    const QString date = ordertexts::orderDateText(now, locale);
    // Every page's table has the same columns, sized for the whole order.
    const InvoicePage::AmountColumns columns = InvoicePage::amountColumnsFor(document.lines, document.settings);

    std::vector<InvoicePage> pages;
    for (size_t i = 0; i < slices.size(); ++i) {
        const OrderPageSlice &slice = slices[i];
        InvoicePage page;
        page.rows.assign(document.lines.begin() + slice.first, document.lines.begin() + slice.first + slice.count);
        page.isFirst = slice.isFirst;
        page.showTotals = i + 1 == slices.size();
        page.pageIndex = int(i + 1);
        page.pageCount = int(slices.size());
        page.settings = document.settings;
        page.totals = document.totals;
        page.notes = document.notes;
        page.dateText = date;
        page.orderNumber = number;
        page.customerName = document.customerName;
        page.brandingFolder = document.brandingFolder;
        page.amountColumns = columns;
        pages.push_back(std::move(page));
    }
    return pages;
}

bool writeOrderPDF(const std::vector<InvoicePage> &pages, const QString &path)
{
    if (path.isEmpty())
        return false;
    for (const InvoicePage &page : pages) {
        const OrderTotals &t = page.totals;
        if (!ordertexts::orderAmountsFinite(page.rows, { t.items, t.adjustment, t.net, t.vat, t.gross })) {
            systemlog::logFailure(QStringLiteral("Order PDF"), notFiniteAmountText);
            return false;
        }
    }
    // The callers say what failed; nothing half-written ever takes the name,
    // and what a killed write left in that folder goes.
    temporaryleftovers::removeAtomicLeftovers(QFileInfo(path).absolutePath());
    return atomicfile::writeFileAtomically(path, [&](QIODevice &device) -> Result<void> {
        QPdfWriter writer(&device);
        // One painter unit per point, the page exactly 595 × 842 points.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(InvoicePage::pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        writer.setCreator(QStringLiteral("Kestova"));
        if (!pages.empty())
            writer.setTitle(QStringLiteral("Order ") + pages.front().orderNumber);
        QPainter painter;
        if (!painter.begin(&writer))
            return Failure { QStringLiteral("cannot begin the document") };
        for (size_t i = 0; i < pages.size(); ++i)
            drawPDFPage(pages[i], writer, painter, i == 0);
        if (!painter.end())
            return Failure { QStringLiteral("cannot finish the document") };
        return {};
    }).ok();
}

bool writeOrderPDF(const ContentStore &store, const QString &path, const QDateTime &now)
{
    // The pages read the logo's picture. A PDF logo without one has it drawn
    // for the orders after this one, which goes without the logo.
    store.requestLogoPicture();
    return writeOrderPDF(orderPages(OrderDocument::fromStore(store), now), path);
}

} // namespace orderpdf
