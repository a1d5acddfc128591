#include "choose/ChooseGridModel.h"

#include "choose/CompareSession.h"
#include "store/ContentStore.h"
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

struct ChooseGridModelTest : ::testing::Test
{
    StoreFixture fx;
    std::unique_ptr<ContentStore> store = fx.makeStore();
    CompareSession session;
    std::vector<ImageItem> items;

    void SetUp() override
    {
        for (const char *name : { "IMG_10.jpg", "IMG_2.jpg", "IMG_1.jpg", "IMG_3.jpg" })
            items.push_back(fx.makeImage(QString::fromLatin1(name)));
        store->setItems(items);
    }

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
    filter.bucket = Decision::yes;
    model.setFilter(filter);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    store->setDecision(Decision::no, items[1].id); // IMG_2
    EXPECT_EQ(names(model), (QStringList { "IMG_1.jpg", "IMG_3.jpg", "IMG_10.jpg" }));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(removed[0][2].toInt(), 1);
    EXPECT_EQ(reset.count(), 0);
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
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[1][1].toInt(), 4);
    EXPECT_EQ(inserted[1][2].toInt(), 5);

    store->removeImages({ items[2].id, items[3].id });
    EXPECT_EQ(names(model), (QStringList { "A.jpg", "IMG_2.jpg", "IMG_4.jpg", "IMG_5.jpg", "IMG_10.jpg" }));
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(ChooseGridModelTest, SelectionNumbersFollowTheSessionAndRedrawOnlyTheirRows)
{
    ChooseGridModel model(*store, session);
    session.setIds({ items[3].id, items[0].id }); // IMG_3 then IMG_10
    EXPECT_EQ(model.selectionNumber(2), 1);
    EXPECT_EQ(model.selectionNumber(3), 2);
    EXPECT_EQ(model.selectionNumber(0), 0);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    session.toggle(items[3].id); // IMG_10 moves up to 1
    EXPECT_EQ(model.selectionNumber(2), 0);
    EXPECT_EQ(model.selectionNumber(3), 1);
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
    store->addDigitalFiles(QStringLiteral("File"), 5, { items[2] });
    EXPECT_EQ(names(model), (QStringList { "IMG_2.jpg", "IMG_3.jpg", "IMG_10.jpg" }));
    filter.notOrderedOnly = false;
    filter.favoritesOnly = true;
    model.setFilter(filter);
    EXPECT_EQ(model.rowCount(), 0);
    store->toggleFavorite(items[3].id);
    EXPECT_EQ(names(model), (QStringList { "IMG_3.jpg" }));
}
