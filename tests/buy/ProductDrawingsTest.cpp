// The render views: their sizes and openings in points, where a placed photo
// lands, and what collages, clusters and flat products show at known points.
#include "ProductFixtures.h"

#include "buy/CroppedImage.h"
#include "buy/ProductDrawing.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace productfixtures;

namespace {

const QColor board(40, 40, 40);

QImage render(const ProductDrawing &view)
{
    return productdrawing::renderProductDrawing(view, 2);
}

RenderedCell cellAt(int id, QRectF rect, QImage image = {}, CellShape shape = CellShape::rectangle)
{
    RenderedCell c;
    c.id = id;
    c.rect = rect;
    c.image = std::move(image);
    c.shape = shape;
    return c;
}

} // namespace

TEST(ProductDrawings, FramedAssemblyTakesItsInchSizeTimesTheFactor)
{
    FramedDesign design; // portrait 4:5, 16 inches, 2-inch mount
    FrameStyle frame;
    frame.widthInchesParsed = 1;
    const FramedAssemblyDrawing view { design, frame, QImage(), QImage(), 10, MountStyle {} };
    EXPECT_EQ(productdrawing::productDrawingSize(view), QSizeF(188, 220));
    EXPECT_EQ(view.openingRect(), QRectF(30, 30, 128, 160));

    // Without a frame the width is 0; a frame whose swatch could not be read
    // keeps its width and leaves its band clear.
    const FramedAssemblyDrawing unframed { design, std::nullopt, QImage(), swatch(), 10, MountStyle {} };
    EXPECT_EQ(productdrawing::productDrawingSize(unframed), QSizeF(168, 200));
    const QImage image = render(view);
    EXPECT_EQ(pixelAt(image, QPointF(5, 100)).alpha(), 0);
    EXPECT_TRUE(near(pixelAt(image, QPointF(20, 100)), MountStyle::defaultFill(), 2));
    EXPECT_TRUE(near(pixelAt(render(unframed), QPointF(5, 100)), MountStyle::defaultFill(), 2));
}

TEST(CroppedImage, PhotoCoversTheBoxThenZoomsAndMoves)
{
    struct Case
    {
        QSizeF box;
        QSizeF photo;
        Placement placement;
        QRectF rect;
    };
    const Case cases[] = {
        { { 100, 100 }, { 200, 100 }, { std::nullopt, 1, 0, 0 }, { -50, 0, 200, 100 } },
        { { 100, 100 }, { 200, 100 }, { std::nullopt, 2, 0, 0 }, { -150, -50, 400, 200 } },
        { { 100, 100 }, { 200, 100 }, { std::nullopt, 0.5, 0, 0 }, { -50, 0, 200, 100 } }, // below 1 counts as 1
        { { 100, 100 }, { 200, 100 }, { std::nullopt, 1, 0.1, -0.2 }, { -40, -20, 200, 100 } },
        { { 200, 100 }, { 100, 200 }, { std::nullopt, 1, 0, 0 }, { 0, -150, 200, 400 } },
        { { 200, 100 }, { 0, 200 }, { std::nullopt, 1, 0, 0 }, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.width() << "x" << c.box.height() << " zoom " << c.placement.zoom);
        EXPECT_EQ(croppedimage::photoRect(c.box, c.photo, c.placement), c.rect);
    }
}

TEST(FlatProduct, ShowsThePlacedPhotoAndNothingElse)
{
    FlatProductDrawing flat { 8, 6, quadrantPhoto(400, 300), Placement {}, 10 };
    EXPECT_EQ(productdrawing::productDrawingSize(flat), QSizeF(80, 60));
    QImage image = render(flat);
    EXPECT_TRUE(near(pixelAt(image, { 20, 15 }), QColor(220, 30, 30)));
    EXPECT_TRUE(near(pixelAt(image, { 60, 15 }), QColor(30, 200, 30)));
    EXPECT_TRUE(near(pixelAt(image, { 20, 45 }), QColor(30, 30, 220)));
    EXPECT_TRUE(near(pixelAt(image, { 60, 45 }), QColor(230, 220, 30)));

    flat.placement.zoom = 0.5;
    EXPECT_EQ(render(flat), image);

    // A quarter of the width to the right: the red half now starts at 20.
    flat.placement = Placement { std::nullopt, 1, 0.25, 0 };
    image = render(flat);
    EXPECT_TRUE(near(pixelAt(image, { 25, 15 }), QColor(220, 30, 30)));
    EXPECT_TRUE(near(pixelAt(image, { 65, 15 }), QColor(30, 200, 30)));

    // Without a photo: the grey placeholder.
    flat.image = QImage();
    EXPECT_TRUE(near(pixelAt(render(flat), { 5, 5 }), croppedimage::placeholderFill()));
}

TEST(CollageRender, CellsSitInsideMountAndFrame)
{
    CollageDrawing view { QSizeF(20, 10), 2, 1, QImage(), { cellAt(0, QRectF(0.5, 0.5, 0.25, 0.5)) }, 10, MountStyle {} };
    EXPECT_EQ(productdrawing::productDrawingSize(view), QSizeF(260, 160));
    EXPECT_EQ(view.cellRect(view.cells[0]), QRectF(130, 80, 50, 50));
}

TEST(CollageRender, EmptyCellsShowThePlaceholderClippedToTheirShape)
{
    const MountStyle style { QColor(Qt::white), std::nullopt, false };
    // A circle cell in a 2 × 1 rectangle is drawn as an ellipse.
    CollageDrawing view { QSizeF(20, 10), 1, 0, QImage(),
        { cellAt(0, QRectF(0, 0, 1, 1), QImage(), CellShape::circle),
            cellAt(1, QRectF(0, 0, 0.25, 0.25), QImage(), CellShape::rectangle) },
        10, style };
    const QImage image = render(view);
    const QColor placeholder = croppedimage::placeholderFill();
    // Inside the ellipse, away from the symbol: placeholder; in the corner
    // of the cell outside the ellipse: the board.
    EXPECT_TRUE(near(pixelAt(image, { 10 + 30, 10 + 50 }), placeholder));
    EXPECT_TRUE(near(pixelAt(image, { 10 + 170, 10 + 50 }), placeholder));
    EXPECT_TRUE(near(pixelAt(image, { 10 + 185, 10 + 92 }), QColor(Qt::white)));
    // Between the ellipse's left end and the frame edge the board shows.
    EXPECT_TRUE(near(pixelAt(image, { 5, 60 }), QColor(Qt::white)));
    // The rectangular cell drawn on top keeps square corners.
    EXPECT_TRUE(near(pixelAt(image, { 10 + 47, 10 + 22 }), placeholder, 40));
}

TEST(CollageRender, ShapedCellsClipTheirPhotoAndOutlineIt)
{
    const MountStyle style { QColor(Qt::white), QColor(Qt::blue), false };
    CollageDrawing view { QSizeF(10, 10), 0, 0, QImage(),
        { cellAt(0, QRectF(0, 0, 1, 1), quadrantPhoto(300, 300), CellShape::oval) }, 100, style };
    const QImage image = render(view);
    EXPECT_TRUE(near(pixelAt(image, { 300, 300 }), QColor(220, 30, 30))); // photo inside
    EXPECT_TRUE(near(pixelAt(image, { 700, 700 }), QColor(230, 220, 30)));
    EXPECT_TRUE(near(pixelAt(image, { 40, 40 }), QColor(Qt::white))); // board outside
    // The outline in the keyline colour, 0.03 inch wide, centred on the edge.
    EXPECT_TRUE(near(pixelAt(image, { 500, 1 }), QColor(Qt::blue), 10));
    EXPECT_TRUE(near(pixelAt(image, { 1, 500 }), QColor(Qt::blue), 10));
    EXPECT_TRUE(near(pixelAt(image, { 490, 6 }), QColor(220, 30, 30), 10));
}

TEST(ClusterRender, EachCellIsAFramedPictureWithItsOwnMount)
{
    RenderedCell first = cellAt(0, QRectF(0, 0, 13.0 / 43, 1), quadrantPhoto());
    RenderedCell second = cellAt(1, QRectF(15.0 / 43, 0, 13.0 / 43, 1), quadrantPhoto());
    second.mountInches = 0;
    const MountStyle style { board, std::nullopt, false };
    const ClusterDrawing view { QSizeF(43, 15), 1.5, 1, swatch(), { first, second }, 10, style };
    EXPECT_EQ(productdrawing::productDrawingSize(view), QSizeF(430, 150));
    EXPECT_EQ(view.cellRect(second), QRectF(150, 0, 130, 150));
    EXPECT_EQ(view.unit(second).openingRect(), view.unit(second).innerRect());
    EXPECT_EQ(view.unit(first).openingRect(), QRectF(25, 25, 80, 100));

    const QImage image = render(view);
    // 1.2 inches in from the left of each frame: board in the first, photo
    // edge to edge in the second.
    EXPECT_TRUE(near(pixelAt(image, { 12, 75 }), board));
    EXPECT_TRUE(near(pixelAt(image, { 150 + 12, 40 }), QColor(220, 30, 30), 40));
    // The moulding is drawn round every picture.
    EXPECT_EQ(pixelAt(image, { 155, 75 }).alpha(), 255);
}

TEST(ClusterRender, FramesCastAShadowDownwards)
{
    const ClusterDrawing view { QSizeF(10, 10), 1, 0.5, swatch(), { cellAt(0, QRectF(0.2, 0.2, 0.6, 0.6)) }, 20, MountStyle {} };
    EXPECT_DOUBLE_EQ(view.shadowRadius(), 2);
    const QImage image = render(view);
    // The frame covers 40 … 160; the shadow falls 2 points lower.
    const int below = pixelAt(image, { 100, 161 }).alpha();
    const int above = pixelAt(image, { 100, 39 }).alpha();
    EXPECT_GT(below, 20);
    EXPECT_LT(above, below);
    EXPECT_EQ(pixelAt(image, { 100, 10 }).alpha(), 0);
    EXPECT_EQ(pixelAt(image, { 100, 100 }).alpha(), 255);
}

TEST(ProductDrawings, TwoFactorsDifferOnlyInScale)
{
    const MountStyle style { QColor(230, 225, 210), QColor(Qt::black), true };
    auto collageAt = [&](double k) {
        return CollageDrawing { QSizeF(20.5, 20.5), 2, 1, swatch(),
            { cellAt(0, QRectF(0, 0, 10 / 20.5, 10 / 20.5), quadrantPhoto()),
                cellAt(1, QRectF(10.5 / 20.5, 0, 10 / 20.5, 10 / 20.5), quadrantPhoto(), CellShape::rounded),
                cellAt(2, QRectF(0, 10.5 / 20.5, 10 / 20.5, 10 / 20.5)),
                cellAt(3, QRectF(10.5 / 20.5, 10.5 / 20.5, 10 / 20.5, 10 / 20.5), quadrantPhoto(), CellShape::circle) },
            k, style };
    };
    const QImage small = render(collageAt(8));
    const QImage large = render(collageAt(32));
    ASSERT_EQ(large.size(), small.size() * 4);
    // Inch points away from edges, where no width reaches its floor:
    // moulding, board, photos, placeholder.
    const QPointF points[] = { { 0.5, 12 }, { 2, 12 }, { 5.5, 5.5 }, { 11, 5 }, { 17, 8 }, { 6, 18 }, { 8, 24 }, { 14, 22 },
        { 18, 15 }, { 24, 12 }, { 12, 24.1 } };
    for (const QPointF at : points) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        const QColor a = pixelAt(small, at * 8);
        const QColor b = pixelAt(large, at * 32);
        EXPECT_NEAR(lightness(a), lightness(b), 12) << a.name().toStdString() << " " << b.name().toStdString();
        EXPECT_EQ(a.alpha(), b.alpha());
    }
}

TEST(ProductDrawings, ProductsTooLargeOrWithoutAreaRenderToNothing)
{
    EXPECT_TRUE(productdrawing::renderProductDrawing(FlatProductDrawing { 0, 8, QImage(), Placement {}, 10 }).isNull());
    EXPECT_TRUE(productdrawing::renderProductDrawing(FlatProductDrawing { 1e6, 1e6, QImage(), Placement {}, 10 }).isNull());
    const QImage one = productdrawing::renderProductDrawing(FlatProductDrawing { 1, 2, QImage(), Placement {}, 10 });
    EXPECT_EQ(one.size(), QSize(20, 40));
    EXPECT_EQ(one.devicePixelRatio(), 2);
}
