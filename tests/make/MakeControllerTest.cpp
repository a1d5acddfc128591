/*
 * Drives the order-making controller against a real content store in a temporary folder, with fake
 * dialogs, a fixed clock and a reveal hook that records each folder and answers yes. Tests set up
 * images, decisions and a cart and edit settings through the controller. They then start a run and
 * wait for runFinished before checking the files written, the result message, the reveal and the
 * Folio the store points at. Some tests build their own environment to leave the order PDF writer
 * unset, hold its answer or block the copies. These check how a run waits and what happens when
 * the controller is destroyed mid-run.
 */
#include "make/MakeController.h"

#include "MakeFixtures.h"

#include "make/SubfolderKeys.h"
#include "order/OrderTexts.h"
#include "order/PdfTools.h"
#include "store/StoreFixture.h"
#include "support/FakeDialogs.h"
#include "support/ReadsLeftBehind.h"
#include "support/TestGate.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThreadPool>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace maketest;

namespace {

class MakeControllerTest : public ::testing::Test
{
protected:
    // The fixture's events are cleared after the store is made, so tests see only the saves they
    // cause.
    MakeControllerTest()
    {
        m_fixture.setAllMigrationFlags();
        m_store = m_fixture.makeObservedStore();
        m_fixture.events.clear();
        MakeEnvironment environment = MakeEnvironment::standard(*m_store);
        // Records each revealed folder and reports success at once, so a run never waits on it.
        environment.reveal = [this](const QString &folder, const RevealAnswer &answer) {
            m_revealed.append(folder);
            answer(true);
        };
        environment.now = [this] { return m_fixture.clock; };
        m_controller = std::make_unique<MakeController>(*m_store, m_dialogs, environment);
    }

    QString source() const { return m_fixture.tmp.path() + QStringLiteral("/shoot"); }
    QString orders() const { return m_fixture.tmp.path() + QStringLiteral("/orders"); }

    // The session's images, each with its original in the shoot folder, and
    // a cart whose lines name the first `ordered` of them.
    void setUpSession(const QStringList &names, int ordered, int cartLines = 1)
    {
        // Every image is marked yes, and its original is written with its own name as content.
        std::vector<ImageItem> items;
        for (const QString &name : names) {
            writeFile(source() + u'/' + name, name.toUtf8());
            items.push_back(image(name, Decision::yes, false, {}, source()));
        }
        m_store->setItems(items);
        // Only the first cart line holds image IDs; any further lines stay empty but still get a
        // title.
        std::vector<CartItem> cart(static_cast<size_t>(cartLines));
        for (int i = 0; i < ordered; ++i)
            cart[0].imageIDs.push_back(items[size_t(i)].id);
        for (CartItem &line : cart)
            line.title = QStringLiteral("Framed print");
        m_store->setCart(cart);
        // The tests expect this customer name to give the order folder name Jane Smith Order.
        m_store->setCustomerName(QStringLiteral("Jane Smith"));
    }

    // No copies: the order PDF and the Folio, in the orders folder.
    void makeOnlyTheExtrasInOrders()
    {
        m_controller->editSettings([this](AppSettings &settings) {
            settings.makeCopyOrdered = false;
            settings.makeIncludeOrderPDF = true;
            settings.makeIncludeFolio = true;
            settings.makeDestSameAsSource = false;
            settings.makeDestinationPath = orders();
        });
    }

    void runAndWait()
    {
        QSignalSpy finished(m_controller.get(), &MakeController::runFinished);
        m_controller->runMake();
        // runMake returns before the copies end, so the controller must already be running and
        // refuse another make.
        ASSERT_TRUE(m_controller->running());
        EXPECT_FALSE(m_controller->canMake());
        // Fails the test if runFinished doesn't come within 10 seconds.
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_FALSE(m_controller->running());
    }

    StoreFixture m_fixture;
    std::unique_ptr<ContentStore> m_store;
    FakeDialogs m_dialogs;
    QStringList m_revealed;
    // Declared last, so it is destroyed first, before the store and dialogs it was given.
    std::unique_ptr<MakeController> m_controller;
};

TEST_F(MakeControllerTest, ChangingAnOptionSavesTheStudioSettings)
{
    // Setting the same subfolder twice must save once; the single saved event shows that an
    // unchanged value writes nothing.
    m_controller->setSubfolder(subfolderkeys::maybe, true);
    m_store->waitForSaves();
    m_controller->setSubfolder(subfolderkeys::maybe, true);
    m_store->waitForSaves();
    EXPECT_EQ(m_store->settings().makeSubfolders, std::vector<QString> { subfolderkeys::maybe });
    EXPECT_EQ(m_fixture.events, QStringList { QStringLiteral("saved") });
    // The studio settings go to the globals file, where the key is stored quoted.
    EXPECT_TRUE(StoreFixture::readBytes(m_fixture.paths.globalsFile()).contains("\"maybe\""));
    m_controller->editSettings([](AppSettings &settings) { settings.makeLabel = QStringLiteral("Proofs"); });
    m_store->waitForSaves();
    EXPECT_TRUE(StoreFixture::readBytes(m_fixture.paths.globalsFile()).contains("Proofs"));
    // Turning it off shows in the settings at once, without waiting for a save.
    m_controller->setSubfolder(subfolderkeys::maybe, false);
    EXPECT_TRUE(m_store->settings().makeSubfolders.empty());
}

TEST_F(MakeControllerTest, LocatingTheOriginals)
{
    setUpSession({ QStringLiteral("1.jpg"), QStringLiteral("2.jpg"), QStringLiteral("3.jpg"), QStringLiteral("4.jpg"),
                     QStringLiteral("5.jpg") },
        5);
    // At first only three of the five originals are in the other folder.
    const QString moved = m_fixture.tmp.path() + QStringLiteral("/moved");
    for (const char *name : { "1.jpg", "2.jpg", "3.jpg" })
        writeFile(moved + u'/' + QLatin1String(name));

    m_controller->locateOriginals(); // cancelled
    // With no answer queued the fake dialog cancels, yet it must have asked for a folder only, and
    // nothing is reported.
    ASSERT_EQ(m_dialogs.openRequests.size(), 1u);
    EXPECT_EQ(m_dialogs.openRequests[0].message, QStringLiteral("Choose the folder containing this order's original images"));
    EXPECT_TRUE(m_dialogs.openRequests[0].chooseFolders);
    EXPECT_FALSE(m_dialogs.openRequests[0].chooseFiles);
    EXPECT_FALSE(m_controller->resultMessage());

    m_dialogs.openAnswers.push_back({ moved });
    m_controller->locateOriginals();
    // A folder holding 3 of the 5 ordered originals is refused with a message giving both counts,
    // and the source stays where it was.
    EXPECT_EQ(m_controller->resultMessage(), maketexts::locateRejection(3, 5));
    EXPECT_EQ(m_controller->locatedSource(), std::nullopt);
    EXPECT_EQ(m_controller->sourceFolder(), source());

    for (const char *name : { "4.jpg", "5.jpg" })
        writeFile(moved + u'/' + QLatin1String(name));
    m_dialogs.openAnswers.push_back({ moved });
    // Once all five are there, the folder is taken and the check counts 5 of 5.
    m_controller->locateOriginals();
    EXPECT_EQ(m_controller->sourceFolder(), moved);
    EXPECT_EQ(m_controller->sourceCheck(), (makeplan::SourceCheck { 5, 5 }));
}

TEST_F(MakeControllerTest, AnEmptyCartAcceptsAnyFolder)
{
    m_dialogs.openAnswers.push_back({ m_fixture.tmp.path() });
    // With nothing ordered, any folder is taken and 0 of 0 are found, yet the source still isn't
    // counted as verified.
    m_controller->locateOriginals();
    EXPECT_EQ(m_controller->locatedSource(), m_fixture.tmp.path());
    EXPECT_EQ(m_controller->sourceCheck(), (makeplan::SourceCheck { 0, 0 }));
    EXPECT_FALSE(m_controller->sourceVerified());
}

TEST_F(MakeControllerTest, ChoosingADestination)
{
    m_dialogs.openAnswers.push_back({ orders() });
    m_controller->chooseDestination();
    EXPECT_EQ(m_dialogs.openRequests.back().message, QStringLiteral("Choose where to create the order folder"));
    // Choosing a destination stores the path but leaves the same-as-source option on, so there is
    // no order folder path while the session has no source. With the option off, the folder is the
    // destination plus Order, the name given when there is no customer.
    EXPECT_EQ(m_store->settings().makeDestinationPath, orders());
    EXPECT_TRUE(m_store->settings().makeDestSameAsSource);
    EXPECT_EQ(m_controller->orderFolderPath(), std::nullopt); // inside the (missing) source folder
    m_controller->editSettings([](AppSettings &settings) { settings.makeDestSameAsSource = false; });
    EXPECT_EQ(m_controller->orderFolderPath(), orders() + QStringLiteral("/Order"));
}

TEST_F(MakeControllerTest, ARunCopiesWritesTheExtrasReportsAndReveals)
{
    // Three cart lines with two ordered images; c is then marked no, so only a and b go into the
    // Yes subfolder.
    setUpSession({ QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg") }, 2, 3);
    std::vector<ImageItem> items = m_store->items();
    items[2].decision = Decision::no;
    m_store->setItems(items);
    m_controller->editSettings([](AppSettings &settings) {
        settings.makeSubfolders = { subfolderkeys::yes };
        settings.makeIncludeOrderPDF = true;
        settings.makeIncludeFolio = true;
    });
    // If making is refused, the blocking message is printed with the failure.
    ASSERT_TRUE(m_controller->canMake()) << m_controller->blockingMessage().toStdString();

    runAndWait();
    const QString folder = source() + QStringLiteral("/Jane Smith Order");
    EXPECT_EQ(filesUnder(folder),
        (QStringList { QStringLiteral("Jane Smith Order.pdf"), QStringLiteral("Jane Smith Order.qfo"),
            QStringLiteral("Yes/a.jpg"), QStringLiteral("Yes/b.jpg"), QStringLiteral("a.jpg"), QStringLiteral("b.jpg") }));
    // The 4 counts the two ordered copies and the two Yes copies, not the PDF and Folio, which are
    // listed separately.
    EXPECT_EQ(m_controller->resultMessage(),
        QStringLiteral("Copied 4 files to:\n") + folder + QStringLiteral("\n\nAlso saved: order PDF, Folio"));
    EXPECT_EQ(m_revealed, QStringList { folder });
    // The copy in the order folder is the Folio from now on.
    EXPECT_EQ(m_store->currentFolioURL(), QUrl::fromLocalFile(folder + QStringLiteral("/Jane Smith Order.qfo")));
    EXPECT_FALSE(m_store->folioDirty());
    // The PDF text is checked only where the PDF tools are available on the machine.
    if (pdftools::available()) {
        const QString text = pdftools::pageText(folder + QStringLiteral("/Jane Smith Order.pdf"), 1);
        EXPECT_TRUE(text.contains(ordertexts::orderNumber(m_fixture.clock, 3))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("2026-01-02-003")));
    }
}

TEST_F(MakeControllerTest, ASecondRunMergesIntoTheSameFolder)
{
    setUpSession({ QStringLiteral("a.jpg"), QStringLiteral("b.jpg") }, 2);
    runAndWait();
    const QString folder = source() + QStringLiteral("/Jane Smith Order");
    // A file of the user's own in the order folder and a changed original show how a second run
    // merges.
    writeFile(folder + QStringLiteral("/notes.txt"), "mine");
    writeFile(source() + QStringLiteral("/a.jpg"), "retouched");
    runAndWait();
    // The changed original replaces the earlier copy while the unrelated file is left alone; the
    // count covers this run's two copies only.
    EXPECT_EQ(readFile(folder + QStringLiteral("/a.jpg")), QByteArray("retouched"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/notes.txt")), QByteArray("mine"));
    EXPECT_EQ(m_controller->resultMessage(), QStringLiteral("Copied 2 files to:\n") + folder);
}

TEST_F(MakeControllerTest, FilesAbsentFromTheSourceAreCounted)
{
    // Only a is ordered; b and c are marked no and their files deleted, so copying into the No
    // subfolder finds neither.
    setUpSession({ QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg") }, 1);
    std::vector<ImageItem> items = m_store->items();
    items[1].decision = Decision::no;
    items[2].decision = Decision::no;
    m_store->setItems(items);
    QFile::remove(source() + QStringLiteral("/b.jpg"));
    QFile::remove(source() + QStringLiteral("/c.jpg"));
    m_controller->setSubfolder(subfolderkeys::no, true);
    runAndWait();
    // The one copy is reported, and the two missing files are counted after it.
    EXPECT_EQ(m_controller->resultMessage(),
        QStringLiteral("Copied 1 file to:\n") + source()
            + QStringLiteral("/Jane Smith Order\n\n2 file(s) were not found in "
                             "the source folder."));
    // With every original gone there is no source folder to make the order folder in.
    QFile::remove(source() + QStringLiteral("/a.jpg"));
    // With no original left the source can't be found, and since the order folder goes inside the
    // source, making stays blocked until a destination is chosen.
    EXPECT_FALSE(m_controller->canMake());
    EXPECT_EQ(m_controller->blockingMessage(), QStringLiteral("Choose a destination folder."));
}

TEST_F(MakeControllerTest, OnlyTheExtrasNeedNoSourceFolder)
{
    // With one empty cart line and no copies, the run needs only the destination, not a source
    // folder.
    m_store->setCart({ CartItem {} });
    m_controller->editSettings([this](AppSettings &settings) {
        settings.makeCopyOrdered = false;
        settings.makeIncludeOrderPDF = true;
        settings.makeDestSameAsSource = false;
        settings.makeDestinationPath = orders();
    });
    EXPECT_EQ(m_controller->sourceFolder(), std::nullopt);
    ASSERT_TRUE(m_controller->canMake());
    runAndWait();
    // Only the PDF is written, under the Order folder, and the count is 0.
    EXPECT_EQ(filesUnder(orders()), QStringList { QStringLiteral("Order/Order.pdf") });
    EXPECT_EQ(m_controller->resultMessage(),
        QStringLiteral("Copied 0 files to:\n") + orders() + QStringLiteral("/Order\n\nAlso saved: order PDF"));
}

TEST_F(MakeControllerTest, AnUnwiredOrFailingExtraIsReported)
{
    // A default environment leaves the order PDF writer unset, which the run reports as a PDF that
    // could not be saved.
    MakeEnvironment environment; // no order PDF writer
    environment.now = [this] { return m_fixture.clock; };
    m_controller = std::make_unique<MakeController>(*m_store, m_dialogs, environment);
    m_store->setCart({ CartItem {} });
    // The Folio cannot be written where a folder of its name stands.
    QDir().mkpath(orders() + QStringLiteral("/Order/Order.qfo/inside"));
    makeOnlyTheExtrasInOrders();
    runAndWait();
    EXPECT_EQ(m_controller->resultMessage(),
        QStringLiteral("Copied 0 files to:\n") + orders()
            + QStringLiteral("/Order\n\nThe order PDF could not be saved."
                             "\n\nThe Folio could not be saved."));
    // A Folio that failed to save leaves the store with no current Folio URL.
    EXPECT_TRUE(m_store->currentFolioURL().isEmpty());
}

// The order PDF is written away from the main thread: the run goes on until
// its answer comes, then writes the Folio and reports; an answer that comes
// after the section has gone is dropped.
TEST_F(MakeControllerTest, TheRunWaitsForItsOrderPDFWrittenInTheBackground)
{
    std::vector<std::pair<QString, MakeEnvironment::PdfAnswer>> asked;
    MakeEnvironment environment;
    // Keeps each requested path and its answer callback without answering, so the test decides
    // when the PDF is done.
    environment.writeOrderPDF = [&asked](const QString &path, const QDateTime &, MakeEnvironment::PdfAnswer answer) {
        asked.emplace_back(path, std::move(answer));
    };
    environment.now = [this] { return m_fixture.clock; };
    environment.reveal = [this](const QString &folder, const RevealAnswer &answer) {
        m_revealed.append(folder);
        answer(true);
    };
    m_controller = std::make_unique<MakeController>(*m_store, m_dialogs, environment);
    m_store->setCart({ CartItem {} });
    makeOnlyTheExtrasInOrders();
    QSignalSpy finished(m_controller.get(), &MakeController::runFinished);
    m_controller->runMake();
    QTRY_COMPARE(asked.size(), size_t(1));
    EXPECT_EQ(asked[0].first, orders() + QStringLiteral("/Order/Order.pdf"));
    // Events are let through, yet the run is still waiting: nothing has finished, and there is no
    // Folio and no reveal yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_controller->running());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(QFile::exists(orders() + QStringLiteral("/Order/Order.qfo")));
    EXPECT_TRUE(m_revealed.isEmpty());

    // A failed PDF still lets the run go on: the Folio is written after it, and the message lists
    // the saved Folio before the PDF failure.
    asked[0].second(Failure { QStringLiteral("disk full") });
    QTRY_COMPARE(finished.count(), 1);
    EXPECT_FALSE(m_controller->running());
    EXPECT_TRUE(QFile::exists(orders() + QStringLiteral("/Order/Order.qfo")));
    EXPECT_EQ(m_controller->resultMessage(),
        QStringLiteral("Copied 0 files to:\n") + orders()
            + QStringLiteral("/Order\n\nAlso saved: Folio\n\nThe order PDF could not be saved."));
    EXPECT_EQ(m_revealed, QStringList { orders() + QStringLiteral("/Order") });

    // A second run asks for a PDF, then the controller is destroyed before the answer comes;
    // answering afterwards must emit nothing new and reveal nothing.
    m_controller->runMake();
    QTRY_COMPARE(asked.size(), size_t(2));
    m_controller.reset();
    asked[1].second({});
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(m_revealed.size(), 1);
}

TEST_F(MakeControllerTest, AFolderThatCannotBeMadeIsReportedAndNotRevealed)
{
    setUpSession({ QStringLiteral("a.jpg") }, 1);
    // A file stands where the orders folder should be, so the order folder can't be made.
    writeFile(orders(), "a file, not a folder");
    m_controller->editSettings([this](AppSettings &settings) {
        settings.makeDestSameAsSource = false;
        settings.makeDestinationPath = orders();
        settings.makeIncludeFolio = true;
    });
    runAndWait();
    // The failure message starts with Couldn't complete, and with no folder there is no reveal and
    // no Folio.
    ASSERT_TRUE(m_controller->resultMessage());
    EXPECT_TRUE(m_controller->resultMessage()->startsWith(QStringLiteral("Couldn't complete: ")));
    EXPECT_TRUE(m_revealed.isEmpty());
    EXPECT_TRUE(m_store->currentFolioURL().isEmpty());
}

TEST_F(MakeControllerTest, ProgressFollowsTheCopies)
{
    setUpSession({ QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg") }, 3);
    QSignalSpy finished(m_controller.get(), &MakeController::runFinished);
    m_controller->runMake();
    // The total is known as soon as runMake returns, before any copy finishes; three ordered
    // images give 3.
    EXPECT_EQ(m_controller->progressTotal(), 3);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(m_controller->progressDone(), 3);
}

// A section that goes while its copies are held by a share that stopped
// answering goes all the same, leaving them to end on a thread of their own,
// never on Qt's global pool, which the program's end would wait for without
// limit; what they report once it has gone reaches nothing.
TEST_F(MakeControllerTest, AControllerThatGoesLeavesItsStuckCopiesBehind)
{
    setUpSession({ QStringLiteral("a.jpg"), QStringLiteral("b.jpg") }, 2);
    TestGate gate;
    ReadsLeftBehind leftBehind(gate);
    MakeEnvironment environment;
    environment.now = [this] { return m_fixture.clock; };
    environment.reveal = [this](const QString &folder, const RevealAnswer &answer) {
        m_revealed.append(folder);
        answer(true);
    };
    // Each copy run first waits at the gate, then copies as usual.
    environment.runCopies = [wait = gate.waiter()](const std::vector<ImageItem> &items, const QSet<QUuid> &orderedIDs,
                                const std::vector<TagDef> &tags, const QString &source, const QString &destination,
                                const makerunner::Options &options, const makerunner::Progress &progress) {
        wait();
        return makerunner::run(items, orderedIDs, tags, source, destination, options, progress);
    };
    m_controller = std::make_unique<MakeController>(*m_store, m_dialogs, environment);
    m_controller->editSettings([](AppSettings &settings) { settings.makeIncludeFolio = true; });
    // The folder path is read now, while the controller still exists, so the files can be checked
    // after it is gone.
    const std::optional<QString> folder = m_controller->orderFolderPath();
    ASSERT_TRUE(folder);
    m_controller->runMake();
    // One copy run has reached the gate and is held there.
    ASSERT_TRUE(gate.reached(1));

    // Destroying the controller returns while the copies are still held, without the watchdog
    // opening the gate, and leaves Qt's global pool with no active threads.
    m_controller.reset();
    EXPECT_TRUE(gate.reached(1));
    EXPECT_FALSE(gate.watchdogOpened());
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);

    // The copies end by themselves, reporting progress and their outcome.
    ASSERT_TRUE(leftBehind.end());
    EXPECT_EQ(filesUnder(*folder), (QStringList { QStringLiteral("a.jpg"), QStringLiteral("b.jpg") }));
    // Both originals are copied, but processing events afterwards reveals nothing and sets no
    // Folio, because no controller is left to take the outcome.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_revealed.isEmpty());
    EXPECT_TRUE(m_store->currentFolioURL().isEmpty());
}

} // namespace
