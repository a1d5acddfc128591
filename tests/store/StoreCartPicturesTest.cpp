// A cart line's picture is drawn and written on a thread of the store: the
// line is in the cart at once, and takes its picture's file once it is in
// place; a picture that fails or lands too late leaves no trace.
#include "StoreFixture.h"

#include "platform/DetachableWorkers.h"
#include "support/LogCapture.h"
#include "support/QtTryAsserts.h"
#include "support/ReadsLeftBehind.h"
#include "support/TestGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace {

// The size of a picture the program writes for a 20 × 16 print.
const QSize writtenSize(1576, 1272);

QImage picture(QSize size = writtenSize)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// A store whose cart pictures are written by its own writer, which notes
// what reads the small copies. The pictures a test draws wait at the gate,
// and note the thread they are drawn on.
struct HeldPictureStore
{
    StoreFixture f;
    TestGate gate;
    std::shared_ptr<std::atomic<QThread *>> drawThread = std::make_shared<std::atomic<QThread *>>(nullptr);
    std::shared_ptr<std::atomic<int>> reads = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<ContentStore> store;
    // Last: the test's end opens the gate and waits for the pictures left behind.
    ReadsLeftBehind leftBehind { gate };

    explicit HeldPictureStore(std::chrono::milliseconds waitLimit = std::chrono::seconds(10))
    {
        StoreEnvironment environment = f.environment();
        environment.cartPicturesWaitLimit = waitLimit;
        environment.readCartPicture = [reads = reads](const QString &, QSize) {
            ++*reads;
            return QImage();
        };
        store = std::make_unique<ContentStore>(environment);
    }

    // A drawing held at the gate: the picture, or a failure.
    ContentStore::CartPictureDrawing heldDrawing(bool drawn) const
    {
        return [wait = gate.waiter(), thread = drawThread, drawn] {
            thread->store(QThread::currentThread());
            wait();
            return drawn ? Result<QImage>(picture()) : Result<QImage>(Failure { QStringLiteral("no picture of that size") });
        };
    }

    QStringList cartFiles() const { return QDir(f.paths.cartFolder()).entryList(QDir::Files); }
};

CartItem productLine(const QString &title)
{
    CartItem line;
    line.title = title;
    line.price = 12;
    return line;
}

} // namespace

// Whatever becomes of its picture, the line is in the cart and saved at once,
// while the picture is drawn on another thread; a picture that cannot be drawn
// or written leaves the line as it is, ordered like any other, and no file.
TEST(StoreCartPictures, TheLineIsInTheCartAtOnceWhateverBecomesOfItsPicture)
{
    const struct
    {
        const char *name;
        bool drawn;
        bool written;
    } cases[] { { "written", true, true }, { "not drawn", false, false }, { "not written", true, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeldPictureStore s;
        if (c.drawn && !c.written) {
            // A file where the cart folder should be.
            ASSERT_TRUE(QDir(s.f.paths.cartFolder()).removeRecursively());
            QFile blocker(s.f.paths.cartFolder());
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        s.f.settle(*s.store);
        const CartItem line = productLine(QStringLiteral("Print"));
        s.store->addCartLine(line, s.heldDrawing(c.drawn));

        ASSERT_EQ(s.store->cart().size(), 1u);
        EXPECT_EQ(s.store->cart()[0].id, line.id);
        EXPECT_TRUE(s.store->cart()[0].thumbnailPath.isEmpty());
        EXPECT_EQ(s.store->cartPicturesPending(), 1);
        // The drawing waits at the gate, on another thread, while the main thread goes on.
        ASSERT_TRUE(s.gate.reached(1));
        EXPECT_NE(s.drawThread->load(), QThread::currentThread());
        ASSERT_TRUE(s.store->waitForSaves());
        EXPECT_EQ(s.f.disk.count(QStringLiteral("library.json")), 1) << "the line is saved before its picture";
        s.store->setCartPrice(line.id, 30);

        s.gate.open();
        QTRY_COMPARE(s.store->cartPicturesPending(), 0);
        ASSERT_EQ(s.store->cart().size(), 1u);
        EXPECT_EQ(s.store->totals().gross, 30);
        if (!c.written) {
            EXPECT_TRUE(s.store->cart()[0].thumbnailPath.isEmpty());
            EXPECT_TRUE(s.cartFiles().isEmpty());
            continue;
        }
        const QString path = s.store->cart()[0].thumbnailPath;
        const QFileInfo file(path);
        EXPECT_EQ(file.absolutePath(), QFileInfo(s.f.paths.cartFolder()).absoluteFilePath());
        EXPECT_FALSE(QUuid::fromString(file.completeBaseName()).isNull());
        EXPECT_EQ(file.completeBaseName(), file.completeBaseName().toUpper());
        EXPECT_EQ(file.suffix(), QStringLiteral("png"));
        EXPECT_EQ(QImage(path).size(), writtenSize);

        // The sheet's small copy is the one made with the picture: nothing is read.
        const QImage shown = s.store->cartPictures().picture(path);
        EXPECT_EQ(shown.size(), QSize(CartPictureLoader::smallSide, CartPictureLoader::smallSide * 1272 / 1576));
        EXPECT_EQ(*s.reads, 0);

        // Saved with its picture: a store started afresh on the folder has it.
        ASSERT_TRUE(s.store->waitForSaves());
        const auto reopened = s.f.makeStore();
        ASSERT_EQ(reopened->cart().size(), 1u);
        EXPECT_EQ(reopened->cart()[0].thumbnailPath, path);
    }
}

// A line removed, an order cleared or a session replaced while its picture is
// being written: the picture goes when it lands, and no line takes it.
TEST(StoreCartPictures, APictureThatLandsAfterItsLineHasGoneIsDeleted)
{
    const std::vector<std::pair<const char *, std::function<void(ContentStore &)>>> departures {
        { "line removed", [](ContentStore &store) { store.removeCartLine(store.cart()[0].id); } },
        { "order cleared", [](ContentStore &store) { store.clearOrder(); } },
        { "new session", [](ContentStore &store) { store.newFolio(); } },
    };
    for (const auto &[name, depart] : departures) {
        SCOPED_TRACE(name);
        HeldPictureStore s;
        s.store->addCartLine(productLine(QStringLiteral("Print")), s.heldDrawing(true));
        ASSERT_TRUE(s.gate.reached(1));
        depart(*s.store);
        EXPECT_TRUE(s.store->cart().empty());
        s.gate.open();
        QTRY_COMPARE(s.store->cartPicturesPending(), 0);
        EXPECT_TRUE(s.store->cart().empty());
        QTRY_VERIFY(s.cartFiles().isEmpty());
    }
}

// A Folio saved or backed up a moment after Add to Cart, while the line's
// picture is still being drawn: it waits for the picture and carries the line
// with it, also when the line is removed meanwhile (the Folio is the session
// as it was when asked for). A picture that cannot be drawn leaves the line
// in the Folio without one.
TEST(StoreCartPictures, AFolioMadeWhileALinesPictureIsDrawnCarriesIt)
{
    const struct
    {
        const char *name;
        bool backup;
        bool drawn;
        bool lineRemoved;
    } cases[] {
        { "Save As", false, true, false },
        { "backup", true, true, false },
        { "Save As, the line removed meanwhile", false, true, true },
        { "Save As, the picture not drawn", false, false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeldPictureStore s;
        s.f.settle(*s.store);
        CartItem line = productLine(QStringLiteral("Canvas"));
        s.store->addCartLine(line, s.heldDrawing(c.drawn));
        ASSERT_TRUE(s.gate.reached(1));

        const QString saveAs = s.f.tmp.filePath(QStringLiteral("Client.qfo"));
        const QString backups = s.f.paths.backupsFolder();
        std::optional<bool> saved;
        if (c.backup)
            s.store->writeBackup();
        else
            s.store->saveFolio(QUrl::fromLocalFile(saveAs), [&saved](bool ok) { saved = ok; });
        if (c.lineRemoved)
            s.store->removeCartLine(line.id);
        QCoreApplication::processEvents();
        EXPECT_FALSE(s.store->writesLanded());
        s.gate.open();
        if (c.backup) {
            QTRY_COMPARE(s.store->lastBackup(), s.f.clock);
        } else {
            QTRY_VERIFY(saved.has_value());
            EXPECT_TRUE(*saved);
        }
        ASSERT_TRUE(s.store->waitForFolioWrites());
        EXPECT_TRUE(s.store->writesLanded());

        const QStringList written = QDir(backups).entryList({ QStringLiteral("*.qfo") }, QDir::Files);
        const QString folio = c.backup ? (written.isEmpty() ? QString() : backups + u'/' + written[0]) : saveAs;
        const FolioData session = StoreFixture::savedFolio(folio);
        ASSERT_EQ(session.cart.size(), 1u);
        EXPECT_EQ(session.cart[0].id, line.id);
        EXPECT_EQ(session.cart[0].price, 12);
        if (!c.drawn) {
            EXPECT_TRUE(session.cart[0].thumbnailPath.isEmpty());
            EXPECT_TRUE(StoreFixture::picturesInFolio(folio).isEmpty());
            continue;
        }
        const QString picture = session.cart[0].thumbnailPath;
        ASSERT_FALSE(picture.isEmpty()) << "the Folio went without the line's picture";
        EXPECT_EQ(StoreFixture::picturesInFolio(folio), QStringList { QFileInfo(picture).fileName() });
        if (c.lineRemoved) {
            // Carried, then gone with its line.
            QTRY_VERIFY(s.cartFiles().isEmpty());
        } else {
            EXPECT_EQ(s.store->cart()[0].thumbnailPath, picture);
            EXPECT_EQ(s.cartFiles(), QStringList { QFileInfo(picture).fileName() });
        }
    }
}

// A Save As asked for while two lines' pictures are drawn, the first landing
// a moment later and the second not at all: the save is handed to its writer
// within the limit counted from its call, with the first picture and the
// second line without one, however many other pictures land meanwhile.
TEST(StoreCartPictures, AHeldSaveIsWrittenWithinTheLimitFromItsCallWhilePicturesKeepLanding)
{
    constexpr auto limit = std::chrono::milliseconds(1500);
    HeldPictureStore s(limit);
    TestGate second;
    ReadsLeftBehind secondLeftBehind { second };
    s.f.settle(*s.store);
    const CartItem first = productLine(QStringLiteral("First"));
    const CartItem late = productLine(QStringLiteral("Late"));
    // Small, so that it lands well within the limit on a busy machine.
    s.store->addCartLine(first, [wait = s.gate.waiter()] {
        wait();
        return Result<QImage>(picture(QSize(40, 32)));
    });
    s.store->addCartLine(late, [wait = second.waiter()] {
        wait();
        return Result<QImage>(picture());
    });
    ASSERT_TRUE(s.gate.reached(1));
    ASSERT_TRUE(second.reached(1));

    const QString saveAs = s.f.tmp.filePath(QStringLiteral("Client.qfo"));
    std::optional<bool> saved;
    s.store->saveFolio(QUrl::fromLocalFile(saveAs), [&saved](bool ok) { saved = ok; });
    s.gate.open();
    QTRY_COMPARE(s.store->cartPicturesPending(), 1);

    // Lines added after the save keep landing their pictures, one every
    // third of the limit, for ten times the limit unless the save is in.
    int fed = 0;
    QTimer feed;
    feed.setInterval(limit / 3);
    QObject::connect(&feed, &QTimer::timeout, [&] {
        s.store->addCartLine(productLine(QStringLiteral("Fed")), [] { return Result<QImage>(picture(QSize(40, 32))); });
        ++fed;
    });
    feed.start();
    const bool answered = QTest::qWaitFor([&] { return saved.has_value() || fed >= 30; }, 60000);
    feed.stop();
    ASSERT_TRUE(answered);
    ASSERT_TRUE(saved.has_value()) << "the save waited while pictures kept landing";
    EXPECT_TRUE(*saved);

    const FolioData session = StoreFixture::savedFolio(saveAs);
    ASSERT_GE(session.cart.size(), 2u);
    EXPECT_EQ(session.cart[0].id, first.id);
    EXPECT_FALSE(session.cart[0].thumbnailPath.isEmpty()) << "the picture in by then is carried";
    EXPECT_EQ(session.cart[1].id, late.id);
    EXPECT_TRUE(session.cart[1].thumbnailPath.isEmpty());
}

// The quit's last step with a picture still being drawn: the Save As and the
// backup asked for before it are written within its deadline, without that
// picture, and so is "library.json"; the log names the picture alone.
TEST(StoreCartPictures, TheQuitWritesTheSavesHeldForAPictureThatDoesNotLand)
{
    HeldPictureStore s;
    LogCapture log;
    s.f.settle(*s.store);
    const CartItem line = productLine(QStringLiteral("Canvas"));
    s.store->addCartLine(line, s.heldDrawing(true));
    ASSERT_TRUE(s.gate.reached(1));
    const QString saveAs = s.f.tmp.filePath(QStringLiteral("Client.qfo"));
    std::optional<bool> saved;
    s.store->saveFolio(QUrl::fromLocalFile(saveAs), [&saved](bool ok) { saved = ok; });
    s.store->writeBackup();
    s.store->setCustomerName(QStringLiteral("Named at quit")); // not handed yet

    EXPECT_FALSE(s.store->waitForWritesUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(1500)));

    for (const QString &folio : { saveAs, s.f.paths.backupsFolder() }) {
        SCOPED_TRACE(folio.toStdString());
        QString file = folio;
        if (QFileInfo(folio).isDir()) {
            const QStringList backups = QDir(folio).entryList({ QStringLiteral("*.qfo") }, QDir::Files);
            ASSERT_EQ(backups.size(), 1);
            file = folio + u'/' + backups[0];
        }
        ASSERT_TRUE(QFileInfo::exists(file));
        const FolioData session = StoreFixture::savedFolio(file);
        ASSERT_EQ(session.cart.size(), 1u);
        EXPECT_EQ(session.cart[0].id, line.id);
        EXPECT_TRUE(session.cart[0].thumbnailPath.isEmpty());
    }
    QTRY_VERIFY(saved.has_value());
    EXPECT_TRUE(*saved);
    EXPECT_TRUE(StoreFixture::readBytes(s.f.paths.libraryFile()).contains("Named at quit"));
    // The picture may still land as the store goes: its end names it.
    s.store.reset();
    const QString logged = log.lines().join(u'\n');
    EXPECT_TRUE(logged.contains(QStringLiteral("not written when the program ended: a cart line's picture")))
        << logged.toStdString();
    EXPECT_EQ(logged.count(QStringLiteral("not written when the program ended")), 1) << logged.toStdString();
}

// Pictures landing during the quit, after its wait for them has ended, are
// saved with their lines as the store goes: the log counts only the picture
// that no line took in, once, when the program ends.
TEST(StoreCartPictures, TheQuitsLogNamesOnlyThePicturesNoLineTookIn)
{
    HeldPictureStore s;
    TestGate last;
    ReadsLeftBehind lastLeftBehind { last };
    LogCapture log;
    s.f.settle(*s.store);
    // The first is still being drawn when the store goes; the other two
    // (one waiting for a thread, where there are two) land during the quit.
    s.store->addCartLine(productLine(QStringLiteral("Last")), [wait = last.waiter()] {
        wait();
        return Result<QImage>(picture());
    });
    s.store->addCartLine(productLine(QStringLiteral("A")), s.heldDrawing(true));
    s.store->addCartLine(productLine(QStringLiteral("B")), s.heldDrawing(true));
    ASSERT_TRUE(last.reached(1));
    ASSERT_TRUE(s.gate.reached(1));
    EXPECT_FALSE(s.store->waitForWritesUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(200)));

    // They land with no event loop turning, as at the program's end.
    s.gate.open();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (s.cartFiles().size() < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(s.cartFiles().size(), 2);
    s.store.reset();

    const QStringList logged = log.lines().filter(QStringLiteral("not written when the program ended"));
    EXPECT_EQ(logged, QStringList { QStringLiteral("Kestova: not written when the program ended: a cart line's picture") });
    const auto reopened = s.f.makeStore();
    ASSERT_EQ(reopened->cart().size(), 3u);
    EXPECT_TRUE(reopened->cart()[0].thumbnailPath.isEmpty());
    EXPECT_FALSE(reopened->cart()[1].thumbnailPath.isEmpty());
    EXPECT_FALSE(reopened->cart()[2].thumbnailPath.isEmpty());
}

// A picture that lands after the quit's wait has ended, while the store is
// still there: its line takes it, and a store started afresh on the folder
// has the line with its picture, not a file in the cart folder that no line
// names.
TEST(StoreCartPictures, APictureLandingAfterTheQuitsWaitIsSavedWithItsLine)
{
    HeldPictureStore s;
    s.f.settle(*s.store);
    const CartItem line = productLine(QStringLiteral("Canvas"));
    s.store->addCartLine(line, s.heldDrawing(true));
    ASSERT_TRUE(s.gate.reached(1));
    EXPECT_FALSE(s.store->waitForWritesUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(200)));

    // The picture lands with no event loop turning, as at the program's end.
    s.gate.open();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (s.cartFiles().isEmpty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(s.cartFiles().size(), 1);
    s.store.reset();

    const auto reopened = s.f.makeStore();
    ASSERT_EQ(reopened->cart().size(), 1u);
    EXPECT_EQ(reopened->cart()[0].id, line.id);
    ASSERT_FALSE(reopened->cart()[0].thumbnailPath.isEmpty()) << "the line lost its picture";
    EXPECT_EQ(QFileInfo(reopened->cart()[0].thumbnailPath).fileName(), s.cartFiles().value(0));
}

// "Add all" of many prints adds its lines with one change told and one save,
// so the cart sheet lays its rows out once; each line still takes its own
// picture.
TEST(StoreCartPictures, LinesAddedTogetherAreToldAndSavedOnceAndEachTakesItsPicture)
{
    HeldPictureStore s;
    s.f.settle(*s.store);
    QSignalSpy changed(s.store.get(), &ContentStore::cartChanged);
    std::vector<ContentStore::PicturedCartLine> lines;
    for (const QString &title : { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") })
        lines.push_back({ productLine(title), s.heldDrawing(true), {} });
    s.store->addCartLines(lines);
    ASSERT_EQ(s.store->cart().size(), 3u);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(s.store->waitForSaves());
    EXPECT_EQ(s.f.disk.count(QStringLiteral("library.json")), 1);

    s.gate.open();
    QTRY_COMPARE(s.store->cartPicturesPending(), 0);
    QStringList pictures;
    for (const CartItem &line : s.store->cart())
        pictures << QFileInfo(line.thumbnailPath).fileName();
    pictures.sort();
    EXPECT_EQ(pictures, s.cartFiles());
    EXPECT_EQ(s.cartFiles().size(), 3);
}
