/*
 * Checks ChooseCommands, which applies a decision, a favourite, a tag, a quick tag or a removal to
 * a list of photo ids held in a ContentStore. Each test starts from a settled store of three
 * photos and one settings tag, and reads the results back through the store and the saved events
 * its observer records.
 */
#include "choose/ChooseCommands.h"

#include "store/ContentStore.h"
#include "store/StoreFixture.h"
#include "support/FakeDialogs.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

struct ChooseCommandsTest : ::testing::Test
{
    StoreFixture fx;
    std::unique_ptr<ContentStore> store;
    QList<QUuid> ids;
    TagDef studioTag;

    // The settings tag Wall Art with key w is written before the store is made; the quick-tag
    // tests match typed names against it.
    void SetUp() override
    {
        AppSettings settings;
        studioTag.name = QStringLiteral("Wall Art");
        studioTag.key = QStringLiteral("w");
        settings.tags = { studioTag };
        fx.writeGlobals(settings);
        store = fx.makeObservedStore();
        std::vector<ImageItem> items;
        for (const char *name : { "a.jpg", "b.jpg", "c.jpg" }) {
            items.push_back(fx.makeImage(QString::fromLatin1(name)));
            ids.append(items.back().id);
        }
        store->setItems(items);
        // Settling here keeps setup's own saves out of the counts, so a test that changes nothing
        // reads 0.
        fx.settle(*store);
    }

    // Indexes the store's current order, which shifts when photos are removed.
    const ImageItem &item(int i) const { return store->items()[size_t(i)]; }
    // The saves so far, the one the last commands left pending included.
    qsizetype saves()
    {
        // Flushing first makes a save that is still pending show up in the count.
        store->flushPendingSave();
        return fx.events.count(QStringLiteral("saved"));
    }
};

} // namespace

TEST_F(ChooseCommandsTest, DecisionForTheSelectionSavesOnce)
{
    ChooseCommands commands(*store);
    // The random third id matches no photo and is skipped.
    commands.setDecision({ ids[0], ids[2], QUuid::createUuid() }, Decision::no);
    EXPECT_EQ(item(0).decision, Decision::no);
    // The untouched photo keeps its decision from setup, yes.
    EXPECT_EQ(item(1).decision, Decision::yes);
    EXPECT_EQ(item(2).decision, Decision::no);
    // Two photos changed, and one save covers both.
    EXPECT_EQ(saves(), 1);
    EXPECT_TRUE(store->bucketingStarted());
}

TEST_F(ChooseCommandsTest, FavouriteIsAllOrNone)
{
    ChooseCommands commands(*store);
    store->toggleFavorite(ids[1]);
    // With only one of three a favourite, the toggle makes all three favourites; with all three
    // favourites, the next toggle clears all.
    commands.toggleFavourite(ids);
    EXPECT_TRUE(item(0).isFavorite && item(1).isFavorite && item(2).isFavorite);
    commands.toggleFavourite(ids);
    EXPECT_FALSE(item(0).isFavorite || item(1).isFavorite || item(2).isFavorite);
    // An unknown id counts as not a favourite and changes nothing itself.
    commands.toggleFavourite({ ids[0], QUuid::createUuid() });
    // The unknown id keeps the set from being all favourites, so each toggle sets ids[0] rather
    // than clearing it.
    EXPECT_TRUE(item(0).isFavorite);
    commands.toggleFavourite({ ids[0], QUuid::createUuid() });
    EXPECT_TRUE(item(0).isFavorite);
}

TEST_F(ChooseCommandsTest, TagIsAllOrNone)
{
    ChooseCommands commands(*store);
    store->toggleTag(studioTag.id, ids[0]);
    // ids[0] already has the tag and ids[1] does not, so the tag is added to both and ids[0] keeps
    // a single copy.
    commands.toggleTag(studioTag, { ids[0], ids[1] });
    EXPECT_TRUE(commands.hasTag(ids[0], studioTag) && commands.hasTag(ids[1], studioTag));
    EXPECT_EQ(item(0).tagIDs.size(), 1u);
    commands.toggleTag(studioTag, { ids[0], ids[1] });
    EXPECT_FALSE(commands.hasTag(ids[0], studioTag) || commands.hasTag(ids[1], studioTag));
}

TEST_F(ChooseCommandsTest, QuickTagUsesAnExistingTagWhateverTheCaseAndNeverRemoves)
{
    ChooseCommands commands(*store);
    store->toggleTag(studioTag.id, ids[0]);
    // Spaces and the tab are trimmed and case is ignored, so this names the settings tag.
    const auto used = commands.applyQuickTag(QStringLiteral("  wall ART\t"), ids);
    ASSERT_TRUE(used);
    EXPECT_EQ(used->id, studioTag.id);
    EXPECT_TRUE(store->folioTags().empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(item(i).tagIDs, std::vector<QUuid> { studioTag.id });
}

TEST_F(ChooseCommandsTest, QuickTagWithANewNameMakesOneFolioTag)
{
    ChooseCommands commands(*store);
    const auto first = commands.applyQuickTag(QStringLiteral("Mum's pick"), { ids[0] });
    // The same name in another case reuses the folio tag the first call made, which keeps the
    // first call's spelling.
    const auto second = commands.applyQuickTag(QStringLiteral("mum's PICK"), { ids[1] });
    ASSERT_EQ(store->folioTags().size(), 1u);
    EXPECT_EQ(store->folioTags()[0].name, "Mum's pick");
    EXPECT_TRUE(store->folioTags()[0].key.isEmpty());
    EXPECT_FALSE(store->folioTags()[0].colorHex);
    EXPECT_EQ(first->id, second->id);
    EXPECT_TRUE(commands.hasTag(ids[1], *first));
}

TEST_F(ChooseCommandsTest, BlankQuickTagChangesNothing)
{
    ChooseCommands commands(*store);
    // A no-break space counts as blank too.
    EXPECT_FALSE(commands.applyQuickTag(QStringLiteral(" \t\u00a0"), ids));
    // An empty selection gives no tag even for a real name.
    EXPECT_FALSE(commands.applyQuickTag(QStringLiteral("New"), {}));
    EXPECT_TRUE(store->folioTags().empty());
    store->flushPendingSave();
    EXPECT_EQ(saves(), 0);
}

TEST_F(ChooseCommandsTest, RemovalAsksAndRemovesOnlyOnRemove)
{
    ChooseCommands commands(*store);
    FakeDialogs dialogs;
    // Answers are taken in order as button indices: 1 is Cancel, -1 is no answer, 0 is Remove.
    dialogs.alertAnswers = { 1, -1, 0 };
    EXPECT_FALSE(commands.confirmRemoval(dialogs, { ids[0], ids[1] }));
    EXPECT_FALSE(commands.confirmRemoval(dialogs, { ids[0], ids[1] }));
    EXPECT_EQ(store->items().size(), 3u);

    const QString thumbnail = item(0).thumbnailPath;
    EXPECT_TRUE(commands.confirmRemoval(dialogs, { ids[0], ids[1] }));
    ASSERT_EQ(store->items().size(), 1u);
    EXPECT_EQ(item(0).id, ids[2]);
    // Removing a photo also deletes its thumbnail file.
    EXPECT_FALSE(QFile::exists(thumbnail));

    ASSERT_EQ(dialogs.alerts.size(), 3u);
    EXPECT_EQ(dialogs.alerts[0].title, "Remove 2 photos from the folio?");
    EXPECT_EQ(dialogs.alerts[0].buttons, (QStringList { "Remove", "Cancel" }));
    // No answer (Escape) keeps the photo.
    EXPECT_FALSE(commands.confirmRemoval(dialogs, { ids[2] }));
    EXPECT_EQ(dialogs.alerts.back().title, "Remove this photo from the folio?");
    EXPECT_EQ(store->items().size(), 1u);
    // Nothing selected: no question at all.
    EXPECT_FALSE(commands.confirmRemoval(dialogs, {}));
    // Four alerts: the three above and the single-photo one; the empty call asked nothing.
    EXPECT_EQ(dialogs.alerts.size(), 4u);
}
