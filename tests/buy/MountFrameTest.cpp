// The mount layers, the mitred moulding and the blur under them: widths and
// tile placement as values, and what a rendered framed unit shows at known
// points at a thumbnail and a large scale.
#include "ProductFixtures.h"

#include "buy/FramedUnitDrawing.h"
#include "buy/ImageBlur.h"
#include "buy/MitredFrame.h"
#include "buy/MountLayers.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace productfixtures;

namespace {

QImage render(const FramedUnitDrawing &unit, double scale = 2)
{
    QImage image(static_cast<int>(std::ceil(unit.outer.width() * scale)),
        static_cast<int>(std::ceil(unit.outer.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter p(&image);
    unit.paint(p);
    return image;
}

QImage flatPhoto(QColor colour)
{
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

const QColor board(40, 40, 40);

// A picture of 8 × 10 inches in a 2-inch double mount with a white keyline
// and a 1-inch frame: 14 × 16 inches, the opening from (3, 3) to (11, 13).
FramedUnitDrawing unitAt(double ppi, QImage swatchImage = swatch(), QImage photo = flatPhoto(QColor(180, 180, 180)))
{
    MountStyle style { board, QColor(Qt::white), true };
    return FramedUnitDrawing { QSizeF(14 * ppi, 16 * ppi), ppi, 2 * ppi, swatchImage, photo, Placement {}, style, ppi };
}

QPointF inches(double x, double y, double ppi)
{
    return { x * ppi, y * ppi };
}

} // namespace

TEST(MitredFrame, TileLengthPutsTheSwatchShortSideAcrossTheMoulding)
{
    struct Case
    {
        QSizeF swatch;
        double border;
        double tile;
    };
    const Case cases[] = {
        { { 480, 48 }, 10, 100 },
        { { 48, 480 }, 10, 100 },
        { { 100, 100 }, 5, 5 },
        { { 300, 60 }, 1, 5 },
        { { 0, 0 }, 10, 0 },
        { { 50, 0 }, 10, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.swatch.width() << "x" << c.swatch.height() << " b " << c.border);
        EXPECT_DOUBLE_EQ(mitredframe::tileLength(c.swatch, c.border), c.tile);
    }
    EXPECT_EQ(mitredframe::borderWidth(0), 1);
    EXPECT_EQ(mitredframe::borderWidth(-4), 1);
    EXPECT_EQ(mitredframe::borderWidth(0.4), 1);
    EXPECT_EQ(mitredframe::borderWidth(2.5), 2.5);
}

TEST(MitredFrame, SidesRunClockwiseFromTheTopLeft)
{
    using mitredframe::Side;
    const std::array<Side, 4> expected { { { 0, { 0, 0 }, 300 }, { 90, { 300, 0 }, 200 }, { 180, { 300, 200 }, 300 },
        { 270, { 0, 200 }, 200 } } };
    EXPECT_EQ(mitredframe::sides(QSizeF(300, 200)), expected);
}

TEST(MitredFrame, TilesOverlapAndAlternateMirrorImages)
{
    using mitredframe::Tile;
    EXPECT_EQ(mitredframe::tiles(250, 100),
        (std::vector<Tile> { { -0.75, 101.5, false }, { 99.25, 101.5, true }, { 199.25, 101.5, false } }));
    // A tile starts only below the side's length; a short side gets one tile.
    EXPECT_EQ(mitredframe::tiles(200, 100).size(), 2u);
    EXPECT_EQ(mitredframe::tiles(50, 100), (std::vector<Tile> { { -0.75, 101.5, false } }));
    EXPECT_TRUE(mitredframe::tiles(0, 100).empty());
    EXPECT_TRUE(mitredframe::tiles(-5, 100).empty());
    EXPECT_TRUE(mitredframe::tiles(100, 0).empty());
}

TEST(MountLayers, WidthsArePerInchWithAOnePointFloor)
{
    struct Case
    {
        double ppi;
        double keyline;
        double reveal;
        double revealDepth;
        double bevel;
    };
    const Case cases[] = {
        { 72, 4.32, 21.6, 3.6, 4.32 },
        { 16, 1, 4.8, 1, 1 },
        { 50.0 / 3, 1, 5, 1, 1 },
        { 20, 1.2, 6, 1, 1.2 },
        { 10, 1, 3, 1, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ppi);
        EXPECT_NEAR(mountlayers::keylineWidth(c.ppi), c.keyline, 1e-9);
        EXPECT_NEAR(mountlayers::revealWidth(c.ppi), c.reveal, 1e-9);
        EXPECT_NEAR(mountlayers::revealBevelDepth(c.ppi), c.revealDepth, 1e-9);
        EXPECT_NEAR(mountlayers::bevelDepth(c.ppi), c.bevel, 1e-9);
    }
    const QRectF opening(10, 20, 30, 40);
    EXPECT_EQ(mountlayers::keylineRect(opening, 72), QRectF(5.68, 15.68, 38.64, 48.64));
    EXPECT_EQ(mountlayers::revealRect(QRectF(50, 50, 0, 0), 72), QRectF(28.4, 28.4, 43.2, 43.2));
}

TEST(ImageBlur, SpreadsAPointKeepingItsWeight)
{
    QImage image(41, 41, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixelColor(20, 20, Qt::black);
    QImage unchanged = image;
    imageblur::blurImage(unchanged, 0);
    EXPECT_EQ(unchanged, image);

    imageblur::blurImage(image, 8);
    int total = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x)
            total += qAlpha(image.pixel(x, y));
    EXPECT_NEAR(total, 255, 40);
    EXPECT_LT(qAlpha(image.pixel(20, 20)), 255);
    EXPECT_GT(qAlpha(image.pixel(22, 20)), 0);
    EXPECT_EQ(qAlpha(image.pixel(18, 20)), qAlpha(image.pixel(22, 20)));
    EXPECT_EQ(qAlpha(image.pixel(20, 17)), qAlpha(image.pixel(23, 20)));
}

TEST(FramedUnitPainting, LayersShowWhereTheirInchesPutThem)
{
    for (const double ppi : { 10.0, 30.0 }) {
        SCOPED_TRACE(ppi);
        const QImage image = render(unitAt(ppi));
        const double w = mountlayers::keylineWidth(ppi);
        // The board between frame and reveal.
        EXPECT_TRUE(near(pixelAt(image, inches(1.8, 8, ppi)), board)) << pixelAt(image, inches(1.8, 8, ppi)).name().toStdString();
        // The keyline ring just outside the opening, on all four sides.
        for (const QPointF at : { QPointF(3 * ppi - w / 2, 8 * ppi), QPointF(11 * ppi + w / 2, 8 * ppi),
                 QPointF(7 * ppi, 3 * ppi - w / 2), QPointF(7 * ppi, 13 * ppi + w / 2) })
            EXPECT_TRUE(near(pixelAt(image, at), Qt::white, 12)) << at.x() << "," << at.y();
        // The light under-board of the double mount, outside the keyline.
        EXPECT_GT(lightness(pixelAt(image, QPointF(3 * ppi - w - 0.5, 8 * ppi))), 100);
        // The moulding, opaque and brown.
        const QColor moulding = pixelAt(image, inches(0.5, 8, ppi));
        EXPECT_EQ(moulding.alpha(), 255);
        EXPECT_GT(moulding.red(), moulding.blue() + 40);
        // The bevel darkens the opening's corner and its top edge more than
        // its bottom edge; the middle of the photo is untouched.
        const int middle = lightness(pixelAt(image, inches(7, 8, ppi)));
        EXPECT_NEAR(middle, lightness(QColor(180, 180, 180)), 2);
        EXPECT_LT(lightness(pixelAt(image, inches(3.02, 3.02, ppi))), middle - 30);
        // Rows the same number of pixels inside the top and bottom edges.
        const int n = static_cast<int>(std::lround(1.5 * mountlayers::bevelDepth(ppi)));
        const int x = static_cast<int>(14 * ppi);
        const int top = lightness(image.pixelColor(x, static_cast<int>(6 * ppi) + n));
        const int bottom = lightness(image.pixelColor(x, static_cast<int>(26 * ppi) - 1 - n));
        EXPECT_LT(top, bottom - 10);
        EXPECT_LT(bottom, middle);
    }
}

TEST(FramedUnitPainting, ThumbnailAndLargeDrawingAgree)
{
    const QImage small = render(unitAt(10));
    const QImage large = render(unitAt(40));
    // Points away from every edge: moulding, board, under-board, photo.
    const QPointF points[] = { { 0.5, 8 }, { 1.8, 8 }, { 2.5, 8 }, { 7, 8 }, { 5, 10 }, { 7, 0.5 }, { 13.5, 8 }, { 7, 15.5 } };
    for (const QPointF at : points) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        const QColor a = pixelAt(small, at * 10);
        const QColor b = pixelAt(large, at * 40);
        EXPECT_NEAR(lightness(a), lightness(b), 14) << a.name().toStdString() << " " << b.name().toStdString();
        EXPECT_EQ(a.alpha(), b.alpha());
    }
}

TEST(FramedUnitPainting, OnlyWhatTheStyleAsksForIsDrawn)
{
    const double ppi = 30;
    FramedUnitDrawing plain = unitAt(ppi, QImage());
    plain.mountStyle = MountStyle { board, std::nullopt, false };
    const QImage image = render(plain);
    // No keyline, no reveal: board right up to the opening.
    EXPECT_TRUE(near(pixelAt(image, QPointF(3 * ppi - 1, 8 * ppi)), board));
    EXPECT_TRUE(near(pixelAt(image, inches(2.8, 8, ppi)), board));
    // Without a swatch the frame's band stays clear, though it still counts.
    EXPECT_EQ(pixelAt(image, inches(0.5, 8, ppi)).alpha(), 0);
    EXPECT_EQ(plain.openingRect(), QRectF(3 * ppi, 3 * ppi, 8 * ppi, 10 * ppi));
}

TEST(FramedUnitPainting, AnOpeningOfZeroSizeKeepsItsKeylineAndReveal)
{
    const double ppi = 30;
    MountStyle style { board, QColor(Qt::white), true };
    // Mount wider than half the inner size: the opening is clamped to nothing.
    const FramedUnitDrawing unit { QSizeF(10 * ppi, 10 * ppi), 0, 6 * ppi, QImage(), QImage(), Placement {}, style, ppi };
    EXPECT_EQ(unit.openingRect(), QRectF(5 * ppi, 5 * ppi, 0, 0));
    const QImage image = render(unit);
    const double w = mountlayers::keylineWidth(ppi);
    EXPECT_TRUE(near(pixelAt(image, QPointF(5 * ppi, 5 * ppi)), Qt::white, 12)); // a filled square 2w wide
    EXPECT_TRUE(near(pixelAt(image, QPointF(5 * ppi + w - 0.5, 5 * ppi)), Qt::white, 12));
    EXPECT_GT(lightness(pixelAt(image, QPointF(5 * ppi + 0.2 * ppi, 5 * ppi))), 150); // reveal 0.6 inch square
    EXPECT_TRUE(near(pixelAt(image, QPointF(5 * ppi + 0.45 * ppi, 5 * ppi)), board));

    const FramedUnitDrawing framedAway { QSizeF(10 * ppi, 10 * ppi), 6 * ppi, ppi, swatch(), QImage(), Placement {}, style, ppi };
    EXPECT_TRUE(framedAway.innerRect().isEmpty());
    EXPECT_TRUE(framedAway.openingRect().isEmpty());
}
