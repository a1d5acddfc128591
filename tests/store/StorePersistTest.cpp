/*
 * Tests the content store's persistence and a few of its accessors, each test on a fresh
 * StoreFixture and store. The tests check that persist() hands both the globals and library files
 * to the writer, that failed writes are logged and reported while later steps still run, that cart
 * edits by id touch at most one line, and that some derived values are right. The saved callback
 * appends "saved" to the fixture's event list, and tests compare that list with expected
 * sequences. Saves finish asynchronously, so tests call waitForSaves() before reading files, then
 * parse them back to compare with the store's memory.
 */
#include "StoreFixture.h"

#include "support/JsonKeys.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Puts a folder where the file should be written, so the write fails.
void blockFile(const QString &path)
{
    // Removing any old file first lets mkpath create a directory at the path itself. The nested
    // subfolder keeps that directory non-empty, and the failure cases rely on writing a regular
    // file there failing.
    QFile::remove(path);
    QDir().mkpath(path + QStringLiteral("/blocked"));
}

// Holds what the store looked like at the moment the saved callback ran, rather than after
// waitForSaves. This shows what was already true when the callback fired.
struct AtCallback
{
    bool called = false;
    // dirty and unsaved are read from the store inside the callback, not copied from its
    // arguments.
    bool dirty = false;
    SavedFiles unsaved;
    SavedFiles files; // what the callback was told the save changed
};

// The lambda captures f, store and seen by reference, so all three must outlive every save the
// store can still call back for. Each call also appends "saved" to f.events, which is how tests
// count callbacks.
void watchCallback(StoreFixture &f, ContentStore &store, AtCallback &seen)
{
    store.setOnGlobalsSaved([&f, &store, &seen](SavedFiles files) {
        f.events.append(QStringLiteral("saved"));
        seen.called = true;
        seen.files = files;
        // Read inside the callback, this shows the Folio is already marked dirty when the callback
        // runs.
        seen.dirty = store.folioDirty();
        seen.unsaved = store.unsavedFiles();
    });
}

} // namespace

// A change writes its own file only (see StoreSave); persist() hands both
// files to the writer at once, then marks the Folio and calls back.
TEST(StorePersist, PersistSavesBothFilesThenMarksAndCallsBack)
{
    StoreFixture f;
    const auto store = f.makeStore();
    AtCallback seen;
    watchCallback(f, *store, seen);
    // A freshly made store starts with a clean Folio.
    EXPECT_FALSE(store->folioDirty());

    // A session change writes the session file alone.
    ASSERT_TRUE(store->waitForSaves());
    // With the globals file gone, its absence later proves that the session change did not rewrite
    // it.
    QFile::remove(f.paths.globalsFile());
    store->addCustomItem();
    ASSERT_TRUE(store->waitForSaves());
    EXPECT_TRUE(seen.called);
    EXPECT_TRUE(seen.dirty);
    // Only the library bit is set, so the settings file was not part of this save.
    EXPECT_EQ(seen.files, SavedFiles(SavedFile::library));
    EXPECT_FALSE(QFileInfo::exists(f.paths.globalsFile()));
    const FolioData saved = FolioData::fromJson(jsonkit::parseJson(StoreFixture::readBytes(f.paths.libraryFile())));
    EXPECT_EQ(saved, store->folioData());
    // The vector comparison is order-sensitive, so it pins both the library file's top-level keys
    // and their order.
    EXPECT_EQ(jsonKeys(jsonkit::parseJson(StoreFixture::readBytes(f.paths.libraryFile()))),
        (std::vector<std::string> { "items", "shuffledOrder", "cart", "orderNotes", "priceAdjustment", "customerName",
            "customerEmail", "customerNickname", "folioTags" }));

    // persist() writes both, whatever changed.
    QFile::remove(f.paths.libraryFile());
    // Only a settings value changes, yet the removed library file must reappear, which proves
    // persist() writes both files whatever changed.
    AppSettings s = store->settings();
    s.vatRatePercent = 5;
    store->setSettings(s);
    // Resets the record so values from the earlier callback cannot satisfy the checks below.
    seen = {};
    store->persist();
    EXPECT_TRUE(seen.called); // at once, with nothing left unsaved
    EXPECT_EQ(seen.unsaved, SavedFiles());
    // Both flags are set together in the single callback.
    EXPECT_EQ(seen.files, SavedFile::globals | SavedFile::library);
    ASSERT_TRUE(store->waitForSaves());
    EXPECT_EQ(FolioData::fromJson(jsonkit::parseJson(StoreFixture::readBytes(f.paths.libraryFile()))), store->folioData());
    const Json globals = jsonkit::parseJson(StoreFixture::readBytes(f.paths.globalsFile()));
    EXPECT_EQ(jsonKeys(globals), (std::vector<std::string> { "settings", "frames", "customLayouts" }));
    EXPECT_EQ(Globals::fromJson(globals).settings.vatRatePercent, 5);
    // Only two callbacks happen in the whole test, one for addCustomItem and one for persist(), so
    // the settings change produced no callback of its own.
    EXPECT_EQ(f.events, (QStringList { QStringLiteral("saved"), QStringLiteral("saved") }));
}

TEST(StorePersist, AFailedWriteIsLoggedReportedAndDoesNotStopTheLaterSteps)
{
    // One failure scenario: which paths are blocked, and the event prefixes expected in order.
    struct Case
    {
        const char *name;
        bool blockGlobals;
        bool blockLibrary;
        QStringList expectedEvents; // without the error descriptions
    };
    // The callback comes when the files go to the writer, the reports once
    // the writer has tried them.
    const std::vector<Case> cases {
        { "globals fails", true, false, { QStringLiteral("saved"), QStringLiteral("report:saveGlobals failed") } },
        { "library fails", false, true, { QStringLiteral("saved"), QStringLiteral("report:saveLibrary failed") } },
        { "both fail", true, true,
            { QStringLiteral("saved"), QStringLiteral("report:saveGlobals failed"),
                QStringLiteral("report:saveLibrary failed") } },
    };
    // Each case builds its own fixture, so blocked paths from one case never reach the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto store = f.makeStore();
        // Waits before blocking, so no save from construction is still in flight when the paths
        // become directories.
        ASSERT_TRUE(store->waitForSaves());
        AtCallback seen;
        watchCallback(f, *store, seen);
        if (c.blockGlobals)
            blockFile(f.paths.globalsFile());
        if (c.blockLibrary)
            blockFile(f.paths.libraryFile());

        LogCapture log;
        store->addCustomItem();
        // addCustomItem and persist() run in the same pass, and only one "saved" event is expected
        // for both.
        store->persist();
        ASSERT_TRUE(store->waitForSaves());

        QStringList events;
        for (const QString &e : f.events) {
            // Events may carry "|<description>" after the name. Only the part before the first '|'
            // is compared, so the system's error text is not pinned; for example,
            // "report:saveLibrary failed|<reason>" becomes "report:saveLibrary failed".
            events.append(e.section(u'|', 0, 0));
            if (e.startsWith(QStringLiteral("report:"))) {
                EXPECT_FALSE(e.section(u'|', 1).isEmpty());
            } // the error's description as context
        }
        EXPECT_EQ(events, c.expectedEvents);
        EXPECT_TRUE(seen.dirty);
        // A blocked path stays a directory, so isFile is false exactly for the blocked files.
        EXPECT_EQ(QFileInfo(f.paths.globalsFile()).isFile(), !c.blockGlobals);
        EXPECT_EQ(QFileInfo(f.paths.libraryFile()).isFile(), !c.blockLibrary);
        EXPECT_EQ(store->cart().size(), 1u); // memory keeps the change
        const QStringList failures = log.lines().filter(QStringLiteral(" failed: "));
        // One log line per failed file: the bools convert to 0 or 1, so "both fail" expects 2.
        EXPECT_EQ(failures.size(), int(c.blockGlobals) + int(c.blockLibrary));
        // When both fail, the globals line comes first and the library line last, so front() and
        // back() are different lines.
        if (c.blockGlobals) {
            EXPECT_TRUE(failures.front().startsWith(QStringLiteral("Kestova: saveGlobals failed: ")));
        }
        if (c.blockLibrary) {
            EXPECT_TRUE(failures.back().startsWith(QStringLiteral("Kestova: saveLibrary failed: ")));
        }
    }
}

TEST(StorePersist, AnIdThatMatchesNothingChangesNothingAndWritesNothing)
{
    StoreFixture f;
    const auto store = f.makeObservedStore();
    store->addCustomItem();
    // Settling and marking the Folio clean means any later write, event or dirty flag could only
    // come from the calls under test.
    f.settle(*store);
    store->markFolioClean();
    const std::vector<CartItem> before = store->cart();
    QFile::remove(f.paths.globalsFile());
    QFile::remove(f.paths.libraryFile());
    // The spy is created after setup, so only emissions from the unknown-id calls would count.
    QSignalSpy cartSpy(store.get(), &ContentStore::cartChanged);

    // A freshly generated UUID matches no line in the cart.
    const QUuid unknown = QUuid::createUuid();
    store->setCartPrice(unknown, 10);
    store->setCartQuantity(unknown, 3);
    store->setCartTitle(unknown, QStringLiteral("x"));
    store->removeCartLine(unknown);

    EXPECT_EQ(store->cart(), before);
    EXPECT_EQ(cartSpy.count(), 0);
    EXPECT_EQ(store->unsavedFiles(), SavedFiles());
    // The result is not asserted: nothing should be pending, and the file checks below cover it.
    store->waitForSaves();
    EXPECT_FALSE(QFileInfo::exists(f.paths.globalsFile()));
    EXPECT_FALSE(QFileInfo::exists(f.paths.libraryFile()));
    EXPECT_FALSE(store->folioDirty());
    EXPECT_TRUE(f.events.isEmpty());
}

TEST(StorePersist, AnIdActsOnTheFirstMatchOnly)
{
    StoreFixture f;
    const auto store = f.makeStore();
    CartItem line;
    line.price = 7;
    // Both lines are copies of one item, so they share line.id.
    store->setCart({ line, line });

    // Only index 0 takes the new price, and its duplicate keeps 7.
    store->setCartPrice(line.id, 30);
    ASSERT_EQ(store->cart().size(), 2u);
    EXPECT_EQ(store->cart()[0].price, 30);
    EXPECT_EQ(store->cart()[1].price, 7);

    // Only the first match is removed, which leaves the copy still priced 7.
    store->removeCartLine(line.id);
    ASSERT_EQ(store->cart().size(), 1u);
    EXPECT_EQ(store->cart()[0].price, 7);
}

TEST(StoreAccessors, PresentationScreenUsesTheInjectedScreens)
{
    StoreFixture f;
    const auto store = f.makeStore();
    // With no screens injected there is nothing to return.
    EXPECT_EQ(store->presentationScreen(), std::nullopt);
    f.screens = { 1, 2, 3 };
    // With no display selected and screens {1, 2, 3}, the test expects 2. Selecting 3 makes it the
    // answer, and when only {1} remains the selected 3 is gone and 1 is returned.
    EXPECT_EQ(store->presentationScreen(), 2u);
    store->setSelectedDisplayID(3);
    EXPECT_EQ(store->presentationScreen(), 3u);
    f.screens = { 1 };
    EXPECT_EQ(store->presentationScreen(), 1u);
}

TEST(StoreAccessors, CustomerDisplayNameAndAllTags)
{
    StoreFixture f;
    const auto store = f.makeStore();
    // A nickname of " \tAda\t " is shown trimmed. A blank nickname falls back to the full name
    // with its spaces kept. "\nAda" is returned unchanged, leading newline included.
    store->setCustomerName(QStringLiteral(" Ada Lovelace "));
    store->setCustomerNickname(QStringLiteral(" \tAda\t "));
    EXPECT_EQ(store->customerDisplayName(), QStringLiteral("Ada"));
    store->setCustomerNickname(QStringLiteral(" \t "));
    EXPECT_EQ(store->customerDisplayName(), QStringLiteral(" Ada Lovelace "));
    store->setCustomerNickname(QStringLiteral("\nAda"));
    EXPECT_EQ(store->customerDisplayName(), QStringLiteral("\nAda"));

    AppSettings s = store->settings();
    // The settings tags plus the one appended make three, and the single Folio tag makes four.
    // allTags lists the settings tags first, in order, and the Folio tags last.
    s.tags.push_back(TagDef {});
    store->setSettings(s);
    const TagDef folioTag;
    store->setFolioTags({ folioTag });
    const std::vector<TagDef> all = store->allTags();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_TRUE(std::equal(s.tags.begin(), s.tags.end(), all.begin()));
    EXPECT_EQ(all.back(), folioTag);
}

TEST(StoreAccessors, SettersNotifyOnlyOnChange)
{
    StoreFixture f;
    const auto store = f.makeStore();
    QSignalSpy spy(store.get(), &ContentStore::orderNotesChanged);
    store->setOrderNotes(QStringLiteral("matt finish"));
    // The second call passes an equal value, so no second signal is expected.
    store->setOrderNotes(QStringLiteral("matt finish"));
    EXPECT_EQ(spy.count(), 1);
    // The value is also readable through Qt's property system under the name "orderNotes".
    EXPECT_EQ(store->property("orderNotes").toString(), QStringLiteral("matt finish"));
}
