// The store saves what its setters change: once per pass of the event loop,
// only the files that changed, and before a session is replaced.
#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

namespace {

// Puts a folder where the file should be written: every write of it fails
// and is reported, so the reports count the writes.
void blockFile(const QString &path)
{
    QFile::remove(path);
    QDir().mkpath(path + QStringLiteral("/blocked"));
}

// The file as the file system knows it: an atomic replace gives a new inode.
struct FileStamp
{
    ino_t inode = 0;
    timespec modified {};

    bool operator==(const FileStamp &other) const
    {
        return inode == other.inode && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileStamp stampOf(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return { info.st_ino, info.st_mtim };
}

AppSettings withCompany(const ContentStore &store, const QString &name)
{
    AppSettings settings = store.settings();
    settings.companyName = name;
    return settings;
}

CartItem cartLine(const QString &title)
{
    CartItem line;
    line.title = title;
    return line;
}

qsizetype count(const QStringList &events, const QString &prefix)
{
    return std::count_if(events.begin(), events.end(), [&](const QString &e) { return e.startsWith(prefix); });
}

} // namespace

TEST(StoreSave, ASetterChangeIsSavedAtTheNextPassWithoutAnyListener)
{
    struct Case
    {
        const char *name;
        std::function<void(ContentStore &)> change;
        bool inGlobals; // "globals.json", else "library.json"
        QByteArray written;
    };
    const QUuid shown = QUuid::fromString(QStringLiteral("{6f1c2a4e-8d3b-4c7a-9e21-5b0d7c3f9a18}"));
    const std::vector<Case> cases {
        { "settings", [](ContentStore &s) { s.setSettings(withCompany(s, QStringLiteral("Lumen Studio"))); }, true,
            "Lumen Studio" },
        { "frames",
            [](ContentStore &s) {
                FrameStyle oak;
                oak.name = QStringLiteral("Oak");
                s.setFrames({ oak });
            },
            true, "\"Oak\"" },
        { "custom layouts",
            [](ContentStore &s) {
                CustomLayout trio;
                trio.name = QStringLiteral("Trio wall");
                s.setCustomLayouts({ trio });
            },
            true, "Trio wall" },
        { "images",
            [](ContentStore &s) {
                ImageItem image;
                image.filename = QStringLiteral("ann-lee-01.jpg");
                s.setItems({ image });
            },
            false, "ann-lee-01.jpg" },
        { "folio tags",
            [](ContentStore &s) {
                TagDef tag;
                tag.name = QStringLiteral("Favourites");
                s.setFolioTags({ tag });
            },
            false, "Favourites" },
        { "show order", [shown](ContentStore &s) { s.setShuffledOrder({ shown }); }, false,
            shown.toString(QUuid::WithoutBraces).toUpper().toLatin1() },
        { "cart", [](ContentStore &s) { s.setCart({ cartLine(QStringLiteral("Canvas")) }); }, false, "Canvas" },
        { "customer name", [](ContentStore &s) { s.setCustomerName(QStringLiteral("Ann Lee")); }, false, "Ann Lee" },
        { "customer e-mail", [](ContentStore &s) { s.setCustomerEmail(QStringLiteral("ann@example.com")); }, false,
            "ann@example.com" },
        { "nickname", [](ContentStore &s) { s.setCustomerNickname(QStringLiteral("Annie")); }, false, "Annie" },
        { "order notes", [](ContentStore &s) { s.setOrderNotes(QStringLiteral("Matt finish")); }, false,
            "Matt finish" },
        { "price adjustment", [](ContentStore &s) { s.setPriceAdjustment(-12.5); }, false, "-12.5" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto store = f.makeObservedStore();
        const QString file = c.inGlobals ? f.paths.globalsFile() : f.paths.libraryFile();
        c.change(*store);
        // Not written inside the setter: the next pass of the event loop does it.
        EXPECT_FALSE(StoreFixture::readBytes(file).contains(c.written));
        EXPECT_TRUE(f.events.isEmpty());
        QCoreApplication::processEvents();
        EXPECT_TRUE(StoreFixture::readBytes(file).contains(c.written));
        EXPECT_EQ(f.events, QStringList { QStringLiteral("saved") });
        EXPECT_TRUE(store->folioDirty());
    }

    // The save comes round again for every later change, not only the first.
    StoreFixture f;
    const auto store = f.makeObservedStore();
    store->setCustomerName(QStringLiteral("Ann"));
    QCoreApplication::processEvents();
    store->setCustomerName(QStringLiteral("Beth"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(StoreFixture::readBytes(f.paths.libraryFile()).contains("Beth"));
    EXPECT_EQ(f.events, (QStringList { QStringLiteral("saved"), QStringLiteral("saved") }));
}

TEST(StoreSave, ChangesWithinOnePassAreOneWriteOfTheChangedFilesOnly)
{
    struct Case
    {
        const char *name;
        std::function<void(ContentStore &)> change;
        int globalsWrites;
        int libraryWrites;
    };
    const std::vector<Case> cases {
        { "three settings changes",
            [](ContentStore &s) {
                for (const char *name : { "A", "B", "C" })
                    s.setSettings(withCompany(s, QString::fromLatin1(name)));
            },
            1, 0 },
        { "the cart, twice",
            [](ContentStore &s) {
                s.setCart({ cartLine(QStringLiteral("Print")) });
                s.setCart({ cartLine(QStringLiteral("Print")), cartLine(QStringLiteral("Album")) });
            },
            0, 1 },
        { "every customer and order field",
            [](ContentStore &s) {
                s.setCustomerName(QStringLiteral("Ann"));
                s.setCustomerEmail(QStringLiteral("ann@example.com"));
                s.setCustomerNickname(QStringLiteral("Annie"));
                s.setOrderNotes(QStringLiteral("Matt"));
                s.setPriceAdjustment(-5);
            },
            0, 1 },
        { "studio and session",
            [](ContentStore &s) {
                s.setCustomLayouts({ CustomLayout {} });
                s.setFolioTags({ TagDef {} });
                s.setSettings(withCompany(s, QStringLiteral("Both")));
            },
            1, 1 },
        { "values as they were",
            [](ContentStore &s) {
                s.setSettings(s.settings());
                s.setCart(s.cart());
                s.setCustomerName(s.customerName());
            },
            0, 0 },
        { "what is never saved",
            [](ContentStore &s) {
                s.setSelectedDisplayID(2);
                s.setIsImporting(true);
                s.setImportTotal(3);
                s.setImportProgress(0.5);
                s.setCurrentFolioURL(QUrl::fromLocalFile(QStringLiteral("/tmp/x.qfo")));
            },
            0, 0 },
        // The operation's own save covers the setter's: nothing is written twice.
        { "a setter, then an operation that saves at once",
            [](ContentStore &s) {
                s.setSettings(withCompany(s, QStringLiteral("Before")));
                s.addCustomItem();
            },
            1, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto store = f.makeObservedStore();
        blockFile(f.paths.globalsFile());
        blockFile(f.paths.libraryFile());
        c.change(*store);
        const bool writes = c.globalsWrites + c.libraryWrites > 0;
        QCoreApplication::processEvents();
        store->flushPendingSave(); // whatever is still pending counts too
        EXPECT_EQ(count(f.events, QStringLiteral("report:saveGlobals failed")), c.globalsWrites);
        EXPECT_EQ(count(f.events, QStringLiteral("report:saveLibrary failed")), c.libraryWrites);
        EXPECT_EQ(f.events.count(QStringLiteral("saved")), writes ? 1 : 0);
        EXPECT_EQ(store->folioDirty(), writes);
    }
}

TEST(StoreSave, AChangeReplacesItsOwnFileAndLeavesTheOtherUntouched)
{
    struct Case
    {
        const char *name;
        std::function<void(ContentStore &)> change;
        bool globalsChanges;
    };
    const std::vector<Case> cases {
        { "cart", [](ContentStore &s) { s.setCart({ cartLine(QStringLiteral("Canvas")) }); }, false },
        { "settings", [](ContentStore &s) { s.setSettings(withCompany(s, QStringLiteral("Lumen"))); }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto store = f.makeObservedStore();
        store->persist(); // both files on disk
        f.events.clear();
        const FileStamp globals = stampOf(f.paths.globalsFile());
        const FileStamp library = stampOf(f.paths.libraryFile());
        const QByteArray globalsBytes = StoreFixture::readBytes(f.paths.globalsFile());
        const QByteArray libraryBytes = StoreFixture::readBytes(f.paths.libraryFile());
        ASSERT_NE(globals.inode, ino_t(0));
        ASSERT_NE(library.inode, ino_t(0));

        c.change(*store);
        QTRY_COMPARE(f.events, QStringList { QStringLiteral("saved") });

        const QString changed = c.globalsChanges ? f.paths.globalsFile() : f.paths.libraryFile();
        const QString untouched = c.globalsChanges ? f.paths.libraryFile() : f.paths.globalsFile();
        EXPECT_FALSE(stampOf(changed) == (c.globalsChanges ? globals : library));
        EXPECT_NE(StoreFixture::readBytes(changed), c.globalsChanges ? globalsBytes : libraryBytes);
        EXPECT_TRUE(stampOf(untouched) == (c.globalsChanges ? library : globals));
        EXPECT_EQ(StoreFixture::readBytes(untouched), c.globalsChanges ? libraryBytes : globalsBytes);
    }
}

TEST(StoreSave, APendingSaveIsWrittenBeforeTheSessionIsReplaced)
{
    struct Case
    {
        const char *name;
        std::function<void(ContentStore &, const QUrl &)> replace;
        QStringList events; // the pending save's callback comes before the replacement
        bool dirtyAfter;
    };
    const QString saved = QStringLiteral("saved");
    const QString replaced = QStringLiteral("replaced");
    const std::vector<Case> cases {
        { "open a Folio", [](ContentStore &s, const QUrl &url) { ASSERT_TRUE(s.openFolio(url)); }, { saved, replaced }, false },
        { "read a Folio", [](ContentStore &s, const QUrl &url) { ASSERT_TRUE(s.readFolio(url)); }, { saved, replaced }, false },
        // Emptying the order saves the new session at once, and marks it.
        { "new Folio", [](ContentStore &s, const QUrl &) { s.newFolio(); }, { saved, saved, replaced }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto store = f.makeObservedStore();
        store->setCustomerName(QStringLiteral("In the Folio"));
        const QUrl url = QUrl::fromLocalFile(f.tmp.filePath(QStringLiteral("Saved.qfo")));
        ASSERT_TRUE(StoreFixture::saveFolio(*store, url));
        f.events.clear();
        QObject::connect(store.get(), &ContentStore::sessionReplaced, store.get(), [&f, replaced] { f.events.append(replaced); });

        store->setSettings(withCompany(*store, QStringLiteral("Pending studio")));
        store->setCustomerName(QStringLiteral("Pending customer"));
        c.replace(*store, url);
        // On disk before the event loop has come round again.
        EXPECT_TRUE(StoreFixture::readBytes(f.paths.globalsFile()).contains("Pending studio"));
        EXPECT_EQ(f.events, c.events);

        // Nothing of the closing session lands on the new one later.
        store->waitForFolioWrites();
        QCoreApplication::processEvents();
        store->flushPendingSave();
        EXPECT_EQ(f.events, c.events);
        EXPECT_EQ(store->folioDirty(), c.dirtyAfter);
        EXPECT_FALSE(StoreFixture::readBytes(f.paths.libraryFile()).contains("Pending customer"));
        EXPECT_EQ(FolioData::fromJson(parseJson(StoreFixture::readBytes(f.paths.libraryFile()))), store->folioData());
    }
}

TEST(StoreSave, LoadingLeavesTheSessionFileAsItWas)
{
    StoreFixture f;
    {
        const auto first = f.makeStore();
        first->setCustomerName(QStringLiteral("Ann"));
        first->setCart({ cartLine(QStringLiteral("Print")) });
        first->flushPendingSave();
    }
    const FileStamp library = stampOf(f.paths.libraryFile());
    ASSERT_NE(library.inode, ino_t(0));

    const auto store = f.makeObservedStore();
    QCoreApplication::processEvents();
    store->flushPendingSave();
    EXPECT_EQ(store->customerName(), QStringLiteral("Ann"));
    EXPECT_TRUE(stampOf(f.paths.libraryFile()) == library);
    EXPECT_TRUE(f.events.isEmpty());
    EXPECT_FALSE(store->folioDirty());
}

TEST(StoreSave, AFolioSaveCountsTheChangesBeforeItAsSaved)
{
    StoreFixture f;
    const auto store = f.makeObservedStore();
    store->setCustomerName(QStringLiteral("Ann"));
    ASSERT_TRUE(StoreFixture::saveFolio(*store, QUrl::fromLocalFile(f.tmp.filePath(QStringLiteral("Ann.qfo")))));
    EXPECT_EQ(f.events, QStringList { QStringLiteral("saved") });
    QCoreApplication::processEvents();
    store->flushPendingSave();
    EXPECT_FALSE(store->folioDirty());
    EXPECT_EQ(f.events, QStringList { QStringLiteral("saved") });
    EXPECT_TRUE(StoreFixture::readBytes(f.paths.libraryFile()).contains("Ann"));
}
