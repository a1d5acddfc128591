// Sending an order to the CRM: against the local backend on 127.0.0.1 for
// what the backend keeps, and against a scripted network for the exact
// requests and the answers the local backend does not give.
#include "order/OrderHandoff.h"

#include "cloud/AccountFixture.h"
#include "cloud/FakeNetwork.h"
#include "localbackend/testing/LocalBackendProcess.h"
#include "order/CartView.h"
#include "order/OrderPDF.h"
#include "order/OrderTexts.h"
#include "order/OrderXml.h"
#include "store/StoreFixture.h"
#include "support/Child.h"
#include "support/FakeDialogs.h"
#include "support/FileTimes.h"
#include "support/Leftovers.h"
#include "support/LogCapture.h"
#include "support/TestGate.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QUrlQuery>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

// Every sign-up and sign-in uses this password, so a test can sign the same account in again after
// signing out.
const QString kPassword = QStringLiteral("pw-123456");
// An uploaded PDF's object name must be five uppercase hex groups of 8, 4, 4, 4 and 12 characters,
// then .pdf: a fresh name and not the local file's name.
const QRegularExpression kObjectName(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.pdf$"));

// Kind defaults to product, so most callers give only the title, price and quantity; every line
// gets the same subtitle.
CartItem line(const QString &title, double price, qint64 quantity, CartLineKind kind = CartLineKind::product)
{
    CartItem item;
    item.title = title;
    item.subtitle = QStringLiteral("Oak, white mount");
    item.price = price;
    item.quantity = quantity;
    item.kind = kind;
    return item;
}

// One studio computer with its store, account and hand-off, talking to a
// backend through the given client.
class Studio
{
public:
    // Members are built in declaration order: the fixture and store first, then preferences and
    // tokens, then m_auth, then handoff. So everything the hand-off is given already exists. Its
    // PDF writer calls back into writePdf, which the tests can watch and hold, and its XML writer
    // is the standard one.
    explicit Studio(BackendClient &client)
        : m_auth(client, m_prefs, m_tokens)
        , handoff(*store, client, m_auth,
              { [this](const std::vector<InvoicePage> &pages, const QString &path) { return writePdf(pages, path); },
                  OrderExportController::Writers::standard().lightBlue })
    {
    }

    // Signs up with fixed names and waits up to a minute for the callback. The callback alone does
    // not say whether it worked, so success also needs a live session.
    bool signUp(const QString &email)
    {
        bool done = false;
        m_auth.signUp(
            QStringLiteral("Ann"), QStringLiteral("Lee"), email, QStringLiteral("Studio"), kPassword, [&done] { done = true; });
        return QTest::qWaitFor([&] { return done; }, 60'000) && m_auth.hasLiveSession();
    }
    // Waits as signUp does, and succeeds only with a live session afterwards.
    bool signIn(const QString &email)
    {
        bool done = false;
        m_auth.signIn(email, kPassword, [&done] { done = true; });
        return QTest::qWaitFor([&] { return done; }, 60'000) && m_auth.hasLiveSession();
    }
    // Empty when no profile is loaded, as after signing out.
    QString userID() const { return m_auth.profile() ? m_auth.profile()->id : QString(); }
    AuthManager &auth() { return m_auth; }

    // Three lines: 120 × 2 framed over both photos, 99.5 × 3 as a collection and 15 × 1 digital.
    // The items total is 240 + 298.5 + 15 = 553.5, and the −20 adjustment brings the gross to
    // 533.5.
    void fillCart()
    {
        ImageItem a = fixture.makeImage(QStringLiteral("IMG_0001.jpg"));
        ImageItem b = fixture.makeImage(QStringLiteral("IMG_0002.jpg"));
        store->setItems({ a, b });
        CartItem framed = line(QStringLiteral("Framed Print 16 × 20"), 120, 2);
        framed.imageIDs = { a.id, b.id };
        store->setCart({ framed, line(QStringLiteral("Gold Collection"), 99.5, 3, CartLineKind::collection),
            line(QStringLiteral("Digital files"), 15, 1, CartLineKind::digital) });
        store->setCustomerName(QStringLiteral("Anna Smith"));
        store->setCustomerEmail(QStringLiteral("anna@example.com"));
        store->setOrderNotes(QStringLiteral("Collect Friday"));
        store->setPriceAdjustment(-20);
    }

    // Sends and waits for the outcome.
    QString send()
    {
        // The spy is attached before send, so a finished signal that comes quickly is still
        // caught; its first argument is the message for the photographer.
        QSignalSpy finished(&handoff, &OrderHandoff::finished);
        // send refuses, returning false, while an earlier send is under way.
        EXPECT_TRUE(handoff.send(now));
        EXPECT_TRUE(finished.wait(60'000));
        // Empty text if no outcome arrived within the minute.
        return finished.isEmpty() ? QString() : finished.front().front().toString();
    }

    // Every temporary PDF the hand-off asked for is gone, with its folder.
    void expectTemporaryFilesGone() const
    {
        // The check fails when no PDF path was recorded, because an empty list would otherwise
        // pass it vacuously.
        ASSERT_FALSE(pdfPaths.isEmpty());
        for (const QString &path : pdfPaths) {
            EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
            // The parent folder must also be gone, because the hand-off writes its PDF into a
            // temporary folder of its own.
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).path())) << path.toStdString();
        }
    }

    StoreFixture fixture;
    std::unique_ptr<ContentStore> store = fixture.makeStore();
    // A fixed moment keeps the order number, the date text and the XML the same on every run.
    QDateTime now { QDate(2026, 3, 7), QTime(15, 30) };
    // What the PDF step does: the real order PDF, fixed bytes, or nothing.
    enum class Pdf { real, bytes, fails } pdf = Pdf::bytes;
    QByteArray pdfBytes = "%PDF-1.4 a small stand-in for the order";
    // Run by the PDF step before it writes, when set (a gate's waiter).
    std::function<void()> holdPdf;
    // What the PDF step saw; it runs on the hand-off's worker, and these are
    // read once the hand-off has answered (or the gate was reached).
    QStringList pdfPaths;
    // The order's moment as the pages give it: its number and its date.
    QStringList pdfMoments;
    std::vector<InvoicePage> pdfPages;
    // Atomic because writePdf runs on the hand-off's worker while the main thread reads it.
    std::atomic<QThread *> pdfThread { nullptr };
    QByteArray writtenPdf;
    bool privateFolder = false;

    // The moment as pdfMoments holds it, for an order of lineCount lines.
    static QString momentText(const QDateTime &at, qsizetype lineCount)
    {
        // Joins the number and the date in the same form writePdf records from the first page, so
        // the two compare as plain strings.
        return ordertexts::orderNumber(at, lineCount) + QLatin1Char(' ') + ordertexts::orderDateText(at);
    }

private:
    bool writePdf(const std::vector<InvoicePage> &pages, const QString &path)
    {
        // Everything this step records is written on the worker and read by the test only once the
        // hand-off has answered or the gate has been reached.
        pdfThread = QThread::currentThread();
        pdfPaths << path;
        pdfPages = pages;
        // A call with no pages records no moment, so pdfMoments counts the drawn PDFs.
        if (!pages.empty())
            pdfMoments << pages.front().orderNumber + QLatin1Char(' ') + pages.front().dateText;
        // Holding here keeps the worker inside the PDF step, so a test can edit the store, sign
        // out or destroy the hand-off while the send is pending.
        if (holdPdf)
            holdPdf();
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // True only when group and others have no permission bits on the folder the PDF is written
        // into.
        privateFolder = (QFile::permissions(QFileInfo(path).path()) & others) == 0;
        bool ok = false;
        // With Pdf::fails nothing is written and false is returned, which the hand-off treats as
        // having no PDF to upload.
        if (pdf == Pdf::real) {
            ok = orderpdf::writeOrderPDF(pages, path);
        } else if (pdf == Pdf::bytes) {
            QFile file(path);
            ok = file.open(QIODevice::WriteOnly) && file.write(pdfBytes) == pdfBytes.size();
        }
        // The file is read back from disk, so the tests compare the upload with what was really
        // written, and empty when writing failed.
        writtenPdf = ok ? StoreFixture::readBytes(path) : QByteArray();
        return ok;
    }

    // Preferences and tokens live in the fixture's temporary folder, so no two Studios share an
    // account state.
    Preferences m_prefs { fixture.tmp.filePath(QStringLiteral("account.ini")) };
    FileTokenStore m_tokens { fixture.tmp.filePath(QStringLiteral("tokens.json")) };
    AuthManager m_auth;

public:
    OrderHandoff handoff;
};

// Expects exactly one row in the orders table and returns it; with none it returns an empty
// object, so later checks fail instead of indexing past the end.
QJsonObject onlyRow(const ksvtest::LocalBackendProcess &backend)
{
    const QJsonArray rows = backend.rows(OrderHandoff::table);
    EXPECT_EQ(rows.size(), 1);
    return rows.isEmpty() ? QJsonObject() : rows[0].toObject();
}

// Takes a copy and sorts it, so key lists compare whatever order they came in.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The columns of a stored row that hold a value, sorted.
QStringList filledColumns(const QJsonObject &row)
{
    // Null columns are skipped, so a row without a PDF lacks pdf_path whether the backend drops
    // the column or stores it as null.
    QStringList keys;
    for (auto it = row.begin(); it != row.end(); ++it)
        if (!it.value().isNull())
            keys << it.key();
    return sorted(keys);
}

// The eight keys every sent row carries; pdf_path joins them only when the upload worked.
const QStringList kRowKeys { QStringLiteral("customer_name"), QStringLiteral("customer_email"), QStringLiteral("items"),
    QStringLiteral("totals"), QStringLiteral("notes"), QStringLiteral("price_adjustment"), QStringLiteral("lightblue_xml"),
    QStringLiteral("status") };
// What the local backend adds to every row.
const QStringList kStoredKeys { QStringLiteral("id"), QStringLiteral("created_at"), QStringLiteral("owner_id") };

class OrderHandoffLocalBackend : public ::testing::Test
{
protected:
    // Each test starts its own backend process, with any arguments it needs, then a client for it
    // and a Studio with a filled cart that is not yet signed in.
    void start(const QStringList &arguments = {})
    {
        m_backend = std::make_unique<ksvtest::LocalBackendProcess>(arguments);
        ASSERT_TRUE(m_backend->isRunning()) << qPrintable(m_backend->errorString());
        m_client = std::make_unique<BackendClient>(BackendConfig::fromValues(m_backend->origin(), m_backend->publishableKey()));
        m_studio = std::make_unique<Studio>(*m_client);
        m_studio->fillCart();
    }

    // Members are destroyed in reverse order, so the Studio, which holds the client, goes before
    // the client, and the client before the backend.
    std::unique_ptr<ksvtest::LocalBackendProcess> m_backend;
    std::unique_ptr<BackendClient> m_client;
    std::unique_ptr<Studio> m_studio;
};

} // namespace

TEST_F(OrderHandoffLocalBackend, TheOrderAndItsPdfArriveUnderTheStudiosName)
{
    start();
    ASSERT_TRUE(m_studio->signUp(QStringLiteral("studio@x.test")));
    // The real writer is used, so the stored object can be checked as a true PDF.
    m_studio->pdf = Studio::Pdf::real;
    const LogCapture log;
    QSignalSpy sending(&m_studio->handoff, &OrderHandoff::sendingChanged);

    EXPECT_EQ(m_studio->send(), OrderHandoff::sentText);
    // sendingChanged fires twice: true when the send starts and false when it ends.
    EXPECT_EQ(sending.size(), 2);
    EXPECT_EQ(sending[0][0].toBool(), true);
    EXPECT_EQ(sending[1][0].toBool(), false);
    EXPECT_FALSE(m_studio->handoff.sending());
    EXPECT_TRUE(m_studio->privateFolder);
    // One moment for the order's three lines: the PDF was drawn once.
    EXPECT_EQ(m_studio->pdfMoments, QStringList { Studio::momentText(m_studio->now, 3) });
    m_studio->expectTemporaryFilesGone();

    const QJsonObject row = onlyRow(*m_backend);
    // Besides the eight row keys and the three the backend adds, only pdf_path holds a value.
    EXPECT_EQ(filledColumns(row), sorted(kRowKeys + kStoredKeys + QStringList { QStringLiteral("pdf_path") }));
    EXPECT_EQ(row[QStringLiteral("owner_id")].toString(), m_studio->userID());
    EXPECT_EQ(row[QStringLiteral("status")].toString(), "pending");
    EXPECT_EQ(row[QStringLiteral("customer_name")].toString(), "Anna Smith");
    EXPECT_EQ(row[QStringLiteral("notes")].toString(), "Collect Friday");
    EXPECT_EQ(row[QStringLiteral("price_adjustment")].toDouble(), -20);
    const QJsonArray items = row[QStringLiteral("items")].toArray();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[1].toObject()[QStringLiteral("kind")].toString(), "collection");
    EXPECT_EQ(items[1].toObject()[QStringLiteral("quantity")].toInt(), 3);
    EXPECT_EQ(items[1].toObject()[QStringLiteral("line_total")].toDouble(), 298.5);
    const QJsonObject totals = row[QStringLiteral("totals")].toObject();
    EXPECT_EQ(totals.size(), 6);
    // 120 × 2 + 99.5 × 3 + 15 = 553.5 for the items, and 533.5 gross after the −20 adjustment.
    EXPECT_EQ(totals[QStringLiteral("items")].toDouble(), 553.5);
    EXPECT_EQ(totals[QStringLiteral("gross")].toDouble(), 533.5);
    EXPECT_EQ(totals[QStringLiteral("currency")].toString(), m_studio->store->settings().currencyCode);
    EXPECT_EQ(row[QStringLiteral("lightblue_xml")].toString(),
        orderxml::exportOrderXML(orderxml::orderXmlInput(*m_studio->store, m_studio->now)));

    // The PDF is the order PDF, under a fresh name of its own in the studio's
    // folder, the only one the backend takes its PDFs into.
    const QString pdfPath = row[QStringLiteral("pdf_path")].toString();
    // Inside the bucket the key is the user id, a slash and the object name, and pdf_path puts the
    // bucket name in front, so section 2 of pdf_path is the object name.
    const QString folder = m_studio->userID() + QLatin1Char('/');
    ASSERT_TRUE(pdfPath.startsWith(QStringLiteral("incoming-orders/") + folder)) << pdfPath.toStdString();
    const QString objectName = pdfPath.section(QLatin1Char('/'), 2);
    EXPECT_TRUE(kObjectName.match(objectName).hasMatch()) << objectName.toStdString();
    // The upload gets its own name, not the temporary file's.
    EXPECT_NE(objectName, QFileInfo(m_studio->pdfPaths.front()).fileName());
    EXPECT_TRUE(m_studio->writtenPdf.startsWith("%PDF-"));
    EXPECT_EQ(m_backend->object(OrderHandoff::bucket, folder + objectName), m_studio->writtenPdf);
    // No line with the program's log prefix, so the upload logged no failure.
    EXPECT_TRUE(log.lines().filter(QStringLiteral("Kestova:")).isEmpty()) << log.lines().join('\n').toStdString();

    // The store was only read.
    EXPECT_EQ(m_studio->store->cart().size(), 3u);
}

TEST_F(OrderHandoffLocalBackend, ARefusedUploadLeavesTheRowWithoutItsPdf)
{
    // With a 16-byte object limit the backend refuses any PDF upload with HTTP 413, while the row
    // itself can still be stored.
    start({ QStringLiteral("--max-object-bytes"), QStringLiteral("16") });
    ASSERT_TRUE(m_studio->signUp(QStringLiteral("studio@x.test")));
    const LogCapture log;

    EXPECT_EQ(m_studio->send(), OrderHandoff::sentText);
    m_studio->expectTemporaryFilesGone();
    const QJsonObject row = onlyRow(*m_backend);
    // The row is stored without pdf_path, and the send still reports success.
    EXPECT_EQ(filledColumns(row), sorted(kRowKeys + kStoredKeys));
    const QStringList lines = log.lines().filter(QStringLiteral("Kestova:"));
    ASSERT_EQ(lines.size(), 1);
    // The refused upload is logged once, with its status and the start of the backend's body.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Kestova: CRM PDF upload failed (continuing without it): HTTP 413: ")))
        << lines[0].toStdString();
}

TEST_F(OrderHandoffLocalBackend, ARefusedRowSaysWhatTheBackendAnswered)
{
    start();
    ASSERT_TRUE(m_studio->signUp(QStringLiteral("studio@x.test")));
    // PostgreSQL texts cannot hold U+0000, so the backend refuses the row.
    m_studio->store->setCustomerName(QStringLiteral("Anna") + QChar(0) + QStringLiteral("Smith"));

    const QString message = m_studio->send();
    // The backend's status and JSON body are appended to the failure text, so the photographer
    // sees what it answered.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Couldn't send to CRM: HTTP 400: {"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("22P05"))) << message.toStdString();
    m_studio->expectTemporaryFilesGone();
    // No row was stored.
    EXPECT_TRUE(m_backend->rows(OrderHandoff::table).isEmpty());
    // The PDF went up before the row was refused, and stays.
    EXPECT_EQ(QDir(m_backend->dataDir() + QStringLiteral("/objects")).entryList(QDir::Files).size(), 1);
}

TEST_F(OrderHandoffLocalBackend, NoConnectionAndNotSignedIn)
{
    start();
    {
        SCOPED_TRACE("not signed in: nothing leaves the computer");
        const LogCapture log;
        // Not signed in: the failure text followed by the reason. The PDF step still ran, so its
        // temporary folder must be gone too, and the upload failure is logged once.
        EXPECT_EQ(m_studio->send(), OrderHandoff::failedText + QStringLiteral("Not signed in."));
        m_studio->expectTemporaryFilesGone();
        EXPECT_EQ(log.lines().filter(OrderHandoff::uploadFailedLog).size(), 1);
    }
    ASSERT_TRUE(m_studio->signUp(QStringLiteral("studio@x.test")));
    // With the backend stopped, requests fail at the connection, so the message gives a reason but
    // no HTTP status.
    m_backend->stop();
    // Cleared so the next check sees only this send's PDF.
    m_studio->pdfPaths.clear();
    {
        SCOPED_TRACE("backend gone");
        const LogCapture log;
        const QString message = m_studio->send();
        EXPECT_TRUE(message.startsWith(OrderHandoff::failedText)) << message.toStdString();
        EXPECT_GT(message.size(), OrderHandoff::failedText.size());
        EXPECT_FALSE(message.contains(QStringLiteral("HTTP"))) << message.toStdString();
        m_studio->expectTemporaryFilesGone();
        EXPECT_EQ(log.lines().filter(OrderHandoff::uploadFailedLog).size(), 1);
    }
}

TEST_F(OrderHandoffLocalBackend, ClosingTheCartWhileSendingLosesNothing)
{
    start();
    ASSERT_TRUE(m_studio->signUp(QStringLiteral("studio@x.test")));
    FakeDialogs dialogs;
    // A cart sheet wired to the hand-off; its send action starts the send.
    auto sheet = std::make_unique<CartView>(*m_studio->store, dialogs, [] {});
    sheet->setOrderHandoff(&m_studio->handoff);
    sheet->show();
    ASSERT_TRUE(child<QAction>(sheet, "sendToCRMAction")->isEnabled());

    QSignalSpy finished(&m_studio->handoff, &OrderHandoff::finished);
    child<QAction>(sheet, "sendToCRMAction")->trigger();
    ASSERT_TRUE(m_studio->handoff.sending());
    // Exporting is disabled while an order is being sent.
    EXPECT_FALSE(child<QToolButton>(sheet, "exportButton")->isEnabled());
    // One send at a time.
    EXPECT_FALSE(m_studio->handoff.send(m_studio->now));
    // Destroying the sheet mid-send must not cancel the hand-off, which keeps running on its own.
    sheet.reset();

    // A sheet opened while the order is on its way knows, and hears how it went.
    CartView late(*m_studio->store, dialogs, [] {});
    late.setOrderHandoff(&m_studio->handoff);
    late.show();
    // A sheet wired up during a send learns the sending state at once, without waiting for a
    // change signal.
    EXPECT_TRUE(late.sendingToCRM());
    EXPECT_FALSE(child<QToolButton>(&late, "exportButton")->isEnabled());

    ASSERT_TRUE(finished.wait(60'000));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toString(), OrderHandoff::sentText);
    // One alert only, though two sheets were opened during the send.
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].title, "Order");
    EXPECT_EQ(dialogs.alerts[0].informativeText, OrderHandoff::sentText);
    EXPECT_TRUE(child<QToolButton>(&late, "exportButton")->isEnabled());
    m_studio->expectTemporaryFilesGone();
    EXPECT_EQ(onlyRow(*m_backend)[QStringLiteral("owner_id")].toString(), m_studio->userID());
}

// The PDF is written while the photographer signs out and perhaps another
// account signs in: the order goes to the account that pressed Send, or
// nowhere, and the photographer hears why.
TEST_F(OrderHandoffLocalBackend, AnOrderGoesOnlyToTheAccountThatSentIt)
{
    // Who is signed in when the held PDF step resumes.
    enum class Meanwhile { nobody, newAccount, sender };
    struct Case
    {
        const char *name;
        Meanwhile signsIn;
        QString message;
    };
    const std::vector<Case> cases {
        { "signed out", Meanwhile::nobody, OrderHandoff::failedText + OrderHandoff::accountGoneText },
        { "another account signed in", Meanwhile::newAccount, OrderHandoff::failedText + OrderHandoff::accountGoneText },
        { "the same account signed in again", Meanwhile::sender, OrderHandoff::sentText },
    };
    const QString sender = QStringLiteral("studio@x.test");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh backend for each case, so rows and objects from earlier cases are not counted.
        start();
        ASSERT_TRUE(m_studio->signUp(sender));
        const QString senderID = m_studio->userID();
        TestGate gate;
        // The PDF step holds at the gate, so the account changes fall between pressing Send and
        // any request.
        m_studio->holdPdf = gate.waiter();
        QSignalSpy finished(&m_studio->handoff, &OrderHandoff::finished);
        ASSERT_TRUE(m_studio->handoff.send(m_studio->now));
        ASSERT_TRUE(gate.reached(1));

        // As the Account tab's Log out does.
        m_studio->auth().signOut();
        m_studio->auth().setNeedsAuth();
        if (c.signsIn == Meanwhile::newAccount) {
            ASSERT_TRUE(m_studio->signUp(QStringLiteral("other@x.test")));
            ASSERT_NE(m_studio->userID(), senderID);
        } else if (c.signsIn == Meanwhile::sender) {
            ASSERT_TRUE(m_studio->signIn(sender));
        }
        // No outcome while the PDF is still held.
        EXPECT_TRUE(finished.isEmpty());
        gate.open();

        ASSERT_TRUE(finished.wait(60'000));
        EXPECT_EQ(finished[0][0].toString(), c.message);
        EXPECT_FALSE(m_studio->handoff.sending());
        // The test opened the gate itself, not its watchdog, so the held step really waited for
        // the account change.
        EXPECT_FALSE(gate.watchdogOpened());
        m_studio->expectTemporaryFilesGone();
        // What reached the backend.
        const QJsonArray rows = m_backend->rows(OrderHandoff::table);
        const QStringList objects = QDir(m_backend->dataDir() + QStringLiteral("/objects")).entryList(QDir::Files);
        // Only with the sender back do the row and its PDF land, under the sender's id. Otherwise
        // neither a row nor an object reached the backend.
        if (c.message == OrderHandoff::sentText) {
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0].toObject()[QStringLiteral("owner_id")].toString(), senderID);
            EXPECT_TRUE(rows[0].toObject()[QStringLiteral("pdf_path")].toString().startsWith(
                QStringLiteral("incoming-orders/") + senderID + QLatin1Char('/')));
            EXPECT_EQ(objects.size(), 1);
        } else {
            EXPECT_TRUE(rows.isEmpty());
            EXPECT_TRUE(objects.isEmpty()) << objects.join(QLatin1Char(' ')).toStdString();
        }
    }
}

// ---- the requests as sent --------------------------------------------------------

class OrderHandoffRequests : public ::testing::Test
{
protected:
    OrderHandoffRequests()
    {
        // Uploads get storageAnswer; inserts into the orders table take the scripted answers in
        // turn and then 201; every other path goes to the fake account server.
        m_network.setHandler([this](const FakeNetwork::Sent &sent) {
            const QString path = sent.url.path();
            if (path.startsWith(QLatin1String("/storage/v1/object/")))
                return storageAnswer;
            if (path == QLatin1String("/rest/v1/incoming_orders")) {
                // Each insert uses up one answer, so a retried insert gets the next one.
                if (!tableAnswers.empty()) {
                    const FakeNetwork::Answer a = tableAnswers.front();
                    tableAnswers.pop_front();
                    return a;
                }
                return FakeNetwork::Answer::json(201, {});
            }
            return m_account.answer(sent);
        });
        // The cart is filled before signing in, and the sign-in goes through the fake account
        // server.
        m_studio.fillCart();
        EXPECT_TRUE(m_studio.signIn(QStringLiteral("studio@x.test")));
    }

    QList<FakeNetwork::Sent> uploads() const
    {
        QList<FakeNetwork::Sent> out;
        for (const auto &s : m_network.sent())
            if (s.url.path().startsWith(QLatin1String("/storage/v1/object/")))
                out << s;
        return out;
    }
    QList<FakeNetwork::Sent> inserts() const { return m_network.sentTo(QStringLiteral("/rest/v1/incoming_orders")); }

    // By default an upload is accepted with HTTP 200 and a key.
    FakeNetwork::Answer storageAnswer = FakeNetwork::Answer::json(200, R"({"Key":"incoming-orders/x.pdf"})");
    std::deque<FakeNetwork::Answer> tableAnswers;
    FakeAccountServer m_account;
    FakeNetwork m_network;
    // The client sends through the fake network, so each request can be inspected and scripted.
    BackendClient m_client { BackendConfig::fromValues(
                                 QStringLiteral("https://backend.example.test"), QStringLiteral("sb_publishable_testkey")),
        &m_network };
    // Declared after m_client, so it is built after the client and destroyed before it.
    Studio m_studio { m_client };
};

TEST_F(OrderHandoffRequests, UploadThenInsertWithTheUsersToken)
{
    EXPECT_EQ(m_studio.send(), OrderHandoff::sentText);
    ASSERT_EQ(uploads().size(), 1);
    ASSERT_EQ(inserts().size(), 1);
    const FakeNetwork::Sent upload = uploads()[0];
    const FakeNetwork::Sent insert = inserts()[0];
    // The upload first, the insert once it has answered.
    ASSERT_GE(m_network.sent().size(), 2);
    EXPECT_EQ(m_network.sent().back().url, insert.url);
    EXPECT_EQ(m_network.sent()[m_network.sent().size() - 2].url, upload.url);

    EXPECT_EQ(upload.method, "POST");
    EXPECT_EQ(upload.url.host(), "backend.example.test");
    const QString objectName = upload.url.path().section(QLatin1Char('/'), -1);
    const QString key = m_studio.userID() + QLatin1Char('/') + objectName;
    EXPECT_EQ(m_studio.userID(), fakeids::user);
    EXPECT_EQ(upload.url.path(), QStringLiteral("/storage/v1/object/incoming-orders/") + key);
    EXPECT_TRUE(kObjectName.match(objectName).hasMatch()) << objectName.toStdString();
    EXPECT_EQ(upload.headers.value("Content-Type"), "application/pdf");
    // No x-upsert header, so an upload cannot overwrite an existing object.
    EXPECT_FALSE(upload.headers.contains("x-upsert"));
    EXPECT_EQ(upload.body, m_studio.pdfBytes);
    // Both requests have a 60-second transfer time-out.
    EXPECT_EQ(upload.transferTimeout, 60'000);

    EXPECT_EQ(insert.method, "POST");
    EXPECT_EQ(insert.url.toString(), "https://backend.example.test/rest/v1/incoming_orders");
    EXPECT_EQ(insert.headers.value("Content-Type"), "application/json");
    EXPECT_EQ(insert.headers.value("Prefer"), "return=minimal");
    EXPECT_EQ(insert.transferTimeout, 60'000);
    for (const auto &sent : { upload, insert }) {
        EXPECT_EQ(sent.headers.value("apikey"), "sb_publishable_testkey");
        // Both carry the publishable key as apikey and the user's access token as the bearer.
        EXPECT_EQ(sent.headers.value("Authorization"), "Bearer access-AAA");
    }
    const Json row = jsonkit::parseJson(insert.body);
    // Nine keys: the eight row keys and pdf_path.
    EXPECT_EQ(row.size(), 9u);
    EXPECT_EQ(row["pdf_path"], ("incoming-orders/" + key).toStdString());
    EXPECT_EQ(row["items"].size(), 3u);
    EXPECT_EQ(row["totals"].size(), 6u);
    EXPECT_EQ(row["status"], "pending");
    m_studio.expectTemporaryFilesGone();
}

TEST_F(OrderHandoffRequests, Answers)
{
    // 150 ASCII letters and 350 two-byte characters. The expected message keeps the first 200
    // characters (150 plus 50), so the body is cut by characters, not bytes.
    const QString longBody = QString(150, QLatin1Char('a')) + QString(350, QChar(0x00E9));
    struct Case
    {
        const char *name;
        Studio::Pdf pdf;
        FakeNetwork::Answer storage;
        std::vector<FakeNetwork::Answer> table;
        QString message;
        // Whether the last insert's body has pdf_path.
        bool pdfPath;
        QString logLine; // empty: none
    };
    // A refused upload still sends the row without pdf_path and logs once. An answer that is not
    // HTTP lets both steps pass. A failed PDF skips the upload, so its 500 is never used. An
    // expired-token 401 renews the session and sends the insert once more. A second 401 ends with
    // that answer's body in the message.
    const std::vector<Case> cases {
        { "storage 403, table 201", Studio::Pdf::bytes, FakeNetwork::Answer::json(403, R"({"error":"Unauthorized"})"),
            { FakeNetwork::Answer::json(201, {}) }, OrderHandoff::sentText, false,
            QStringLiteral("Kestova: CRM PDF upload failed (continuing without it): HTTP 403: {\"error\":\"Unauthorized\"}") },
        { "table 400 with a long body", Studio::Pdf::bytes, FakeNetwork::Answer::json(200, {}),
            { FakeNetwork::Answer::json(400, longBody.toUtf8()) },
            QStringLiteral("Couldn't send to CRM: HTTP 400: ") + longBody.left(200), true, {} },
        { "an answer that is not HTTP passes", Studio::Pdf::bytes, FakeNetwork::Answer::notHttp(),
            { FakeNetwork::Answer::notHttp() }, OrderHandoff::sentText, true, {} },
        { "no PDF: no upload, no log", Studio::Pdf::fails, FakeNetwork::Answer::json(500, {}),
            { FakeNetwork::Answer::json(201, {}) }, OrderHandoff::sentText, false, {} },
        { "expired token: renewed once, sent once more", Studio::Pdf::fails, FakeNetwork::Answer::json(200, {}),
            { FakeNetwork::Answer::json(401, R"({"code":"PGRST303"})"), FakeNetwork::Answer::json(201, {}) },
            OrderHandoff::sentText, false, {} },
        { "still refused after renewing", Studio::Pdf::fails, FakeNetwork::Answer::json(200, {}),
            { FakeNetwork::Answer::json(401, "expired"), FakeNetwork::Answer::json(401, "still expired") },
            QStringLiteral("Couldn't send to CRM: HTTP 401: still expired"), false, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_studio.pdf = c.pdf;
        storageAnswer = c.storage;
        tableAnswers.assign(c.table.begin(), c.table.end());
        m_studio.pdfPaths.clear();
        // Inserts build up across cases on one fixture, so each case counts from here.
        const qsizetype before = inserts().size();
        const LogCapture log;

        EXPECT_EQ(m_studio.send(), c.message);
        // One insert for each scripted table answer, so a renewal adds exactly one retry.
        ASSERT_EQ(inserts().size(), before + qsizetype(c.table.size()));
        const Json row = jsonkit::parseJson(inserts().back().body);
        EXPECT_EQ(row.contains("pdf_path"), c.pdfPath);
        const QStringList lines = log.lines().filter(QStringLiteral("Kestova:"));
        if (c.logLine.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
        } else {
            ASSERT_EQ(lines.size(), 1);
            EXPECT_EQ(lines[0], c.logLine);
        }
        m_studio.expectTemporaryFilesGone();
    }
}

TEST_F(OrderHandoffRequests, ARowJsonCannotCarryIsNeverSent)
{
    m_studio.pdf = Studio::Pdf::fails;
    // setCart takes the lines as they are; the store's own edits never make such a price.
    m_studio.store->setCart({ line(QStringLiteral("Print"), std::numeric_limits<double>::quiet_NaN(), 1) });
    // A NaN price stops the send before any insert, with the not-finite text. The PDF step still
    // ran, so its folder must be gone.
    EXPECT_EQ(m_studio.send(), OrderHandoff::failedText + OrderHandoff::notFiniteText);
    EXPECT_TRUE(inserts().isEmpty());
    m_studio.expectTemporaryFilesGone();
}

// send returns while the PDF is still being written on a worker; until it
// has answered the hand-off counts as sending and nothing is sent. What goes
// up is the order as it was when send was pressed, however the cart has
// changed meanwhile.
TEST_F(OrderHandoffRequests, TheOrderGoesAsItWasPressedWhileItsPdfIsWrittenOffTheMainThread)
{
    m_studio.pdf = Studio::Pdf::real;
    // The XML is taken before send, as the expected content of the row.
    const QString pressedXml = orderxml::exportOrderXML(orderxml::orderXmlInput(*m_studio.store, m_studio.now));
    TestGate gate;
    m_studio.holdPdf = gate.waiter();
    QSignalSpy finished(&m_studio.handoff, &OrderHandoff::finished);

    ASSERT_TRUE(m_studio.handoff.send(m_studio.now));
    ASSERT_TRUE(gate.reached(1));
    // The PDF step runs off the main thread.
    EXPECT_NE(m_studio.pdfThread.load(), QThread::currentThread());
    // Running queued events shows that nothing goes out while the PDF is held.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_studio.handoff.sending());
    EXPECT_FALSE(m_studio.handoff.send(m_studio.now));
    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_TRUE(inserts().isEmpty());
    EXPECT_TRUE(finished.isEmpty());

    // The order is changed while the PDF is held; none of this may reach the row or the PDF.
    m_studio.store->setCustomerName(QStringLiteral("Ben Jones"));
    m_studio.store->setCart({ line(QStringLiteral("Mug"), 9, 1) });
    m_studio.store->setOrderNotes(QStringLiteral("Post it"));
    gate.open();

    ASSERT_TRUE(finished.wait(60'000));
    EXPECT_EQ(finished[0][0].toString(), OrderHandoff::sentText);
    EXPECT_FALSE(m_studio.handoff.sending());
    EXPECT_FALSE(gate.watchdogOpened());

    // The PDF was drawn from the pressed order and goes up as written.
    ASSERT_FALSE(m_studio.pdfPages.empty());
    EXPECT_EQ(m_studio.pdfPages.front().customerName, "Anna Smith");
    EXPECT_EQ(m_studio.pdfPages.back().notes, "Collect Friday");
    // Rows are counted over all pages, however the three lines were split across them.
    size_t pdfLines = 0;
    for (const InvoicePage &page : m_studio.pdfPages)
        pdfLines += page.rows.size();
    EXPECT_EQ(pdfLines, 3u);
    EXPECT_EQ(m_studio.pdfMoments, QStringList { Studio::momentText(m_studio.now, 3) });
    ASSERT_EQ(uploads().size(), 1);
    EXPECT_TRUE(m_studio.writtenPdf.startsWith("%PDF-"));
    EXPECT_EQ(uploads()[0].body, m_studio.writtenPdf);

    // So is the row, its XML included.
    ASSERT_EQ(inserts().size(), 1);
    const Json row = jsonkit::parseJson(inserts()[0].body);
    EXPECT_EQ(row["customer_name"], "Anna Smith");
    EXPECT_EQ(row["notes"], "Collect Friday");
    EXPECT_EQ(row["items"].size(), 3u);
    EXPECT_EQ(row["lightblue_xml"], pressedXml.toStdString());
    EXPECT_TRUE(row.contains("pdf_path"));
    m_studio.expectTemporaryFilesGone();
}

// A hand-off that goes while its PDF is being written hears nothing more:
// it waits its bounded while, leaves the write behind and removes its
// temporary folder, which the write left behind does not bring back.
TEST_F(OrderHandoffRequests, AHandoffGoneWhileItsPdfIsWrittenHearsNothingAndLeavesNoFolder)
{
    TestGate gate;
    // Set by the write before it waits at the gate, read once it has reached it.
    auto writtenTo = std::make_shared<QString>();
    auto writeEnded = std::make_shared<std::atomic<bool>>(false);
    const OrderExportController::Writers standard = OrderExportController::Writers::standard();
    auto handoff = std::make_unique<OrderHandoff>(*m_studio.store, m_client, m_studio.auth(),
        OrderExportController::Writers {
            [standard, writtenTo, writeEnded, wait = gate.waiter()](const std::vector<InvoicePage> &pages, const QString &path) {
                *writtenTo = path;
                wait();
                const bool written = standard.pdf(pages, path);
                *writeEnded = true;
                return written;
            },
            standard.lightBlue });
    QSignalSpy finished(handoff.get(), &OrderHandoff::finished);
    const qsizetype sentBefore = m_network.sent().size();

    ASSERT_TRUE(handoff->send(m_studio.now));
    ASSERT_TRUE(gate.reached(1));
    // The hand-off's temporary folder, taken from the path the held write was given.
    const QString folder = QFileInfo(*writtenTo).path();
    ASSERT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    // Destroying the hand-off removes the folder at once, though its write is still held.
    handoff.reset();
    EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();

    gate.open();
    QTRY_VERIFY(writeEnded->load());
    // Waits until every detached worker has ended before checking that no signal and no request
    // followed.
    QTRY_VERIFY(DetachableWorkers::runningThreads() == 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(m_network.sent().size(), sentBefore);
    EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
    EXPECT_FALSE(gate.watchdogOpened());
}

TEST(OrderHandoffLeftovers, OnlyOurOwnQuietTemporaryOrderFoldersGo)
{
    QTemporaryDir tmp;
    const QDateTime now(QDate(2026, 3, 7), QTime(12, 0));
    // Only the first entry is removed. The second is too recent, and the others differ from it by
    // a longer suffix, a dash in it, being a file, or an uppercase first letter.
    const std::vector<Leftover> entries {
        { QStringLiteral("kestova-order-Ab12Cd"), Leftover::folder, 90, true },
        { QStringLiteral("kestova-order-Zz99aa"), Leftover::folder, 3, false }, // another copy of the program is sending
        { QStringLiteral("kestova-order-Ab12Cd7"), Leftover::folder, 90, false },
        { QStringLiteral("kestova-order-Ab-2Cd"), Leftover::folder, 90, false },
        { QStringLiteral("kestova-order-Qq12Cd"), Leftover::file, 90, false },
        { QStringLiteral("Kestova-order-Ab12Cd"), Leftover::folder, 90, false },
    };
    ASSERT_TRUE(plantLeftovers(tmp.path(), entries, now));
    EXPECT_EQ(OrderHandoff::removeLeftovers(tmp.path(), now), 1);
    expectSweptAsTabled(tmp.path(), entries);
}

// ---- a scripted server on 127.0.0.1 ------------------------------------------

namespace {

// Answers the account's requests as the fake account server does, and the
// order's requests (the PDF upload and the row) as scripted: refused as too
// large, or never (held until the server goes; the client gives up first).
class ScriptedBackend
{
public:
    // tooLarge answers order requests with 413; silent holds them until the server is destroyed.
    enum class Order { tooLarge, silent };

    explicit ScriptedBackend(Order order)
        : m_order(order)
    {
        // One handler for GET and POST, on every path.
        const auto handler = [this](const httplib::Request &req, httplib::Response &res) { answer(req, res); };
        m_server.Get(".*", handler);
        m_server.Post(".*", handler);
        // Binds to a free loopback port; the test checks port() > 0 before using it.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // The server listens on its own thread, so the test's event loop stays free for the
        // client.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    // Held handlers are released before stopping, so joining the thread does not wait out their
    // 60-second hold.
    ~ScriptedBackend()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_release.notify_all();
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    void answer(const httplib::Request &req, httplib::Response &res)
    {
        // Order requests are any path under /storage/ plus the orders table; everything else is
        // account traffic.
        const bool order = req.path.rfind("/storage/", 0) == 0 || req.path == "/rest/v1/incoming_orders";
        if (!order) {
            // Account requests are rebuilt as FakeNetwork::Sent, query included, so the fake
            // account server answers them as it does on the scripted network.
            FakeNetwork::Sent sent;
            sent.method = QByteArray::fromStdString(req.method);
            QUrl url(origin() + QString::fromStdString(req.path));
            QUrlQuery query;
            for (const auto &[name, value] : req.params)
                query.addQueryItem(QString::fromStdString(name), QString::fromStdString(value));
            url.setQuery(query);
            sent.url = url;
            sent.body = QByteArray::fromStdString(req.body);
            // The server can run handlers on several threads, so access to the fake account server
            // goes through the mutex.
            const std::lock_guard lock(m_mutex);
            const FakeNetwork::Answer a = m_account.answer(sent);
            res.status = a.status;
            res.set_content(a.body.toStdString(), "application/json");
            return;
        }
        if (m_order == Order::tooLarge) {
            res.status = 413;
            res.set_content(R"({"statusCode":"413","error":"Payload too large"})", "application/json");
            return;
        }
        std::unique_lock lock(m_mutex);
        // Held until the destructor releases it, or for at most 60 seconds, so a lost release
        // cannot hang the run.
        m_release.wait_for(lock, std::chrono::seconds(60), [this] { return m_released; });
    }

    const Order m_order;
    FakeAccountServer m_account;
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_release;
    bool m_released = false;
};

} // namespace

TEST(OrderHandoffScripted, ATooLargeOrderAndNoAnswerSayWhatHappened)
{
    struct Case
    {
        const char *name;
        ScriptedBackend::Order order;
        QString message;
    };
    const std::vector<Case> cases {
        { "refused as too large", ScriptedBackend::Order::tooLarge, OrderHandoff::failedText + OrderHandoff::tooLargeText },
        { "no answer within the time-out", ScriptedBackend::Order::silent,
            OrderHandoff::failedText + OrderHandoff::noAnswerText },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBackend server(c.order);
        ASSERT_GT(server.port(), 0);
        BackendClient client(BackendConfig::fromValues(server.origin(), QStringLiteral("sb_publishable_testkey")));
        Studio studio(client);
        studio.fillCart();
        ASSERT_TRUE(studio.signIn(QStringLiteral("studio@x.test")));
        // A short request time-out makes the client give up on the silent server long before the
        // server lets go.
        studio.handoff.setRequestTimeout(300);
        EXPECT_EQ(studio.send(), c.message);
        studio.expectTemporaryFilesGone();
    }
}
