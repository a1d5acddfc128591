#include "OrderExportController.h"

#include "OrderPDF.h"
#include "OrderTexts.h"
#include "OrderXml.h"

#include "store/ContentStore.h"

#include <QFile>
#include <QLocale>
#include <QPointer>

#include <optional>

namespace {

// A write still under way when the controller goes (the sheet closed, the
// program quitting) gets this long to land before it is left behind.
constexpr std::chrono::milliseconds writeEndsWithin { 2000 };

QStringList linePictures(const std::vector<CartItem> &lines)
{
    QStringList files;
    for (const CartItem &line : lines)
        files << line.thumbnailPath;
    return files;
}

} // namespace

OrderExportController::Writers OrderExportController::Writers::standard()
{
    return { [](const std::vector<InvoicePage> &pages, const QString &path) { return orderpdf::writeOrderPDF(pages, path); },
        [](const OrderXmlInput &input, const QString &path) { return orderxml::writeOrderXML(input, path); } };
}

OrderExportController::OrderExportController(const ContentStore &store)
    : m_store(store)
    , m_worker(&m_receiver, 1, writeEndsWithin)
{
}

OrderExportController::~OrderExportController() = default;

QDateTime OrderExportController::now() const
{
    return m_store.now();
}

QString OrderExportController::pdfFileName(const QDateTime &at) const
{
    return ordertexts::orderPDFFileName(m_store.customerName(), at);
}

QString OrderExportController::lightBlueFileName(const QDateTime &at) const
{
    return ordertexts::orderXMLFileName(m_store.customerName(), at);
}

void OrderExportController::whenPdfReady(const QString &path, const QDateTime &at, std::function<void(PdfMaker)> then) const
{
    // The pages read the logo's picture. A PDF logo without one has it drawn
    // for the orders after this one, which goes without the logo.
    m_store.requestLogoPicture();
    // The order as it is now; a line added a moment ago takes its picture
    // once drawn, so that the PDF shows every line as the cart does. The
    // pages are drawn on the worker from the lines' picture files: they stay
    // from now until then, whatever becomes of the lines meanwhile (the wait
    // keeps those that land while it lasts).
    OrderDocument document = OrderDocument::fromStore(m_store);
    ContentStore::PictureHold landed = m_store.holdPictures(linePictures(document.lines));
    m_store.whenCartPicturesDrawn([receiver = QPointer<const QObject>(&m_receiver), store = &m_store, writer = m_writers.pdf,
                                      document = std::move(document), landed = std::move(landed), at, locale = QLocale(), path,
                                      then = std::move(then)](const ContentStore::CartPictures &pictures) mutable {
        if (!receiver)
            return;
        ContentStore::takeCartPictures(document.lines, pictures);
        then([writer, document, at, locale, path, hold = store->holdPictures(linePictures(document.lines))] {
            return writer(orderpdf::orderPages(document, at, locale), path);
        });
    });
}

void OrderExportController::writePDF(const QString &path, const QDateTime &at, Answer answer)
{
    whenPdfReady(path, at, [this, answer = std::move(answer)](PdfMaker makeFile) mutable {
        write(std::move(makeFile), pdfFailedText, std::move(answer));
    });
}

void OrderExportController::writeAndReadPDF(const QString &path, const QDateTime &at, PdfBytesAnswer answer)
{
    whenPdfReady(path, at, [this, path, answer = std::move(answer)](PdfMaker makeFile) mutable {
        m_worker.start([makeFile = std::move(makeFile), path, answer = std::move(answer)] {
            std::optional<QByteArray> bytes;
            if (makeFile()) {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    bytes = file.readAll();
            }
            const Result<QByteArray> read = bytes ? Result<QByteArray>(*bytes) : Failure { pdfFailedText };
            return DetachableWorkers::Reply { [answer, read] { answer(read); }, {} };
        });
    });
}

void OrderExportController::writeLightBlue(const QString &path, const QDateTime &at, Answer answer)
{
    write([writer = m_writers.lightBlue, input = orderxml::orderXmlInput(m_store, at), path] { return writer(input, path); },
        lightBlueFailedText, std::move(answer));
}

void OrderExportController::write(std::function<bool()> makeFile, const QString &failedText, Answer answer)
{
    m_worker.start([makeFile = std::move(makeFile), failedText, answer = std::move(answer)] {
        const Result<void> written = makeFile() ? Result<void> {} : Failure { failedText };
        return DetachableWorkers::Reply { [answer, written] { answer(written); }, {} };
    });
}
