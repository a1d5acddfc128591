// Installing studio data received from the studio sync.
#include "StoreFixture.h"

#include "support/QtPrinters.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Builds a payload with entries that need normalising, and with one room scene and one frame whose
// files do not exist.
ContentStore::SyncPayload samplePayload(StoreFixture &f)
{
    ContentStore::SyncPayload p;
    p.settings.companyName = QStringLiteral("From the cloud");
    // An absolute logo path is expected to be stored as its file name only.
    p.settings.logoPath = QStringLiteral("/Users/ann/Library/Kestova/branding/logo.png");
    // The category "Art Panel" is expected to come out as "Wall Art"; the other two stay unchanged
    // and in place.
    p.settings.enabledProductCategories = { QStringLiteral("Framed"), QStringLiteral("Art Panel"), QStringLiteral("Print") };
    RoomScene here;
    // An absolute path into another folder; the file exists in the rooms folder under its base
    // name, and the stored filename becomes "lounge.jpg".
    here.filename = QStringLiteral("/elsewhere/lounge.jpg");
    f.makeFile(f.paths.roomsFolder(), QStringLiteral("lounge.jpg"));
    RoomScene missing;
    missing.filename = QStringLiteral("hall.jpg");
    p.settings.roomScenes = { here, missing };
    FrameStyle oak;
    // The stored frame name is expected to be "Oak".
    oak.name = QStringLiteral("Oak_40mm");
    oak.swatchPath = f.makeFile(f.paths.framesFolder(), QStringLiteral("oak.jpg"));
    // This frame and the "hall.jpg" scene have no files. They are kept in the store but left out
    // of the pickers' lists.
    FrameStyle ghost;
    ghost.name = QStringLiteral("Ghost");
    ghost.swatchPath = QStringLiteral("ghost.jpg");
    p.frames = { oak, ghost };
    return p;
}

} // namespace

TEST(StoreSyncPayload, InstallsWithTheLoadsNormalisationButKeepsEntriesWhoseFilesAreMissing)
{
    StoreFixture f;
    f.setAllMigrationFlags();
    const auto store = f.makeObservedStore();
    // Snapshots the library file to show later that applying the payload leaves it byte for byte
    // unchanged.
    const QByteArray libraryBefore = StoreFixture::readBytes(f.paths.libraryFile());
    // Clears the dirty mark and the events from setup, so only the apply's effects are seen.
    store->markFolioClean();
    f.events.clear();

    const ContentStore::SyncPayload payload = samplePayload(f);
    store->applySyncPayload(payload);
    const AppSettings &s = store->settings();
    EXPECT_EQ(s.companyName, "From the cloud");
    EXPECT_EQ(s.logoPath, QStringLiteral("logo.png"));
    EXPECT_EQ(s.enabledProductCategories, (std::vector<QString> { "Framed", "Wall Art", "Print" }));
    ASSERT_EQ(s.roomScenes.size(), 2u);
    EXPECT_EQ(s.roomScenes[0].filename, "lounge.jpg");
    ASSERT_EQ(store->frames().size(), 2u);
    EXPECT_EQ(store->frames()[0].swatchPath, "oak.jpg");
    EXPECT_EQ(store->frames()[0].name, "Oak");
    // Pickers see only what has its file.
    ASSERT_EQ(store->framesWithSwatch().size(), 1u);
    EXPECT_EQ(store->framesWithSwatch()[0].swatchPath, "oak.jpg");
    ASSERT_EQ(store->roomScenesWithPhoto().size(), 1u);

    // "globals.json" only: no Folio mark, no after-save callback, library untouched.
    EXPECT_FALSE(store->folioDirty());
    EXPECT_TRUE(f.events.isEmpty()) << f.events.join(',').toStdString();
    ASSERT_TRUE(store->waitForSaves());
    EXPECT_TRUE(f.events.isEmpty()) << f.events.join(',').toStdString();
    EXPECT_EQ(StoreFixture::readBytes(f.paths.libraryFile()), libraryBefore);
    // The globals file on disk parses back to exactly what syncPayload reports.
    const Globals saved = Globals::fromJson(jsonkit::parseJson(StoreFixture::readBytes(f.paths.globalsFile())));
    EXPECT_EQ(saved, store->syncPayload());

    // Twice is the same as once.
    const ContentStore::SyncPayload once = store->syncPayload();
    // Re-applying the original payload must give the same normalised state.
    store->applySyncPayload(payload);
    EXPECT_EQ(store->syncPayload(), once);

    // An empty frame list empties the store's.
    ContentStore::SyncPayload empty = once;
    empty.frames.clear();
    // An empty frame list replaces the stored frames instead of being merged with them.
    store->applySyncPayload(empty);
    EXPECT_TRUE(store->frames().empty());
}

// fromSyncJson rejects a payload with any of the three keys missing or null, throwing
// JsonReadError. Each key is tested alone, against a fresh copy of a whole payload that loads
// without error.
TEST(StoreSyncPayload, ThePayloadNeedsAllThreeKeys)
{
    const Json whole = ContentStore::SyncPayload {}.toJson();
    EXPECT_NO_THROW(ContentStore::SyncPayload::fromSyncJson(whole));
    for (const char *key : { "settings", "frames", "customLayouts" }) {
        Json missing = whole;
        missing.erase(key);
        EXPECT_THROW(ContentStore::SyncPayload::fromSyncJson(missing), JsonReadError) << key;
        Json null = whole;
        null[key] = nullptr;
        EXPECT_THROW(ContentStore::SyncPayload::fromSyncJson(null), JsonReadError) << key;
    }
}
