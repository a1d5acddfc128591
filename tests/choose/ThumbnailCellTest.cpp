#include "ImageCache.h"
#include "JpegFixtures.h"
#include "PhotoContextMenu.h"
#include "StoreFixture.h"
#include "ThumbnailLoader.h"
#include "ThumbnailView.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QPainter>
#include <QSignalSpy>

namespace {

TagDef tag(const QString &name, std::optional<QString> hex = std::nullopt)
{
    TagDef t;
    t.name = name;
    t.colorHex = std::move(hex);
    return t;
}

QStringList titles(const QMenu &menu)
{
    QStringList out;
    const QList<QAction *> actions = menu.actions();
    for (const QAction *action : actions)
        out.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

} // namespace

TEST(ThumbnailLoader, LoadsOffTheMainThreadAndShowsThePlaceholderForMissingFiles)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/t.jpg");
    ASSERT_TRUE(fixtures::writeJpeg(path, QSize(40, 30)));
    ImageCache cache(10);
    ThumbnailLoader loader(cache);
    QSignalSpy loaded(&loader, &ThumbnailLoader::loaded);

    // The first request answers at once with no picture and loads behind.
    EXPECT_TRUE(loader.image(path).isNull());
    EXPECT_TRUE(loader.image(path).isNull());
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_EQ(loaded.count(), 1); // one load for both requests
    EXPECT_EQ(loaded[0][1].toBool(), true);
    EXPECT_EQ(loader.image(path).size(), QSize(40, 30));

    // For a cell: cut to the cell, filling it, with transparent round corners.
    EXPECT_TRUE(loader.image(path, QSize(20, 20), 2.0, 4).isNull());
    ASSERT_TRUE(loaded.wait(5000));
    const QImage cell = loader.image(path, QSize(20, 20), 2.0, 4);
    EXPECT_EQ(cell.size(), QSize(40, 40));
    EXPECT_EQ(cell.deviceIndependentSize(), QSizeF(20, 20));
    EXPECT_EQ(qAlpha(cell.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(cell.pixel(20, 20)), 255);

    // A missing file keeps the placeholder, is not cached and not retried.
    const QString missing = dir.path() + QStringLiteral("/gone.jpg");
    EXPECT_TRUE(loader.image(missing).isNull());
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_EQ(loaded.last()[1].toBool(), false);
    EXPECT_TRUE(loader.image(missing).isNull());
    EXPECT_EQ(loader.pendingCount(), 0);
    EXPECT_FALSE(cache.contains(missing));
}

TEST(ThumbnailView, MarksSitWhereTheCellPutsThem)
{
    const QRectF cell(0, 0, 200, 200);
    ThumbnailView view;
    view.item.isFavorite = true;
    view.showDecisionBadge = true;
    // Favourite and undecided: the heart, no badge.
    ThumbnailView::Marks marks = view.marks(cell);
    EXPECT_FALSE(marks.heart.isEmpty());
    EXPECT_DOUBLE_EQ(marks.heart.top(), 6);
    EXPECT_DOUBLE_EQ(marks.heart.right(), 194);
    EXPECT_TRUE(marks.badge.isEmpty());

    // Tags without the badge: the chips 6 points above the bottom.
    view.showDecisionBadge = false;
    view.tags = {tag(QStringLiteral("Print")), tag(QStringLiteral("Wall"), QStringLiteral("#FF0000"))};
    marks = view.marks(cell);
    EXPECT_DOUBLE_EQ(marks.chips.bottom(), 194);
    EXPECT_NEAR(marks.chips.center().x(), 100, 1e-9);

    // With a decision and the badge: the badge at the bottom, the chips 3 above it.
    view.showDecisionBadge = true;
    view.item.decision = Decision::yes;
    marks = view.marks(cell);
    EXPECT_DOUBLE_EQ(marks.badge.bottom(), 194);
    EXPECT_DOUBLE_EQ(marks.chips.bottom(), marks.badge.top() - 3);

    // A tag's own colour fills its chip.
    view.item.isFavorite = false;
    view.showDecisionBadge = false;
    view.tags = {tag(QStringLiteral("WWWWWWWW"), QStringLiteral("#00FF00"))};
    QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    QImage photo(10, 10, QImage::Format_RGB32);
    photo.fill(Qt::black);
    {
        QPainter painter(&canvas);
        view.paint(painter, cell, photo);
    }
    const QRectF chips = view.marks(cell).chips;
    const QColor chip = canvas.pixelColor(QPoint(int(chips.left() + 3), int(chips.center().y())));
    EXPECT_GT(chip.green(), 180);
    EXPECT_LT(chip.red(), 40);
}

TEST(PhotoContextMenu, BucketsFavouriteAndTags)
{
    StoreFixture f;
    auto store = f.makeStore();
    AppSettings settings = store->settings();
    settings.tags.clear();
    store->setSettings(settings);
    ImageItem photo = f.makeImage(QStringLiteral("a.jpg"));
    photo.decision = Decision::maybe;
    store->setItems({photo});

    QMenu plain;
    PhotoContextMenu::fill(plain, photo, *store);
    EXPECT_EQ(titles(plain), (QStringList{QStringLiteral("Bucket"), QStringLiteral("Favourite")}));
    QMenu *bucket = plain.actions()[0]->menu();
    ASSERT_NE(bucket, nullptr);
    EXPECT_EQ(titles(*bucket), (QStringList{QStringLiteral("Undecided"), QStringLiteral("Yes"), QStringLiteral("Maybe"),
                                            QStringLiteral("No")}));
    bucket->actions()[3]->trigger();
    EXPECT_EQ(store->items()[0].decision, Decision::no);
    plain.actions()[1]->trigger();
    EXPECT_TRUE(store->items()[0].isFavorite);

    const TagDef folioTag = store->addFolioTag(QStringLiteral("Album"));
    QMenu tagged;
    PhotoContextMenu::fill(tagged, store->items()[0], *store);
    EXPECT_EQ(titles(tagged), (QStringList{QStringLiteral("Bucket"), QStringLiteral("Remove favourite"),
                                           QStringLiteral("-"), QStringLiteral("Album")}));
    tagged.actions()[3]->trigger();
    EXPECT_EQ(store->items()[0].tagIDs, std::vector<QUuid>{folioTag.id});

    // A name with "&" is shown as it is, not as a shortcut letter.
    store->addFolioTag(QStringLiteral("Mum & Dad"));
    QMenu named;
    PhotoContextMenu::fill(named, store->items()[0], *store);
    EXPECT_EQ(named.actions().last()->text(), QStringLiteral("Mum && Dad"));
    EXPECT_EQ(named.actions().last()->iconText(), QStringLiteral("Mum & Dad"));
}
