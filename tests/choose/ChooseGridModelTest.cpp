/*
 * Checks ChooseGridModel, a list model over a ContentStore's photos, sorted by name, filtered by a
 * ChooseFilter and numbered by a CompareSession's selection. The tests change the store and check
 * that the model tells its views only the rows affected, through dataChanged, rowsInserted and
 * rowsRemoved, with no reset or layout change; sortPasses counts full re-sorts. A
 * QAbstractItemModelTester in Fatal mode checks each signal against the model's rows, and Told
 * records the signals of one change.
 */
#include "choose/ChooseGridModel.h"

#include "choose/CompareSession.h"
#include "store/ContentStore.h"
#include "store/JpegFixtures.h"
#include "store/StoreFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

namespace {

struct ChooseGridModelTest : ::testing::Test
{
    StoreFixture fx;
    std::unique_ptr<ContentStore> store = fx.makeStore();
    CompareSession session;
    std::vector<ImageItem> items;

    void SetUp() override
    {
        // Stored out of name order: items[0..3] are IMG_10, IMG_2, IMG_1 and IMG_3, and sit at
        // grid rows 3, 1, 0 and 2.
        for (const char *name : { "IMG_10.jpg", "IMG_2.jpg", "IMG_1.jpg", "IMG_3.jpg" })
            items.push_back(fx.makeImage(QString::fromLatin1(name)));
        store->setItems(items);
    }

    // A row's display data is the photo's filename.
    static QStringList names(const ChooseGridModel &model)
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out.append(model.index(row).data().toString());
        return out;
    }
};

} // namespace

TEST_F(ChooseGridModelTest, ADecisionHiddenByTheBucketRemovesOnlyItsRow)
{
    ChooseGridModel model(*store, session);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(names(model), (QStringList { "IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_10.jpg" }));

    ChooseFilter filter;
    // Every photo from setup is yes, so this bucket keeps all four rows.
    filter.bucket = Decision::yes;
    model.setFilter(filter);
    // The spies are made after setFilter, so the filter's own change is not counted.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    store->setDecision(Decision::no, items[1].id); // IMG_2
    EXPECT_EQ(names(model), (QStringList { "IMG_1.jpg", "IMG_3.jpg", "IMG_10.jpg" }));
    ASSERT_EQ(removed.count(), 1);
    // rowsRemoved carries (parent, first, last): IMG_2's row 1 alone.
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(removed[0][2].toInt(), 1);
    EXPECT_EQ(reset.count(), 0);
    // IMG_10 moves up from row 3 to row 2, and the removed photo has no row.
    EXPECT_EQ(model.rowOf(items[0].id), 2);
    EXPECT_EQ(model.rowOf(items[1].id), -1);
}

TEST_F(ChooseGridModelTest, NewPhotosAreInsertedInNameOrderAndRemovalsRemove)
{
    ChooseGridModel model(*store, session);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    auto more = items;
    more.push_back(fx.makeImage(QStringLiteral("IMG_4.jpg")));
    more.push_back(fx.makeImage(QStringLiteral("IMG_5.jpg")));
    more.push_back(fx.makeImage(QStringLiteral("A.jpg")));
    store->setItems(more);
    EXPECT_EQ(
        names(model), (QStringList { "A.jpg", "IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_4.jpg", "IMG_5.jpg", "IMG_10.jpg" }));
    // Two inserts: A at row 0, then IMG_4 and IMG_5 as one range, rows 4–5, counted after A's row
    // is in.
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[1][1].toInt(), 4);
    EXPECT_EQ(inserted[1][2].toInt(), 5);

    // Removes IMG_1 and IMG_3 without a reset.
    store->removeImages({ items[2].id, items[3].id });
    EXPECT_EQ(names(model), (QStringList { "A.jpg", "IMG_2.jpg", "IMG_4.jpg", "IMG_5.jpg", "IMG_10.jpg" }));
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(ChooseGridModelTest, SelectionNumbersFollowTheSessionAndRedrawOnlyTheirRows)
{
    ChooseGridModel model(*store, session);
    // Numbers follow the session's order: IMG_3 at row 2 is 1 and IMG_10 at row 3 is 2; unselected
    // rows are 0.
    session.setIds({ items[3].id, items[0].id }); // IMG_3 then IMG_10
    EXPECT_EQ(model.selectionNumber(2), 1);
    EXPECT_EQ(model.selectionNumber(3), 2);
    EXPECT_EQ(model.selectionNumber(0), 0);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Toggling IMG_3 takes it out of the session.
    session.toggle(items[3].id); // IMG_10 moves up to 1
    EXPECT_EQ(model.selectionNumber(2), 0);
    EXPECT_EQ(model.selectionNumber(3), 1);
    // One dataChanged spans rows 2 to 3, the two rows whose numbers changed.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 3);
}

TEST_F(ChooseGridModelTest, CartAndFavouriteFiltersFollowTheStore)
{
    ChooseGridModel model(*store, session);
    ChooseFilter filter;
    filter.notOrderedOnly = true;
    model.setFilter(filter);
    // Putting IMG_1 (items[2]) in the cart as a digital file counts it as ordered.
    store->addDigitalFiles(QStringLiteral("File"), 5, { items[2] });
    EXPECT_EQ(names(model), (QStringList { "IMG_2.jpg", "IMG_3.jpg", "IMG_10.jpg" }));
    filter.notOrderedOnly = false;
    filter.favoritesOnly = true;
    model.setFilter(filter);
    // No photo is a favourite yet.
    EXPECT_EQ(model.rowCount(), 0);
    store->toggleFavorite(items[3].id);
    EXPECT_EQ(names(model), (QStringList { "IMG_3.jpg" }));
}

namespace {

// What the model told its views during one change.
struct Told
{
    explicit Told(ChooseGridModel &model)
        : changed(&model, &QAbstractItemModel::dataChanged)
        , inserted(&model, &QAbstractItemModel::rowsInserted)
        , removed(&model, &QAbstractItemModel::rowsRemoved)
        , reset(&model, &QAbstractItemModel::modelReset)
        , layout(&model, &QAbstractItemModel::layoutChanged)
    {
    }

    // "changed 1-1", "inserted 0-0", "removed 2-2", in order per kind.
    QStringList rows() const
    {
        // Signals are listed by kind, changed then inserted then removed, each kind in arrival
        // order; the order across kinds is lost. dataChanged gives an index pair, and row signals
        // give (parent, first, last).
        QStringList out;
        for (const QList<QVariant> &s : changed)
            out << QStringLiteral("changed %1-%2").arg(s[0].toModelIndex().row()).arg(s[1].toModelIndex().row());
        for (const QList<QVariant> &s : inserted)
            out << QStringLiteral("inserted %1-%2").arg(s[1].toInt()).arg(s[2].toInt());
        for (const QList<QVariant> &s : removed)
            out << QStringLiteral("removed %1-%2").arg(s[1].toInt()).arg(s[2].toInt());
        return out;
    }

    // The spies record from the moment the Told is made, so only later signals count.
    QSignalSpy changed, inserted, removed, reset, layout;
};

} // namespace

// A decision, favourite or tag moves only its own row, and the Folio is
// sorted again only when a changed photo's name (the grid's sort key) moved.
TEST_F(ChooseGridModelTest, AChangedPhotoMovesOnlyItsRowAndSortsOnlyWhenItsNameMoved)
{
    // Rows by name: IMG_1 (items[2]), IMG_2 (items[1]), IMG_3 (items[3]), IMG_10 (items[0]).
    const QUuid tag = QUuid::createUuid();
    struct Case
    {
        const char *name;
        ChooseFilter filter;
        std::function<void(ContentStore &, const std::vector<ImageItem> &)> change;
        QStringList shown;
        QStringList told;
        int sorts;
    };
    ChooseFilter none;
    ChooseFilter yes;
    yes.bucket = Decision::yes;
    ChooseFilter maybe;
    maybe.bucket = Decision::maybe;
    ChooseFilter favourites;
    favourites.favoritesOnly = true;
    ChooseFilter tagged;
    tagged.tags = { tag };
    const std::vector<Case> cases {
        { "decision, no filter", none, [](ContentStore &s, const auto &i) { s.setDecision(Decision::no, i[1].id); },
            { "IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_10.jpg" }, { "changed 1-1" }, 0 },
        { "favourite, no filter", none, [](ContentStore &s, const auto &i) { s.toggleFavorite(i[0].id); },
            { "IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_10.jpg" }, { "changed 3-3" }, 0 },
        { "tag, no filter", none, [&](ContentStore &s, const auto &i) { s.toggleTag(tag, i[3].id); },
            { "IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_10.jpg" }, { "changed 2-2" }, 0 },
        { "two decisions, no filter", none,
            [](ContentStore &s, const auto &i) {
                // IMG_10 at row 3 and IMG_1 at row 0 are not neighbours, so they are told as two
                // ranges rather than 0–3.
                s.setDecisions(Decision::maybe, { i[0].id, i[2].id });
            },
            { "IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_10.jpg" }, { "changed 0-0", "changed 3-3" }, 0 },
        { "decision, still in the bucket", yes, [](ContentStore &s, const auto &i) { s.setDecision(Decision::yes, i[1].id); },
            { "IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_10.jpg" }, {}, 0 },
        { "decision, out of the bucket", yes, [](ContentStore &s, const auto &i) { s.setDecision(Decision::no, i[3].id); },
            { "IMG_1.jpg", "IMG_2.jpg", "IMG_10.jpg" }, { "removed 2-2" }, 0 },
        { "decisions, into the bucket", maybe,
            [](ContentStore &s, const auto &i) {
                // The inserts match the store's order, not the order of the ids given: IMG_10 into
                // the empty grid at 0, IMG_1 before it at 0, then IMG_3 between them at 1.
                s.setDecisions(Decision::maybe, { i[0].id, i[3].id, i[2].id });
            },
            { "IMG_1.jpg", "IMG_3.jpg", "IMG_10.jpg" }, { "inserted 0-0", "inserted 0-0", "inserted 1-1" }, 0 },
        { "favourite, into the filter", favourites, [](ContentStore &s, const auto &i) { s.toggleFavorite(i[3].id); },
            { "IMG_3.jpg" }, { "inserted 0-0" }, 0 },
        { "tag, into the filter", tagged, [&](ContentStore &s, const auto &i) { s.toggleTag(tag, i[0].id); }, { "IMG_10.jpg" },
            { "inserted 0-0" }, 0 },
        { "renamed photo", none,
            [](ContentStore &s, const auto &i) {
                auto renamed = i;
                // Renaming IMG_1 to IMG_20 moves its sort key, so one full sort follows and the
                // row signals go unchecked.
                renamed[2].filename = QStringLiteral("IMG_20.jpg");
                s.setItems(renamed);
            },
            { "IMG_2.jpg", "IMG_3.jpg", "IMG_10.jpg", "IMG_20.jpg" }, {}, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from setup's photos with a new model, so one case's change does not
        // carry into the next.
        store->setItems(items);
        ChooseGridModel model(*store, session);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // The filter is set before sortsBefore and Told, so only the case's change is measured.
        model.setFilter(c.filter);
        const int sortsBefore = model.sortPasses();
        Told told(model);
        c.change(*store, items);
        EXPECT_EQ(names(model), c.shown);
        EXPECT_EQ(model.sortPasses() - sortsBefore, c.sorts);
        if (c.sorts == 0) {
            EXPECT_EQ(told.rows(), c.told);
            EXPECT_EQ(told.reset.count(), 0);
            EXPECT_EQ(told.layout.count(), 0);
        }
        // rowOf must stay the inverse of itemAt after every change.
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_EQ(model.rowOf(model.itemAt(row).id), row);
    }
}

// Photos of an import come one at a time into their place by name, without a
// sort of the Folio; a name already shown puts the new photo after the rows
// of that name, where a sort in the store's order would put it.
TEST_F(ChooseGridModelTest, ImportedPhotosComeIntoTheirPlaceWithoutASort)
{
    ChooseGridModel model(*store, session);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const int sortsBefore = model.sortPasses();
    Told told(model);
    const QString folder = fx.tmp.path() + QStringLiteral("/card");
    ASSERT_TRUE(fixtures::writeJpeg(folder + QStringLiteral("/IMG_4.jpg"), { 60, 40 }));
    ASSERT_TRUE(fixtures::writeJpeg(folder + QStringLiteral("/A.jpg"), { 60, 40 }));
    // The import runs in the background; the wait allows up to 20 seconds for both photos to
    // arrive.
    store->importImages({ QUrl::fromLocalFile(folder) });
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 6, 20000);
    EXPECT_EQ(names(model), (QStringList { "A.jpg", "IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_4.jpg", "IMG_10.jpg" }));
    // A goes in at row 0, and IMG_4 at row 4 once A has pushed the rest down.
    EXPECT_EQ(told.rows(), (QStringList { "inserted 0-0", "inserted 4-4" }));
    EXPECT_EQ(model.sortPasses(), sortsBefore);

    const QString second = fx.tmp.path() + QStringLiteral("/second");
    ASSERT_TRUE(fixtures::writeJpeg(second + QStringLiteral("/IMG_2.jpg"), { 60, 40 }));
    store->importImages({ QUrl::fromLocalFile(second) });
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 7, 20000);
    EXPECT_EQ(
        names(model), (QStringList { "A.jpg", "IMG_1.jpg", "IMG_2.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_4.jpg", "IMG_10.jpg" }));
    // The new IMG_2 comes after the existing one, at row 3.
    EXPECT_EQ(model.itemAt(3).originalPath, second + QStringLiteral("/IMG_2.jpg"));
    EXPECT_EQ(told.rows(), (QStringList { "inserted 0-0", "inserted 4-4", "inserted 3-3" }));

    // Several photos of names already shown, twice in one import.
    const QString third = fx.tmp.path() + QStringLiteral("/third");
    for (const char *name : { "IMG_2.jpg", "IMG_10.jpg", "A.jpg" })
        ASSERT_TRUE(fixtures::writeJpeg(third + QLatin1Char('/') + QLatin1String(name), { 60, 40 }));
    const QString fourth = fx.tmp.path() + QStringLiteral("/fourth");
    ASSERT_TRUE(fixtures::writeJpeg(fourth + QStringLiteral("/IMG_2.jpg"), { 60, 40 }));
    // Two folders in one import bring two more IMG_2 photos plus an IMG_10 and an A, so 7 + 4 = 11
    // rows.
    store->importImages({ QUrl::fromLocalFile(third), QUrl::fromLocalFile(fourth) });
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 11, 20000);
    // A new model sorts the store from scratch, and matching it row by row shows each insert
    // landed where a full sort would put it.
    ChooseGridModel sorted(*store, session);
    ASSERT_EQ(sorted.rowCount(), 11);
    for (int row = 0; row < model.rowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(model.itemAt(row).id, sorted.itemAt(row).id);
        EXPECT_EQ(model.rowOf(model.itemAt(row).id), row);
    }
    EXPECT_EQ(model.sortPasses(), sortsBefore);
    EXPECT_EQ(told.reset.count(), 0);
    EXPECT_EQ(told.layout.count(), 0);
}

// The cart and the settings do not move the grid's rows, nor redraw them,
// unless the "not ordered" filter or the tags are concerned.
TEST_F(ChooseGridModelTest, CartAndSettingsChangesLeaveTheRowsAlone)
{
    ChooseGridModel model(*store, session);
    // The digital option is added before sortsBefore and Told, so only the changes below are
    // measured.
    store->addDigitalOption(QStringLiteral("File"), 5);
    const int sortsBefore = model.sortPasses();
    {
        Told told(model);
        store->addDigitalFiles(QStringLiteral("File"), 5, { items[2] });
        store->setCartQuantity(store->cart().front().id, 3);
        AppSettings settings = store->settings();
        // A VAT change touches settings the grid does not show.
        settings.vatRatePercent += 1;
        store->setSettings(settings);
        EXPECT_EQ(told.rows(), QStringList());
        EXPECT_EQ(told.reset.count() + told.layout.count(), 0);
        EXPECT_EQ(model.sortPasses(), sortsBefore);
    }

    // A new tag name is drawn on every cell that shows tags.
    {
        Told told(model);
        AppSettings settings = store->settings();
        TagDef tag;
        tag.name = QStringLiteral("Album");
        settings.tags.push_back(tag);
        store->setSettings(settings);
        // Adding a tag is one dataChanged over all four rows.
        EXPECT_EQ(told.rows(), QStringList { "changed 0-3" });
        EXPECT_EQ(model.sortPasses(), sortsBefore);
    }

    // With "not ordered", a photo the cart takes leaves the grid.
    ChooseFilter filter;
    filter.notOrderedOnly = true;
    model.setFilter(filter);
    // IMG_3 joins IMG_1 in the cart, so with not ordered both leave the grid.
    store->addDigitalFiles(QStringLiteral("File"), 5, { items[3] });
    EXPECT_EQ(names(model), (QStringList { "IMG_2.jpg", "IMG_10.jpg" }));
}
