/*
 * Tests the content store's in-session edits: which ones save and mark the Folio dirty, how edits
 * by id treat duplicate ids, which rows views are told about, tag order, the slideshow order,
 * image removal with its file and cart cleanup, clearing the library, and when the autosave timer
 * starts. Each test or table case builds its own StoreFixture and usually a Session, so no store,
 * disk or event state carries from one case to the next. Table-driven tests run each case under
 * SCOPED_TRACE, so a failure names the case.
 */
#include "StoreFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A session of three photos (the first two sharing an id, as only a damaged
// file can have), two Folio tags and two custom layouts.
struct Session
{
    // Builds an observed store holding three items and three layouts, with one id shared by two
    // items and one id shared by two layouts. It settles the store and then marks the Folio clean,
    // so every case starts with the dirty flag false.
    explicit Session(StoreFixture &f)
        : store(f.makeObservedStore())
    {
        a = f.makeImage(QStringLiteral("a.jpg"));
        twin = f.makeImage(QStringLiteral("twin.jpg"));
        // The twin shares a's id at row 1, between a and b, so tests can tell the first match from
        // later matches.
        twin.id = a.id;
        b = f.makeImage(QStringLiteral("b.jpg"));
        store->setItems({ a, twin, b });
        collage.name = QStringLiteral("Three up");
        // The collage keeps the default kind; the kind queries below show that this is collage.
        cluster.kind = ProductKind::cluster;
        // collageTwin shares collage's id and comes last, so a save can be checked for replacing
        // only index 0, and a delete for removing both.
        collageTwin.id = collage.id;
        collageTwin.name = QStringLiteral("Twin");
        store->setCustomLayouts({ collage, cluster, collageTwin });
        f.settle(*store);
        store->markFolioClean();
    }

    std::unique_ptr<ContentStore> store;
    ImageItem a, twin, b;
    CustomLayout collage, cluster, collageTwin;
};

} // namespace

// A persisting case must give exactly one "saved" event, a dirty Folio and one disk write. Any
// other case must give none of these and leave the items unchanged. Removing an unknown id and
// deleting an unknown layout still persist, while removing an empty set does not.
TEST(StoreSession, WhichOperationsPersist)
{
    // This id belongs to no item or layout, and the lambdas that need it capture it by reference.
    const QUuid unknown = QUuid::createUuid();
    struct Case
    {
        const char *name;
        std::function<void(ContentStore &, const Session &)> run;
        bool persists;
    };
    const std::vector<Case> cases {
        { "decision, known image", [](ContentStore &s, const Session &x) { s.setDecision(Decision::no, x.b.id); }, true },
        { "decision, same as before", [](ContentStore &s, const Session &x) { s.setDecision(Decision::yes, x.b.id); }, true },
        { "decision, unknown image", [&](ContentStore &s, const Session &) { s.setDecision(Decision::no, unknown); }, false },
        { "favourite, known image", [](ContentStore &s, const Session &x) { s.toggleFavorite(x.b.id); }, true },
        { "favourite, unknown image", [&](ContentStore &s, const Session &) { s.toggleFavorite(unknown); }, false },
        { "tag, known image", [&](ContentStore &s, const Session &x) { s.toggleTag(unknown, x.b.id); }, true },
        { "tag, unknown image", [&](ContentStore &s, const Session &x) { s.toggleTag(x.b.id, unknown); }, false },
        { "Folio tag", [](ContentStore &s, const Session &) { s.addFolioTag(QString()); }, true },
        { "reshuffle", [](ContentStore &s, const Session &) { s.reshuffle(); }, true },
        { "remove, empty set", [](ContentStore &s, const Session &) { s.removeImages({}); }, false },
        { "remove, unknown id", [&](ContentStore &s, const Session &) { s.removeImages({ unknown }); }, true },
        { "clear library", [](ContentStore &s, const Session &) { s.clearLibrary(); }, true },
        { "save new layout", [](ContentStore &s, const Session &) { s.saveCustomLayout(CustomLayout {}); }, true },
        { "delete known layout", [](ContentStore &s, const Session &x) { s.deleteCustomLayout(x.cluster.id); }, true },
        { "delete unknown layout", [&](ContentStore &s, const Session &) { s.deleteCustomLayout(unknown); }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        Session x(f);
        const std::vector<ImageItem> itemsBefore = x.store->items();
        c.run(*x.store, x);
        // Waits for the asynchronous save before events and writes are counted. Being an ASSERT, a
        // failed wait ends the whole test, not just this case.
        ASSERT_TRUE(x.store->waitForSaves());
        EXPECT_EQ(f.events, c.persists ? QStringList { QStringLiteral("saved") } : QStringList {});
        EXPECT_EQ(x.store->folioDirty(), c.persists);
        EXPECT_EQ(f.disk.writes().size(), c.persists ? 1u : 0u); // the one file the operation changed
        // A non-persisting case must not change the items in memory either.
        if (!c.persists) {
            EXPECT_EQ(x.store->items(), itemsBefore);
        }
    }
}

TEST(StoreSession, OperationsByIdChangeOnlyTheFirstMatch)
{
    StoreFixture f;
    Session x(f);
    ContentStore &s = *x.store;
    const QUuid tag = QUuid::createUuid();

    // All three edits land on row 0, the first item with a's id; row 1 must come out untouched.
    s.setDecision(Decision::maybe, x.a.id);
    s.toggleFavorite(x.a.id);
    s.toggleTag(tag, x.a.id);
    EXPECT_EQ(s.items()[0].decision, Decision::maybe);
    EXPECT_TRUE(s.items()[0].isFavorite);
    EXPECT_EQ(s.items()[0].tagIDs, std::vector<QUuid> { tag });
    EXPECT_EQ(s.items()[1], x.twin);

    CustomLayout renamed = x.collage;
    renamed.name = QStringLiteral("Renamed");
    // Saving a layout whose id already exists replaces the first match in place, so the count
    // stays at 3 and the twin at index 2 is unchanged.
    s.saveCustomLayout(renamed);
    ASSERT_EQ(s.customLayouts().size(), 3u);
    EXPECT_EQ(s.customLayouts()[0], renamed); // in place
    EXPECT_EQ(s.customLayouts()[2], x.collageTwin);
    const CustomLayout added;
    // A layout with an id not yet stored is appended at the end.
    s.saveCustomLayout(added);
    EXPECT_EQ(s.customLayouts().back(), added);

    // Deleting goes for every layout of that id.
    s.deleteCustomLayout(x.collage.id);
    // Both collage and collageTwin go, leaving cluster and the appended layout in their order.
    EXPECT_EQ(s.customLayouts(), (std::vector<CustomLayout> { x.cluster, added }));
    EXPECT_EQ(s.customLayoutsOfKind(ProductKind::cluster), std::vector<CustomLayout> { x.cluster });
    EXPECT_EQ(s.customLayoutsOfKind(ProductKind::collage), std::vector<CustomLayout> { added });
    EXPECT_TRUE(s.customLayoutsOfKind(ProductKind::canvas).empty());
}

// Views redraw the rows a decision, favourite or tag changed; they never take
// the whole list again for one of them.
TEST(StoreSession, DecisionsFavouritesAndTagsAnnounceTheRowsTheyChanged)
{
    const QUuid unknown = QUuid::createUuid();
    const QUuid tag = QUuid::createUuid();
    struct Case
    {
        const char *name;
        std::function<void(ContentStore &, const Session &)> run;
        QList<QList<int>> announced;
    };
    // Each case lists the payload of each itemsUpdated emission: at most one emission, with the
    // rows in ascending order and no repeats. An id that matches no item gives no signal at all.
    const std::vector<Case> cases {
        { "decision", [](ContentStore &s, const Session &x) { s.setDecision(Decision::no, x.b.id); }, { { 2 } } },
        { "favourite", [](ContentStore &s, const Session &x) { s.toggleFavorite(x.b.id); }, { { 2 } } },
        { "tag", [&](ContentStore &s, const Session &x) { s.toggleTag(tag, x.a.id); }, { { 0 } } },
        { "decisions, given in any order",
            [&](ContentStore &s, const Session &x) {
                // The ids come as b, unknown, a. The unknown id is skipped and the rows are sorted
                // to {0, 2}. Row 1, the twin, is not reported because only the first match of a's
                // id is touched.
                s.setDecisions(Decision::maybe, { x.b.id, unknown, x.a.id });
            },
            { { 0, 2 } } },
        { "favourites, an id twice",
            [](ContentStore &s, const Session &x) {
                // b appears four times and a twice, yet each row is announced once in a single
                // signal.
                s.toggleFavorites({ x.b.id, x.b.id, x.a.id, x.b.id, x.a.id, x.b.id });
            },
            { { 0, 2 } } },
        { "tags of many",
            [&](ContentStore &s, const Session &x) {
                s.toggleTags(tag, { x.b.id, x.a.id, x.b.id, x.a.id, x.b.id });
            },
            { { 0, 2 } } },
        { "unknown photo", [&](ContentStore &s, const Session &) { s.setDecision(Decision::no, unknown); }, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        Session x(f);
        // Both spies are created after the Session settled, so the setup's signals are not
        // counted.
        QSignalSpy updated(x.store.get(), &ContentStore::itemsUpdated);
        QSignalSpy wholeList(x.store.get(), &ContentStore::itemsChanged);
        c.run(*x.store, x);
        QList<QList<int>> announced;
        // The first argument of each emission holds the list of row indices.
        for (const QList<QVariant> &signal : updated)
            announced.append(signal.at(0).value<QList<int>>());
        EXPECT_EQ(announced, c.announced);
        // None of these edits may fall back to announcing the whole list.
        EXPECT_EQ(wholeList.count(), 0);
    }
}

TEST(StoreSession, TagsToggleTheFirstOccurrenceAndListInStudioOrder)
{
    StoreFixture f;
    Session x(f);
    ContentStore &s = *x.store;
    // Adds one studio tag through the settings, so Folio tags and studio tags can be compared
    // below.
    AppSettings settings = s.settings();
    TagDef studio;
    studio.name = QStringLiteral("Studio");
    settings.tags = { studio };
    s.setSettings(settings);

    // A new Folio tag carries the given name, an empty key and no colour.
    const TagDef folio = s.addFolioTag(QStringLiteral("Mum's pick"));
    EXPECT_EQ(s.folioTags(), std::vector<TagDef> { folio });
    EXPECT_EQ(folio.name, QStringLiteral("Mum's pick"));
    EXPECT_TRUE(folio.key.isEmpty());
    EXPECT_FALSE(folio.colorHex.has_value());
    // Adding the same name again yields a new id, so names do not identify Folio tags.
    EXPECT_NE(folio.id, s.addFolioTag(QStringLiteral("Mum's pick")).id);

    // Applied Folio tag first, then the studio tag, then one no tag list has.
    const QUuid stray = QUuid::createUuid();
    // The tags go onto b in the order Folio, studio, stray.
    for (const QUuid &id : { folio.id, studio.id, stray })
        s.toggleTag(id, x.b.id);
    // The studio tag lists before the Folio tag whatever order they were applied in, and the stray
    // id, which no tag list defines, is left out.
    EXPECT_EQ(s.tagsForImage(s.items()[2]), (std::vector<TagDef> { studio, folio }));

    // A second toggle removes the studio tag; the other ids keep the order they were applied in.
    s.toggleTag(studio.id, x.b.id);
    EXPECT_EQ(s.items()[2].tagIDs, (std::vector<QUuid> { folio.id, stray }));

    ImageItem twice = s.items()[2];
    twice.tagIDs = { stray, folio.id, stray };
    // This replaces every item with this one, so it becomes row 0.
    s.setItems({ twice });
    // Only the first occurrence of the stray id is removed: {stray, folio, stray} becomes {folio,
    // stray}.
    s.toggleTag(stray, twice.id);
    EXPECT_EQ(s.items()[0].tagIDs, (std::vector<QUuid> { folio.id, stray }));
}

TEST(StoreSession, SlideshowFollowsTheShowOrderAndFallsBackToImportOrder)
{
    StoreFixture f;
    const auto store = f.makeStore();
    const ImageItem a = f.makeImage(QStringLiteral("a.jpg"));
    const ImageItem b = f.makeImage(QStringLiteral("b.jpg"));
    const ImageItem c = f.makeImage(QStringLiteral("c.jpg"));
    // aTwin shares a's id and is last in import order.
    ImageItem aTwin = f.makeImage(QStringLiteral("a2.jpg"));
    aTwin.id = a.id;
    store->setItems({ a, b, c, aTwin });
    const QUuid gone = QUuid::createUuid();
    struct Case
    {
        const char *name;
        std::vector<QUuid> order;
        std::vector<ImageItem> expected;
    };
    // An empty order, or one naming only removed ids, falls back to import order with all four
    // items. A partial order shows only the ids it lists that still exist, each by its first
    // match, so {c, gone, a} gives {c, a} without b or aTwin. A repeated id is shown each time it
    // is listed.
    const std::vector<Case> cases {
        { "never shuffled", {}, { a, b, c, aTwin } },
        { "only removed images", { gone }, { a, b, c, aTwin } },
        { "partial order leaves new images out", { c.id, gone, a.id }, { c, a } },
        { "repeated id", { b.id, b.id }, { b, b } },
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        // The same store is reused, and each call replaces the order, so the cases do not build on
        // one another.
        store->setShuffledOrder(t.order);
        EXPECT_EQ(store->slideshowItems(), t.expected);
    }

    // A reshuffle orders every image once.
    store->setItems({ a, b, c });
    store->reshuffle();
    std::vector<QUuid> order = store->shuffledOrder();
    std::sort(order.begin(), order.end());
    std::vector<QUuid> ids { a.id, b.id, c.id };
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(order, ids);
}

TEST(StoreSession, RemovingImagesTakesTheirFilesAndTheCartLinesThatUseThem)
{
    StoreFixture f;
    const auto store = f.makeObservedStore();
    const ImageItem a = f.makeImage(QStringLiteral("a.jpg"));
    const ImageItem b = f.makeImage(QStringLiteral("b.jpg"));
    ImageItem stray = f.makeImage(QStringLiteral("stray.jpg"));
    // A damaged session naming files outside the data folder, one of them the original.
    stray.originalPath = f.makeFile(f.tmp.path() + QStringLiteral("/originals"), QStringLiteral("stray.jpg"));
    stray.displayPath = stray.originalPath;
    stray.thumbnailPath = f.paths.cacheFolder() + QStringLiteral("/../globals.json");
    // A file named like a's original, outside the data folder; removing a must leave it.
    const QString originalA = f.makeFile(f.tmp.path() + QStringLiteral("/originals"), QStringLiteral("a.jpg"));
    store->setItems({ a, b, stray });
    store->setShuffledOrder({ b.id, a.id, stray.id });

    // This line uses a, so it is dropped along with its thumbnail in the cart folder.
    CartItem shared; // a collage of a and b
    shared.imageIDs = { b.id, a.id };
    shared.thumbnailPath = f.makeFile(f.paths.cartFolder(), QStringLiteral("shared.png"));
    CartItem ofB;
    ofB.imageIDs = { b.id };
    ofB.thumbnailPath = f.makeFile(f.paths.cartFolder(), QStringLiteral("b.png"));
    // A collection line with no image ids survives the removal.
    CartItem collection;
    collection.kind = CartLineKind::collection;
    CartItem outside; // a thumbnail outside the data folder stays on disk
    outside.imageIDs = { stray.id };
    outside.thumbnailPath = f.makeFile(f.tmp.path() + QStringLiteral("/Pictures"), QStringLiteral("mine.png"));
    store->setCart({ shared, ofB, collection, outside });
    f.settle(*store);
    // The spies start after settle, so only the removal's signals are counted.
    QSignalSpy removed(store.get(), &ContentStore::itemsRemoved);
    QSignalSpy wholeList(store.get(), &ContentStore::itemsChanged);

    store->removeImages({ a.id, stray.id });

    // Views hear which rows went.
    ASSERT_EQ(removed.count(), 1);
    // Rows 0 and 2 of a, b, stray go out in one signal.
    EXPECT_EQ(removed.at(0).at(0).value<QList<int>>(), (QList<int> { 0, 2 }));
    EXPECT_EQ(wholeList.count(), 0);
    EXPECT_EQ(store->items(), std::vector<ImageItem> { b });
    EXPECT_EQ(store->shuffledOrder(), std::vector<QUuid> { b.id });
    EXPECT_EQ(store->cart(), (std::vector<CartItem> { ofB, collection }));
    EXPECT_FALSE(QFileInfo::exists(a.displayPath));
    EXPECT_FALSE(QFileInfo::exists(a.thumbnailPath));
    EXPECT_FALSE(QFileInfo::exists(shared.thumbnailPath));
    for (const QString &kept : { b.displayPath, b.thumbnailPath, ofB.thumbnailPath, originalA, stray.originalPath,
             f.paths.globalsFile(), outside.thumbnailPath }) {
        SCOPED_TRACE(kept.toStdString());
        EXPECT_TRUE(QFileInfo::exists(kept));
    }
    // Forces the queued save; the removal gives exactly one "saved" event.
    store->flushPendingSave();
    EXPECT_EQ(f.events, QStringList { QStringLiteral("saved") });
}

TEST(StoreSession, ClearLibraryKeepsTheOrderAndDeletesTheCache)
{
    StoreFixture f;
    const auto store = f.makeObservedStore();
    const ImageItem a = f.makeImage(QStringLiteral("a.jpg"));
    store->setItems({ a });
    store->setShuffledOrder({ a.id });
    CartItem line;
    line.imageIDs = { a.id };
    line.thumbnailPath = f.makeFile(f.paths.cartFolder(), QStringLiteral("P.png"));
    store->setCart({ line });
    store->setCustomerName(QStringLiteral("Ann"));
    const TagDef tag = store->addFolioTag(QStringLiteral("Hers"));
    f.settle(*store);

    // Clearing empties the items and the show order and deletes the whole cache folder. The cart
    // lines with their thumbnails in the cart folder, the customer name and the Folio tags all
    // stay.
    store->clearLibrary();
    EXPECT_TRUE(store->items().empty());
    EXPECT_TRUE(store->shuffledOrder().empty());
    EXPECT_FALSE(QFileInfo::exists(f.paths.cacheFolder()));
    EXPECT_EQ(store->cart(), std::vector<CartItem> { line });
    EXPECT_TRUE(QFileInfo::exists(line.thumbnailPath));
    EXPECT_EQ(store->customerName(), QStringLiteral("Ann"));
    EXPECT_EQ(store->folioTags(), std::vector<TagDef> { tag });
    // Clearing queues exactly one save.
    store->flushPendingSave();
    EXPECT_EQ(f.events, QStringList { QStringLiteral("saved") });
}

// "Remove All Images" with no Folio write under way: a digital-file line
// shows its photo's thumbnail, which lives in the cache folder; it stays, for
// as long as the line names it, and everything else of the cache goes.
TEST(StoreSession, ClearLibraryKeepsThePictureADigitalFileLineShows)
{
    StoreFixture f;
    const auto store = f.makeStore();
    const ImageItem a = f.makeImage(QStringLiteral("a.jpg"));
    const ImageItem b = f.makeImage(QStringLiteral("b.jpg"));
    store->setItems({ a, b });
    // Creates one cart line for b; the asserts below check that its thumbnail path is b's
    // thumbnail in the cache.
    store->addDigitalFiles(QStringLiteral("Digital file"), 15, { b });
    f.settle(*store);
    ASSERT_EQ(store->cart().size(), 1u);
    const CartItem line = store->cart()[0];
    ASSERT_EQ(line.thumbnailPath, b.thumbnailPath);

    store->clearLibrary();
    EXPECT_TRUE(store->items().empty());
    EXPECT_EQ(store->cart(), std::vector<CartItem> { line });
    EXPECT_TRUE(QFileInfo::exists(b.thumbnailPath)) << "the line's picture was deleted";
    for (const QString &gone : { a.displayPath, a.thumbnailPath, b.displayPath }) {
        SCOPED_TRACE(gone.toStdString());
        EXPECT_FALSE(QFileInfo::exists(gone));
    }
    // Of the cache, only b's thumbnail file remains.
    EXPECT_EQ(QDir(f.paths.cacheFolder()).entryList(QDir::Files), QStringList { QFileInfo(b.thumbnailPath).fileName() });

    // Saved with its picture; the picture goes with the line.
    ASSERT_TRUE(store->waitForSaves());
    // A fresh store from the same fixture loads the saved cart and finds the line with its
    // thumbnail path.
    EXPECT_EQ(f.makeStore()->cart(), std::vector<CartItem> { line });
    // Once no line names the thumbnail, removing the line deletes the file.
    store->removeCartLine(line.id);
    EXPECT_FALSE(QFileInfo::exists(b.thumbnailPath));
}

TEST(StoreSession, TheFirstDecisionStartsTheTimerOnce)
{
    StoreFixture f;
    const auto store = f.makeStore();
    const ImageItem a = f.makeImage(QStringLiteral("a.jpg"));
    store->setItems({ a });
    // The store reads the fixture clock, so lastAutosave starts at the build time, and moving
    // f.clock stands for time passing.
    const QDateTime built = f.clock;

    // Favourites, tags and the show order start nothing.
    f.clock = built.addSecs(60);
    store->toggleFavorite(a.id);
    store->toggleTag(QUuid::createUuid(), a.id);
    store->reshuffle();
    // A decision on an id no item has starts nothing either.
    store->setDecision(Decision::no, QUuid::createUuid());
    EXPECT_FALSE(store->bucketingStarted());
    EXPECT_FALSE(store->autosaveTimerStarted());
    EXPECT_EQ(store->lastAutosave(), built);

    f.clock = built.addSecs(120);
    // The first decision on a known image starts bucketing and the timer, and stamps lastAutosave
    // with the current clock, 120 s after build.
    store->setDecision(Decision::maybe, a.id);
    EXPECT_TRUE(store->bucketingStarted());
    EXPECT_TRUE(store->autosaveTimerStarted());
    EXPECT_EQ(store->lastAutosave(), built.addSecs(120));

    f.clock = built.addSecs(180);
    // A later decision leaves the stamp at 120 s, so the timer starts only once.
    store->setDecision(Decision::no, a.id);
    EXPECT_EQ(store->lastAutosave(), built.addSecs(120));
    EXPECT_TRUE(store->autosaveTimerStarted());
}
