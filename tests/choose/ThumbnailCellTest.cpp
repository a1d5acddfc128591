/*
 * Exercises the code that feeds and draws the choose grid's cells. ThumbnailLoader reads pictures
 * through an ImageCache off the main thread and emits loaded when each finishes. ThumbnailDrawing
 * places and paints a cell's heart, badge and tag chips. ChooseCellDelegate draws a whole cell for
 * a ChooseGridModel over a store. photocontextmenu::fill builds a photo's menu whose actions write
 * back to the store. The loader tests rely on a first request returning a null image and a later
 * loaded signal; the drawing tests compare pixels of painted canvases.
 */
#include "choose/ChooseCellDelegate.h"
#include "choose/ChooseGridModel.h"
#include "choose/CompareSession.h"
#include "choose/PhotoContextMenu.h"
#include "choose/ThumbnailDrawing.h"
#include "choose/ThumbnailLoader.h"
#include "platform/TextStyle.h"
#include "store/ImageCache.h"
#include "store/JpegFixtures.h"
#include "store/OutsidePicture.h"
#include "store/StoreFixture.h"
#include "support/ReadsLeftBehind.h"
#include "support/TestGate.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Builds a tag with only a name and, if given, a colour such as "#FF0000"; without one, colorHex
// stays unset.
TagDef tag(const QString &name, std::optional<QString> hex = std::nullopt)
{
    TagDef t;
    t.name = name;
    t.colorHex = std::move(hex);
    return t;
}

// Lists a menu's entries by their text, with "-" for each separator, so a whole menu compares
// against one QStringList.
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
    // The spy records every loaded signal; its second argument, read by index below, tells whether
    // the load succeeded.
    QSignalSpy loaded(&loader, &ThumbnailLoader::loaded);

    // The first request answers at once with no picture and loads behind.
    EXPECT_TRUE(loader.image(path).isNull());
    // A second request before the first finishes is null too and starts no second load, as the
    // count of one shows.
    EXPECT_TRUE(loader.image(path).isNull());
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_EQ(loaded.count(), 1); // one load for both requests
    EXPECT_EQ(loaded[0][1].toBool(), true);
    // Once loaded, the same request answers from the cache with the picture at its full 40×30
    // size.
    EXPECT_EQ(loader.image(path).size(), QSize(40, 30));

    // For a cell: cut to the cell, filling it, with transparent round corners.
    EXPECT_TRUE(loader.image(path, QSize(20, 20), 2.0, 4).isNull());
    ASSERT_TRUE(loaded.wait(5000));
    const QImage cell = loader.image(path, QSize(20, 20), 2.0, 4);
    // 20 points times the ratio 2.0 gives 40 pixels a side, while the device-independent size
    // stays 20×20.
    EXPECT_EQ(cell.size(), QSize(40, 40));
    EXPECT_EQ(cell.deviceIndependentSize(), QSizeF(20, 20));
    // The corner pixel is fully transparent and the centre fully opaque, which shows the rounded
    // corners.
    EXPECT_EQ(qAlpha(cell.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(cell.pixel(20, 20)), 255);

    // A missing file keeps the placeholder, is not cached and not retried.
    const QString missing = dir.path() + QStringLiteral("/gone.jpg");
    EXPECT_TRUE(loader.image(missing).isNull());
    ASSERT_TRUE(loaded.wait(5000));
    // A failed load still emits loaded, with false as its success flag.
    EXPECT_EQ(loaded.last()[1].toBool(), false);
    EXPECT_TRUE(loader.image(missing).isNull());
    // No pending load after the second request shows the missing path was not queued again.
    EXPECT_EQ(loader.pendingCount(), 0);
    EXPECT_FALSE(cache.contains(missing));
}

TEST(ThumbnailLoader, GoingAwayWhileReadsAreStuckFinishesAndDropsTheLoadsNotStarted)
{
    TestGate gate;
    QTemporaryDir dir;
    std::atomic<int> reads { 0 };
    // The cache's reader counts each call and then blocks on the gate, so every read that starts
    // stays stuck until the gate opens.
    ImageCache cache(10, ImageCache::defaultByteLimit, [&reads, wait = gate.waiter()](const QString &path, int side) {
        ++reads;
        wait();
        return outsidepicture::readOutsidePicture(path, side).valueOr(QImage());
    });
    // Holds the gate so the reads stuck at the end of the test can be let go and waited for.
    ReadsLeftBehind leftBehind(gate);
    QStringList paths;
    for (const char *name : { "a.jpg", "b.jpg", "c.jpg" }) {
        paths << dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(fixtures::writeJpeg(paths.back(), QSize(40, 30)));
    }

    auto loader = std::make_unique<ThumbnailLoader>(cache);
    for (const QString &path : std::as_const(paths))
        EXPECT_TRUE(loader->image(path).isNull());
    // Both readers are stuck, the third load waits behind them.
    ASSERT_TRUE(gate.reached(2));
    // Destroying the loader while both reads block must return without waiting for them; a
    // watchdog opening the gate would mean the destructor had waited.
    loader.reset();
    EXPECT_FALSE(gate.watchdogOpened()) << "the loader waited for the stuck reads";

    ASSERT_TRUE(leftBehind.end());
    // Only the two started reads ran; the queued third load was dropped and never read its file.
    EXPECT_EQ(reads, 2);
}

TEST(ThumbnailDrawing, MarksSitWhereTheCellPutsThem)
{
    const QRectF cell(0, 0, 200, 200);
    ThumbnailDrawing view;
    view.item.isFavorite = true;
    view.showDecisionBadge = true;
    // Favourite and undecided: the heart, no badge.
    ThumbnailDrawing::Marks marks = view.marks(cell);
    EXPECT_FALSE(marks.heart.isEmpty());
    // Top 6 and right 194 put the heart 6 points in from the 200-point cell's top-right corner.
    EXPECT_DOUBLE_EQ(marks.heart.top(), 6);
    EXPECT_DOUBLE_EQ(marks.heart.right(), 194);
    EXPECT_TRUE(marks.badge.isEmpty());

    // Tags without the badge: the chips 6 points above the bottom.
    view.showDecisionBadge = false;
    // Two chips, one with no colour of its own and one red.
    view.tags = { tag(QStringLiteral("Print")), tag(QStringLiteral("Wall"), QStringLiteral("#FF0000")) };
    marks = view.marks(cell);
    EXPECT_DOUBLE_EQ(marks.chips.bottom(), 194);
    // The chips are centred: their middle is at x 100 of the 200-wide cell.
    EXPECT_NEAR(marks.chips.center().x(), 100, 1e-9);

    // With a decision and the badge: the badge at the bottom, the chips 3 above it.
    view.showDecisionBadge = true;
    view.item.decision = Decision::yes;
    marks = view.marks(cell);
    EXPECT_DOUBLE_EQ(marks.badge.bottom(), 194);
    // The badge takes the bottom place the chips had, and the chips move up to end 3 points above
    // the badge.
    EXPECT_DOUBLE_EQ(marks.chips.bottom(), marks.badge.top() - 3);

    // A tag's own colour fills its chip.
    view.item.isFavorite = false;
    view.showDecisionBadge = false;
    // One chip in pure green; its colour is sampled 3 points in from the chip's left edge at
    // mid-height.
    view.tags = { tag(QStringLiteral("WWWWWWWW"), QStringLiteral("#00FF00")) };
    QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
    // The canvas and the photo are both black, so any green at the sample comes from the chip.
    canvas.fill(Qt::black);
    QImage photo(10, 10, QImage::Format_RGB32);
    photo.fill(Qt::black);
    {
        QPainter painter(&canvas);
        view.paint(painter, cell, photo);
    }
    const QRectF chips = view.marks(cell).chips;
    const QColor chip = canvas.pixelColor(QPoint(int(chips.left() + 3), int(chips.center().y())));
    // Pure green drawn there gives high green and low red, with room left for blending.
    EXPECT_GT(chip.green(), 180);
    EXPECT_LT(chip.red(), 40);
}

TEST(ChooseCellDelegate, DrawsAFileNameWithUnderscoresWholeInsideTheCell)
{
    StoreFixture fx;
    const std::unique_ptr<ContentStore> store = fx.makeStore();
    const ImageItem underscored = fx.makeImage(QStringLiteral("IMG_1002.jpg"));
    const ImageItem spaced = fx.makeImage(QStringLiteral("IMG 1002.jpg"));
    // The two names differ only in an underscore against a space, so any pixel where their
    // drawings differ belongs to the underscore.
    store->setItems({ underscored, spaced });
    CompareSession session;
    ChooseGridModel model(*store, session);
    ImageCache cache(10);
    ThumbnailLoader thumbnails(cache);
    ChooseCellDelegate delegate(model, thumbnails);
    delegate.setSide(120);
    const QSize cell = delegate.cellSize();
    const QFontMetrics metrics(textstyle::font(textstyle::Style::caption2));
    // The cell's height, less the thumbnail side and nameGap, is the name's line, which must be at
    // least the font's full height.
    EXPECT_GE(cell.height() - delegate.side() - ChooseCellDelegate::nameGap, metrics.height())
        << "the name's line holds the font's ascent and descent";

    // The cell is drawn at the top of a canvas twice its height: whatever
    // falls below the cell is cut off in the grid, where the next row begins.
    QWidget grid; // the view the delegate draws for
    const auto draw = [&](const ImageItem &item) {
        // The canvas is twice the cell's height, so anything drawn below the cell stays on the
        // canvas and can be counted.
        QImage canvas(cell.width(), cell.height() * 2, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), cell);
        option.palette = grid.palette();
        option.widget = &grid;
        delegate.paint(&painter, option, model.index(model.rowOf(item.id)));
        return canvas;
    };
    const QImage withUnderscore = draw(underscored);
    const QImage withSpace = draw(spaced);
    // Counts the non-white pixels in rows top up to, but not including, bottom.
    const auto inked = [](const QImage &image, int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != qRgb(255, 255, 255);
        return count;
    };
    // Rows from the cell's bottom to the canvas's bottom must stay white.
    EXPECT_EQ(inked(withUnderscore, cell.height(), withUnderscore.height()), 0) << "nothing of the name hangs below the cell";
    EXPECT_GT(inked(withSpace, delegate.side(), cell.height()), 0) << "the name is drawn";

    // The underscore's own pixels: the two names differ only there.
    int underscorePixels = 0;
    int lowestRow = -1;
    // Scans the name's line below the thumbnail; since y rises, lowestRow ends on the last row
    // where the two drawings differ.
    for (int y = delegate.side(); y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            if (withUnderscore.pixel(x, y) != withSpace.pixel(x, y)) {
                ++underscorePixels;
                lowestRow = y;
            }
        }
    }
    EXPECT_GT(underscorePixels, 0) << "the underscore is drawn inside the cell";

    // How far below the baseline the font draws the underscore, drawn free of any box.
    const auto freeDrawn = [&](const QString &name) {
        // Drawn with its baseline at metrics.height(), so freeLowestRow minus metrics.height() is
        // how far the underscore falls below the baseline.
        QImage canvas(cell.width(), metrics.height() * 3, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.setFont(textstyle::font(textstyle::Style::caption2));
        painter.setPen(textstyle::secondary(&grid));
        painter.drawText(QPointF(2, metrics.height()), name);
        return canvas;
    };
    const QImage freeUnderscore = freeDrawn(underscored.filename);
    const QImage freeSpace = freeDrawn(spaced.filename);
    int freeLowestRow = -1;
    for (int y = 0; y < freeUnderscore.height(); ++y)
        for (int x = 0; x < freeUnderscore.width(); ++x)
            if (freeUnderscore.pixel(x, y) != freeSpace.pixel(x, y))
                freeLowestRow = y;
    ASSERT_GE(freeLowestRow, 0);
    // The name's line starts at side plus nameGap, so its baseline is one ascent lower; equal
    // depths below the two baselines show the underscore was not cut off.
    const int baseline = delegate.side() + ChooseCellDelegate::nameGap + metrics.ascent();
    EXPECT_EQ(lowestRow - baseline, freeLowestRow - metrics.height()) << "the underscore reaches as low as the font draws it";
}

TEST(PhotoContextMenu, BucketsFavouriteAndTags)
{
    StoreFixture f;
    auto store = f.makeStore();
    AppSettings settings = store->settings();
    // With the settings' tags cleared, the first menu holds only the bucket submenu and the
    // favourite entry.
    settings.tags.clear();
    store->setSettings(settings);
    ImageItem photo = f.makeImage(QStringLiteral("a.jpg"));
    photo.decision = Decision::maybe;
    store->setItems({ photo });

    QMenu plain;
    photocontextmenu::fill(plain, photo, *store);
    EXPECT_EQ(titles(plain), (QStringList { QStringLiteral("Bucket"), QStringLiteral("Favourite") }));
    QMenu *bucket = plain.actions()[0]->menu();
    ASSERT_NE(bucket, nullptr);
    EXPECT_EQ(titles(*bucket),
        (QStringList { QStringLiteral("Undecided"), QStringLiteral("Yes"), QStringLiteral("Maybe"), QStringLiteral("No") }));
    // In the order Undecided, Yes, Maybe, No, index 3 sets the decision to No.
    bucket->actions()[3]->trigger();
    EXPECT_EQ(store->items()[0].decision, Decision::no);
    // Triggering the favourite entry sets isFavorite, after which the entry reads "Remove
    // favourite".
    plain.actions()[1]->trigger();
    EXPECT_TRUE(store->items()[0].isFavorite);

    // A Folio tag adds a separator and then one entry named after the tag.
    const TagDef folioTag = store->addFolioTag(QStringLiteral("Album"));
    QMenu tagged;
    photocontextmenu::fill(tagged, store->items()[0], *store);
    EXPECT_EQ(titles(tagged),
        (QStringList {
            QStringLiteral("Bucket"), QStringLiteral("Remove favourite"), QStringLiteral("-"), QStringLiteral("Album") }));
    // Triggering the tag entry gives the photo that tag as its only tag.
    tagged.actions()[3]->trigger();
    EXPECT_EQ(store->items()[0].tagIDs, std::vector<QUuid> { folioTag.id });

    // A name with "&" is shown as it is, not as a shortcut letter.
    store->addFolioTag(QStringLiteral("Mum & Dad"));
    QMenu named;
    photocontextmenu::fill(named, store->items()[0], *store);
    // The text doubles the "&" so the menu shows it literally; iconText keeps the name as it was
    // given.
    EXPECT_EQ(named.actions().last()->text(), QStringLiteral("Mum && Dad"));
    EXPECT_EQ(named.actions().last()->iconText(), QStringLiteral("Mum & Dad"));
}
