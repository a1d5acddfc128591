// The cart's file exports without the sheet: what they write, the names they
// propose, and the text they give back when no file could be made.
#include "order/OrderExportController.h"

#include "PdfTools.h"

#include "order/OrderXml.h"
#include "store/ContentStore.h"
#include "store/StoreFixture.h"
#include "support/QtTryAsserts.h"
#include "support/TestGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

class OrderExportControllerTest : public ::testing::Test
{
protected:
    OrderExportControllerTest()
        : m_store(m_fixture.makeStore())
        , m_export(*m_store)
    {
    }

    using Write = void (OrderExportController::*)(const QString &, const QDateTime &, OrderExportController::Answer);
    struct Kind
    {
        const char *name;
        Write write;
        QString failedText;
    };
    static std::vector<Kind> kinds()
    {
        return { { "pdf", &OrderExportController::writePDF, OrderExportController::pdfFailedText },
            { "xml", &OrderExportController::writeLightBlue, OrderExportController::lightBlueFailedText } };
    }

    // Anna Smith's order of two prints of the session's one photo.
    void setOrderWithAPhoto()
    {
        ImageItem photo = m_fixture.makeImage(QStringLiteral("IMG_0001.jpg"));
        m_store->setItems({ photo });
        CartItem line;
        line.title = QStringLiteral("Print 8 x 10");
        line.price = 25.5;
        line.quantity = 2;
        line.imageIDs = { photo.id };
        m_store->setCart({ line });
        m_store->setCustomerName(QStringLiteral("Anna Smith"));
    }

    // Asks for the write and waits, with the event loop running, for its
    // answer; a failure "no answer" when none came.
    static Result<void> answerOf(const std::function<void(OrderExportController::Answer)> &ask)
    {
        std::optional<Result<void>> answer;
        ask([&answer](const Result<void> &written) { answer = written; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 20000));
        return answer.value_or(Failure { QStringLiteral("no answer") });
    }
    Result<void> write(const Kind &kind, const QString &path)
    {
        return answerOf(
            [&](OrderExportController::Answer answer) { (m_export.*kind.write)(path, m_fixture.clock, std::move(answer)); });
    }

    // A cart line's picture of 400 × 320, drawn once the gate opens (at once
    // without a gate).
    static ContentStore::CartPictureDrawing pictureDrawing(const TestGate *gate)
    {
        return [wait = gate ? gate->waiter() : std::function<void()>()]() -> Result<QImage> {
            if (wait)
                wait();
            QImage drawn(QSize(400, 320), QImage::Format_RGB32);
            drawn.fill(Qt::darkCyan);
            return drawn;
        };
    }

    // The order PDFs asked for from now on wait at the gate to draw their
    // pages; what each row then shows in place of its line's picture is
    // noted in shown, by the row's title (an empty size for none).
    void drawPagesAt(const TestGate &page, QHash<QString, QSize> &shown)
    {
        const OrderExportController::Writers standard = OrderExportController::Writers::standard();
        m_export.setWriters(
            { [&shown, standard, wait = page.waiter()](const std::vector<InvoicePage> &pages, const QString &path) {
                 wait();
                 for (const InvoicePage &drawn : pages) {
                     for (const CartItem &row : drawn.rows)
                         shown.insert(row.title, row.thumbnailPath.isEmpty() ? QSize() : QImage(row.thumbnailPath).size());
                 }
                 return standard.pdf(pages, path);
             },
                standard.lightBlue });
    }

    // Asks for the cart's order PDF, or the hand-off's; answered is set once
    // it has answered.
    void askForPdf(bool handOff, bool &answered)
    {
        const QString pdf = m_fixture.tmp.filePath(QStringLiteral("order.pdf"));
        if (handOff)
            m_export.writeAndReadPDF(pdf, m_fixture.clock, [&answered](const Result<QByteArray> &) { answered = true; });
        else
            m_export.writePDF(pdf, m_fixture.clock, [&answered](const Result<void> &) { answered = true; });
    }

    StoreFixture m_fixture;
    std::unique_ptr<ContentStore> m_store;
    OrderExportController m_export;
};

TEST_F(OrderExportControllerTest, ProposesNamesForTheCustomerAndTheStoresDay)
{
    m_store->setCustomerName(QStringLiteral(" Anna/Smith "));
    EXPECT_EQ(m_export.now(), m_fixture.clock);
    EXPECT_EQ(m_export.pdfFileName(m_export.now()), "Order - Anna Smith 2026-01-02.pdf");
    EXPECT_EQ(m_export.lightBlueFileName(m_export.now()), "Order - Anna Smith 2026-01-02.xml");
}

TEST_F(OrderExportControllerTest, WritesTheOrderAsTheStoreHoldsIt)
{
    setOrderWithAPhoto();

    const QString xml = m_fixture.tmp.filePath(QStringLiteral("order.xml"));
    ASSERT_TRUE(write(kinds()[1], xml).ok());
    EXPECT_EQ(
        StoreFixture::readBytes(xml), orderxml::exportOrderXML(orderxml::orderXmlInput(*m_store, m_fixture.clock)).toUtf8());
    EXPECT_TRUE(StoreFixture::readBytes(xml).contains("<Ordered_Image>IMG_0001.jpg</Ordered_Image>"));

    const QString pdf = m_fixture.tmp.filePath(QStringLiteral("order.pdf"));
    ASSERT_TRUE(write(kinds()[0], pdf).ok());
    EXPECT_TRUE(StoreFixture::readBytes(pdf).startsWith("%PDF"));
    if (pdftools::available()) {
        EXPECT_TRUE(pdftools::pageText(pdf, 1).contains(QStringLiteral("Anna Smith")));
    }
}

// A folder that is not there, and an order no file can hold (setCart takes
// lines as they are; the store's own edits never make one): the failure
// text, and no file.
TEST_F(OrderExportControllerTest, AnOrderThatCannotBeWrittenGivesItsTextAndNoFile)
{
    struct Case
    {
        const char *what;
        double price;
        qint64 quantity;
        QString baseName; // in the temporary folder
    };
    const Case cases[] = {
        { "a missing folder", 45, 1, QStringLiteral("missing/folder/order") },
        { "an amount that is not finite", 1e308, 2, QStringLiteral("order") },
    };
    for (const Case &c : cases) {
        CartItem line;
        line.price = c.price;
        line.quantity = c.quantity;
        m_store->setCart({ line });
        for (const Kind &kind : kinds()) {
            SCOPED_TRACE(std::string(c.what) + " " + kind.name);
            const QString path = m_fixture.tmp.filePath(c.baseName + QLatin1Char('.') + QLatin1String(kind.name));
            const Result<void> written = write(kind, path);
            ASSERT_FALSE(written.ok());
            EXPECT_EQ(written.error(), kind.failedText);
            EXPECT_FALSE(QFile::exists(path));
        }
    }
}

// The store is read when an export is asked for; the file is drawn and
// written on the controller's worker while the main thread goes on (here
// changing the order and dropping its images), and the answers come back on
// the main thread, in the order asked.
TEST_F(OrderExportControllerTest, TheFilesAreWrittenOnAWorkerFromTheOrderAsItWasAskedFor)
{
    setOrderWithAPhoto();
    const QString expectedXml = orderxml::exportOrderXML(orderxml::orderXmlInput(*m_store, m_fixture.clock));

    TestGate gate;
    std::atomic<QThread *> pdfThread { nullptr };
    std::atomic<QThread *> xmlThread { nullptr };
    const OrderExportController::Writers standard = OrderExportController::Writers::standard();
    m_export.setWriters({ [&, wait = gate.waiter()](const std::vector<InvoicePage> &pages, const QString &path) {
                             pdfThread = QThread::currentThread();
                             wait();
                             return standard.pdf(pages, path);
                         },
        [&](const OrderXmlInput &input, const QString &path) {
            xmlThread = QThread::currentThread();
            return standard.lightBlue(input, path);
        } });
    const QString pdf = m_fixture.tmp.filePath(QStringLiteral("order.pdf"));
    const QString xml = m_fixture.tmp.filePath(QStringLiteral("order.xml"));
    std::vector<QString> answers;
    const auto answerFor = [&answers](const QString &name) {
        return [&answers, name](const Result<void> &written) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            answers.push_back(written ? name : written.error());
        };
    };
    m_export.writePDF(pdf, m_fixture.clock, answerFor(QStringLiteral("pdf")));
    m_export.writeLightBlue(xml, m_fixture.clock, answerFor(QStringLiteral("xml")));
    ASSERT_TRUE(gate.reached(1));
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(xml));

    m_store->setCustomerName(QStringLiteral("Ben Jones"));
    m_store->setCart({});
    m_store->setItems({});
    gate.open();
    QTRY_COMPARE(answers.size(), size_t(2));
    EXPECT_EQ(answers, (std::vector<QString> { QStringLiteral("pdf"), QStringLiteral("xml") }));
    EXPECT_NE(pdfThread.load(), QThread::currentThread());
    EXPECT_NE(xmlThread.load(), QThread::currentThread());
    EXPECT_EQ(QString::fromUtf8(StoreFixture::readBytes(xml)), expectedXml);
    EXPECT_TRUE(expectedXml.contains(QStringLiteral("<Ordered_Image>IMG_0001.jpg</Ordered_Image>")));
    if (pdftools::available()) {
        EXPECT_TRUE(pdftools::pageText(pdf, 1).contains(QStringLiteral("Anna Smith")));
    }
}

// A controller that goes while its write is under way answers no more: the
// write still lands, its answer is dropped.
TEST_F(OrderExportControllerTest, NoAnswerComesAfterTheControllerHasGone)
{
    CartItem line;
    line.price = 45;
    m_store->setCart({ line });
    TestGate gate;
    const OrderExportController::Writers standard = OrderExportController::Writers::standard();
    auto controller = std::make_unique<OrderExportController>(*m_store);
    controller->setWriters({ [standard, wait = gate.waiter()](const std::vector<InvoicePage> &pages, const QString &path) {
                                wait();
                                return standard.pdf(pages, path);
                            },
        standard.lightBlue });
    bool answered = false;
    const QString pdf = m_fixture.tmp.filePath(QStringLiteral("order.pdf"));
    controller->writePDF(pdf, m_fixture.clock, [&answered](const Result<void> &) { answered = true; });
    ASSERT_TRUE(gate.reached(1));
    gate.open();
    controller.reset();
    QTRY_VERIFY(DetachableWorkers::runningThreads() == 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
    EXPECT_TRUE(QFile::exists(pdf));
}

// The order PDF asked for a moment after Add to Cart, while the line's
// picture is still being drawn, directly and for the order hand-off (which
// reads it back): the pages show the line with its picture, as the cart does
// once it is in. A picture that cannot be drawn leaves the grey box as before.
TEST_F(OrderExportControllerTest, AnOrderPdfAskedForWhileALinesPictureIsDrawnShowsIt)
{
    for (const bool drawn : { true, false }) {
        SCOPED_TRACE(drawn ? "drawn" : "not drawn");
        m_store->setCart({});
        TestGate gate;
        CartItem line;
        line.title = QStringLiteral("Canvas 20 x 16");
        line.price = 120;
        m_store->addCartLine(line, [wait = gate.waiter(), drawn]() -> Result<QImage> {
            wait();
            if (!drawn)
                return Failure { QStringLiteral("no picture of that size") };
            QImage picture(QSize(400, 320), QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            return picture;
        });
        ASSERT_TRUE(gate.reached(1));

        // What each PDF's pages show in place of the line's picture, read
        // when the PDF is written.
        std::vector<QSize> shown;
        const OrderExportController::Writers standard = OrderExportController::Writers::standard();
        m_export.setWriters({ [&shown, standard](const std::vector<InvoicePage> &pages, const QString &path) {
                                 EXPECT_EQ(pages.size(), 1u);
                                 EXPECT_EQ(pages[0].rows.size(), 1u);
                                 if (!pages.empty() && !pages[0].rows.empty()) {
                                     const QString picture = pages[0].rows[0].thumbnailPath;
                                     shown.push_back(picture.isEmpty() ? QSize() : QImage(picture).size());
                                 }
                                 return standard.pdf(pages, path);
                             },
            standard.lightBlue });
        const QString pdf = m_fixture.tmp.filePath(QStringLiteral("order.pdf"));
        const QString handed = m_fixture.tmp.filePath(QStringLiteral("handed.pdf"));
        std::optional<Result<void>> written;
        std::optional<Result<QByteArray>> read;
        m_export.writePDF(pdf, m_fixture.clock, [&written](const Result<void> &answer) { written = answer; });
        m_export.writeAndReadPDF(handed, m_fixture.clock, [&read](const Result<QByteArray> &answer) { read = answer; });
        gate.open();
        QTRY_VERIFY(written.has_value() && read.has_value());
        EXPECT_TRUE(written->ok());
        ASSERT_TRUE(read->ok());
        EXPECT_TRUE(read->value().startsWith("%PDF"));
        const QSize expected = drawn ? QSize(400, 320) : QSize();
        EXPECT_EQ(shown, (std::vector<QSize> { expected, expected }));
        if (pdftools::available()) {
            EXPECT_TRUE(pdftools::pageText(pdf, 1).contains(QStringLiteral("Canvas 20 x 16")));
        }
    }
}

// The order PDF's pages are drawn on the worker from the lines' picture
// files: a line removed while its picture is still being drawn, or once the
// PDF has been asked for and before its page is drawn, leaves its picture on
// the page, for the cart's PDF and for the hand-off's alike; the file goes
// once the page has been drawn.
TEST_F(OrderExportControllerTest, AnOrderPdfKeepsThePicturesOfLinesRemovedBeforeItsPagesAreDrawn)
{
    for (const bool handOff : { false, true }) {
        for (const bool removedWhileDrawn : { true, false }) {
            SCOPED_TRACE(
                std::string(handOff ? "hand-off" : "cart") + (removedWhileDrawn ? ", removed while drawn" : ", removed after"));
            m_store->setCart({});
            TestGate picture;
            TestGate page;
            CartItem line;
            line.title = QStringLiteral("Canvas 20 x 16");
            line.price = 120;
            m_store->addCartLine(line, pictureDrawing(&picture));
            ASSERT_TRUE(picture.reached(1));
            if (!removedWhileDrawn) {
                picture.open();
                QTRY_VERIFY(!m_store->cart().empty() && !m_store->cart()[0].thumbnailPath.isEmpty());
            }

            QHash<QString, QSize> shown;
            drawPagesAt(page, shown);
            bool answered = false;
            askForPdf(handOff, answered);
            m_store->removeCartLine(line.id);
            ASSERT_TRUE(m_store->cart().empty());
            picture.open();
            // The page is about to be drawn: the line has gone, and so would
            // its picture's file have by now.
            QTRY_COMPARE(m_store->cartPicturesPending(), 0);
            ASSERT_TRUE(page.reached(1));
            QCoreApplication::processEvents();
            page.open();
            QTRY_VERIFY(answered);
            EXPECT_EQ(shown.value(line.title), QSize(400, 320));
            QTRY_VERIFY(QDir(m_fixture.paths.cartFolder()).entryList(QDir::Files).isEmpty());
        }
    }
}

// An order PDF asked for while one line's picture has landed and two are
// still being drawn holds every picture it names from its call: the one
// landed, and those landing while it waits. A line removed, or the order
// cleared, during the wait leaves each row its picture on the page, for the
// cart's PDF and the hand-off's alike; the files go once the page is drawn.
TEST_F(OrderExportControllerTest, AnOrderPdfHoldsEveryPictureItNamesFromItsCall)
{
    const std::vector<std::pair<const char *, std::function<void(ContentStore &, const std::vector<CartItem> &)>>> departures {
        { "the landed line removed",
            [](ContentStore &store, const std::vector<CartItem> &lines) { store.removeCartLine(lines[0].id); } },
        { "a line removed after its picture landed during the wait",
            [](ContentStore &store, const std::vector<CartItem> &lines) { store.removeCartLine(lines[1].id); } },
        { "the order cleared", [](ContentStore &store, const std::vector<CartItem> &) { store.clearOrder(); } },
    };
    for (const bool handOff : { false, true }) {
        for (const auto &[name, depart] : departures) {
            SCOPED_TRACE(std::string(handOff ? "hand-off, " : "cart, ") + name);
            m_store->clearOrder();
            QTRY_VERIFY(QDir(m_fixture.paths.cartFolder()).entryList(QDir::Files).isEmpty());
            std::vector<CartItem> lines(3);
            for (std::size_t i = 0; i < lines.size(); ++i)
                lines[i].title = QStringLiteral("Canvas %1").arg(i + 1);
            m_store->addCartLine(lines[0], pictureDrawing(nullptr));
            QTRY_VERIFY(m_store->cartPicturesPending() == 0 && !m_store->cart()[0].thumbnailPath.isEmpty());
            TestGate second;
            TestGate third;
            m_store->addCartLine(lines[1], pictureDrawing(&second));
            m_store->addCartLine(lines[2], pictureDrawing(&third));
            ASSERT_TRUE(second.reached(1));
            ASSERT_TRUE(third.reached(1));

            TestGate page;
            QHash<QString, QSize> shown;
            drawPagesAt(page, shown);
            bool answered = false;
            askForPdf(handOff, answered);
            // The second picture lands while the PDF still waits for the third.
            second.open();
            QTRY_VERIFY(m_store->cart().size() == 3 && !m_store->cart()[1].thumbnailPath.isEmpty());
            const QStringList files = QDir(m_fixture.paths.cartFolder()).entryList(QDir::Files);
            ASSERT_EQ(files.size(), 2);
            const std::vector<CartItem> before = m_store->cart();
            depart(*m_store, before);
            QCoreApplication::processEvents();
            third.open();
            QTRY_COMPARE(m_store->cartPicturesPending(), 0);
            ASSERT_TRUE(page.reached(1));
            QCoreApplication::processEvents();
            page.open();
            QTRY_VERIFY(answered);
            for (const CartItem &line : lines)
                EXPECT_EQ(shown.value(line.title), QSize(400, 320)) << line.title.toStdString() << " went without its picture";
            // The files of the lines gone go, now that the page is drawn.
            QStringList kept;
            for (const CartItem &line : m_store->cart())
                kept << QFileInfo(line.thumbnailPath).fileName();
            kept.sort();
            QTRY_COMPARE(QDir(m_fixture.paths.cartFolder()).entryList(QDir::Files, QDir::Name), kept);
        }
    }
}

} // namespace
