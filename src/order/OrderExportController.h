#pragma once

#include "InvoicePage.h"
#include "OrderXml.h"

#include "model/Result.h"
#include "platform/DetachableWorkers.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class ContentStore;

// The cart's exports that write a file: the order PDF and the Light Blue
// order XML, each from the order as the store holds it at the moment of the
// call. The cart sheet asks for the path, calls one of these and shows what
// comes back; Make writes its order PDF through here too, and the order
// hand-off the PDF it uploads. Nothing here needs a widget.
//
// The store is read on the calling (main) thread; the document is drawn and
// written, as one atomic replacement, on a worker thread of this controller's
// own, one write after another, so the main thread never waits for the disk.
// Main thread only; answers come back on the main thread, and never after
// this object has gone. Going, it waits a bounded while for a write under way
// and leaves it to end by itself after that, its answer dropped.
class OrderExportController
{
public:
    static inline const QString pdfFailedText = QStringLiteral("Sorry \u2014 the PDF could not be created.");
    static inline const QString lightBlueFailedText = QStringLiteral("Sorry \u2014 the Light Blue export could not be created.");

    // How an export went; a failure's text is the one to show (nothing then
    // takes the name).
    using Answer = std::function<void(const Result<void> &)>;
    // The same for a PDF read back once written: its bytes.
    using PdfBytesAnswer = std::function<void(const Result<QByteArray> &)>;

    // What makes each file from the order read off the store, on the worker:
    // false when no file was made. orderpdf::writeOrderPDF and
    // orderxml::writeOrderXML unless replaced (tests hold a write with this).
    struct Writers
    {
        std::function<bool(const std::vector<InvoicePage> &pages, const QString &path)> pdf;
        std::function<bool(const OrderXmlInput &input, const QString &path)> lightBlue;
        static Writers standard();
    };

    explicit OrderExportController(const ContentStore &store);
    ~OrderExportController();
    OrderExportController(const OrderExportController &) = delete;
    OrderExportController &operator=(const OrderExportController &) = delete;

    // The moment of an export: the store's clock, else the system's. One
    // moment serves the proposed name, the order number and the date.
    QDateTime now() const;
    // The names proposed for the files: the customer and the day of at.
    QString pdfFileName(const QDateTime &at) const;
    QString lightBlueFileName(const QDateTime &at) const;

    // Writes the order as it is now into the file at path, with at as the
    // order's moment, after the writes asked for earlier; then answers. The
    // PDF waits for the pictures of lines still being drawn
    // (ContentStore::whenCartPicturesDrawn); a write asked for meanwhile
    // may go first.
    void writePDF(const QString &path, const QDateTime &at, Answer answer);
    void writeLightBlue(const QString &path, const QDateTime &at, Answer answer);
    // writePDF, then the file read back on the worker too: for a PDF that
    // goes on elsewhere (the order hand-off uploads it).
    void writeAndReadPDF(const QString &path, const QDateTime &at, PdfBytesAnswer answer);
    // For the writes asked for from now on.
    void setWriters(Writers writers) { m_writers = std::move(writers); }

private:
    // What writes the order PDF at path, to be run on the worker.
    using PdfMaker = std::function<bool()>;
    // Takes the order as the store holds it now and hands `then` what writes
    // its PDF once the pictures of the lines being drawn are in; never
    // once this object has gone.
    void whenPdfReady(const QString &path, const QDateTime &at, std::function<void(PdfMaker)> then) const;
    // Runs makeFile, which reads nothing of the store, on the worker; the
    // answer is failedText when it made no file.
    void write(std::function<bool()> makeFile, const QString &failedText, Answer answer);

    const ContentStore &m_store;
    Writers m_writers = Writers::standard();
    QObject m_receiver; // answers arrive here: gone with this object
    DetachableWorkers m_worker;
};
