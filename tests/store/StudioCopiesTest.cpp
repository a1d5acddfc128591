#include "StoreFixture.h"

#include "store/StudioFiles.h"
#include "support/LogCapture.h"
#include "support/ReadsLeftBehind.h"
#include "support/TestFifo.h"
#include "support/TestGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

// A studio file chosen may lie on a share that stopped answering: its copy
// runs on the store's copy thread, and the setting changes once it lands.

namespace {

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A store whose studio copies of files chosen from a "held" folder wait at
// the gate first, and which notes the thread every copy ran on.
struct HeldCopyStore
{
    StoreFixture f;
    TestGate gate;
    std::shared_ptr<std::atomic<QThread *>> copyThread = std::make_shared<std::atomic<QThread *>>(nullptr);
    std::unique_ptr<ContentStore> store;
    // Last: the test's end opens the gate and waits for the copies left behind.
    ReadsLeftBehind leftBehind { gate };

    HeldCopyStore()
    {
        StoreEnvironment environment = f.environment();
        environment.copyStudioFile
            = [wait = gate.waiter(), thread = copyThread](const QString &source, const QString &target) -> Result<void> {
            thread->store(QThread::currentThread());
            if (source.contains(QStringLiteral("/held/")))
                wait();
            return studiofiles::copyFileReplacing(source, target);
        };
        store = std::make_unique<ContentStore>(environment);
    }
    // A file to choose, held at the gate when `hold`.
    QString chosen(const QString &name, const QByteArray &bytes, bool hold)
    {
        return f.makeFile(f.tmp.path() + (hold ? QStringLiteral("/held") : QStringLiteral("/in")), name, bytes);
    }
};

using Import = std::function<void(ContentStore &, const QUrl &, ContentStore::StudioImportDone)>;

void importLogo(ContentStore &store, const QUrl &file, ContentStore::StudioImportDone done)
{
    store.importLogo(file, [file, done](const Result<void> &taken) {
        done(taken ? RefusedFiles {} : RefusedFiles { { file.fileName(), taken.error() } });
    });
}

// Every studio import, with a file name it takes and whether it took one.
struct StudioImport
{
    const char *name;
    const char *fileName;
    Import import;
    std::function<bool(const ContentStore &)> added;
};

std::vector<StudioImport> studioImports()
{
    return {
        { "songs", "song.wav", [](ContentStore &s, const QUrl &u, auto done) { s.importMusic({ u }, done); },
            [](const ContentStore &s) { return !s.settings().musicTracks.empty(); } },
        { "intro music", "intro.mp3", [](ContentStore &s, const QUrl &u, auto done) { s.importIntroMusic(u, done); },
            [](const ContentStore &s) { return s.settings().welcomeMusicPath.has_value(); } },
        { "logo", "logo.png", importLogo, [](const ContentStore &s) { return s.settings().logoPath.has_value(); } },
        { "welcome slides", "welcome.jpg", [](ContentStore &s, const QUrl &u, auto done) { s.importWelcomeSlides({ u }, done); },
            [](const ContentStore &s) { return !s.settings().welcomeSlides.empty(); } },
        { "frame swatches", "Oak 1.5in.jpg",
            [](ContentStore &s, const QUrl &u, auto done) { s.importFrameSwatches({ u }, done); },
            [](const ContentStore &s) { return !s.frames().empty(); } },
        { "room photos", "lounge.jpg", [](ContentStore &s, const QUrl &u, auto done) { s.importRoomScenes({ u }, done); },
            [](const ContentStore &s) { return !s.settings().roomScenes.empty(); } },
    };
}

// What a callback got, kept beyond the test's own frame.
struct Answer
{
    std::shared_ptr<std::optional<RefusedFiles>> refused = std::make_shared<std::optional<RefusedFiles>>();
    ContentStore::StudioImportDone callback() const
    {
        return [refused = refused](RefusedFiles r) { *refused = std::move(r); };
    }
    bool came() const { return refused->has_value(); }
};

} // namespace

// The call returns while the copy is held on the copy thread; nothing changes
// until it lands, and then the file is taken.
TEST(StudioCopies, EveryImportCopiesOnTheCopyThreadAndTakesTheFileWhenItLands)
{
    for (const StudioImport &c : studioImports()) {
        SCOPED_TRACE(c.name);
        HeldCopyStore h;
        const QString file = h.chosen(QString::fromUtf8(c.fileName), StoreFixture::wavFile(8000, 8000), true);
        const Answer answer;

        c.import(*h.store, QUrl::fromLocalFile(file), answer.callback());
        ASSERT_TRUE(h.gate.reached(1)) << "the copy did not wait at the gate";
        EXPECT_NE(h.copyThread->load(), QThread::currentThread());
        EXPECT_FALSE(answer.came());
        EXPECT_FALSE(c.added(*h.store));

        h.gate.open();
        QTRY_VERIFY(answer.came());
        EXPECT_EQ(**answer.refused, RefusedFiles());
        EXPECT_TRUE(c.added(*h.store));
        EXPECT_FALSE(h.gate.watchdogOpened());
    }
}

// A FIFO is refused without blocking; the answer comes once the copy thread
// has looked at it, never within the call itself.
TEST(StudioCopies, EveryImportRefusesAFifoWithoutBlocking)
{
    for (const StudioImport &c : studioImports()) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        auto store = f.makeStore();
        QDir().mkpath(f.tmp.filePath(QStringLiteral("in")));
        const QString path = f.tmp.filePath(QStringLiteral("in/")) + QString::fromUtf8(c.fileName);
        TestFifo fifo(path);
        ASSERT_TRUE(fifo.made());
        LogCapture log;
        const Answer answer;

        c.import(*store, QUrl::fromLocalFile(path), answer.callback());
        EXPECT_FALSE(answer.came()) << "answered within the call";
        EXPECT_FALSE(c.added(*store));

        QTRY_VERIFY(answer.came());
        EXPECT_EQ(**answer.refused, (RefusedFiles { { QString::fromUtf8(c.fileName), QStringLiteral("Not a regular file") } }));
        EXPECT_FALSE(fifo.watchdogFired());
        EXPECT_FALSE(c.added(*store));
        EXPECT_EQ(log.lines().filter(QStringLiteral("Not a regular file")).size(), 1) << log.lines().join(u'\n').toStdString();
        for (const QString &folder :
            { f.paths.musicFolder(), f.paths.brandingFolder(), f.paths.framesFolder(), f.paths.roomsFolder() })
            EXPECT_EQ(filesIn(folder), QStringList()) << folder.toStdString();
    }
}

// A logo or intro song chosen while the copy of the one chosen before does
// not return is the one that ends in the setting; the earlier copy, once it
// returns, is deleted and never calls back.
TEST(StudioCopies, ALaterChoiceWinsOverACopyStillUnderWay)
{
    struct Case
    {
        const char *name;
        const char *fileName;
        Import import;
        std::function<std::optional<QString>(const ContentStore &)> setting;
        std::function<QString(const StoragePaths &)> folder;
    };
    const Case cases[] = {
        { "logo", "logo.png", importLogo, [](const ContentStore &s) { return s.settings().logoPath; },
            [](const StoragePaths &p) { return p.brandingFolder(); } },
        { "intro music", "intro.mp3", [](ContentStore &s, const QUrl &u, auto done) { s.importIntroMusic(u, done); },
            [](const ContentStore &s) { return s.settings().welcomeMusicPath; },
            [](const StoragePaths &p) { return p.musicFolder(); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HeldCopyStore h;
        const QString name = QString::fromUtf8(c.fileName);
        const Answer first;
        const Answer second;

        c.import(*h.store, QUrl::fromLocalFile(h.chosen(name, "first", true)), first.callback());
        ASSERT_TRUE(h.gate.reached(1));
        c.import(*h.store, QUrl::fromLocalFile(h.chosen(name, "second", false)), second.callback());
        QTRY_VERIFY(second.came());
        EXPECT_EQ(**second.refused, RefusedFiles());
        const std::optional<QString> taken = c.setting(*h.store);
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(StoreFixture::readBytes(c.folder(h.f.paths) + u'/' + *taken), QByteArray("second"));

        // The first copy returns: it is let go, and what it wrote goes.
        ASSERT_TRUE(h.leftBehind.end());
        QCoreApplication::processEvents();
        EXPECT_FALSE(first.came());
        EXPECT_EQ(c.setting(*h.store), taken);
        EXPECT_EQ(filesIn(c.folder(h.f.paths)), QStringList { *taken });
        EXPECT_FALSE(h.gate.watchdogOpened());
    }
}
