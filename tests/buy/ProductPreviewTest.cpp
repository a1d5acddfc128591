// The widget that shows a product fitted into its area.
#include "buy/ProductPreview.h"

#include "ProductFixtures.h"

#include "app/GrabSupport.h"

#include <gtest/gtest.h>

using namespace productfixtures;

// Each expected scale is the area less the margin on both sides divided by the inches, taking the
// smaller: 456 × 376 leaves 400 × 320, giving 40 for 10 × 8 and min(50, 32) = 32 for 8 × 10, and 0
// when nothing is left or the product has no width.
TEST(ProductPreview, FitsTheProductInsideTheMargin)
{
    struct Case
    {
        QSizeF inches;
        QSizeF area;
        double margin;
        double ppi;
    };
    const Case cases[] = {
        { { 10, 8 }, { 456, 376 }, 28, 40 }, // the width leads
        { { 8, 10 }, { 456, 376 }, 28, 32 }, // the height leads
        { { 10, 8 }, { 40, 40 }, 28, 0 }, // no room left
        { { 0, 8 }, { 456, 356 }, 0, 0 }, // a product without area
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.inches.width() << "x" << c.inches.height());
        EXPECT_DOUBLE_EQ(ProductPreview::fitPointsPerInch(c.inches, c.area, c.margin), c.ppi);
    }
}

TEST(ProductPreview, DrawsTheProductCentred)
{
    ProductPreview preview;
    preview.resize(456, 376);
    preview.setMargin(28);
    const QImage photo = quadrantPhoto();
    double askedFor = 0;
    // The factory records the scale it is asked to draw at, so the test can check that the preview
    // used the fitted 40.
    preview.setProduct(QSizeF(10, 8), [&](double ppi) {
        askedFor = ppi;
        return ProductDrawing(FlatProductDrawing { 10, 8, photo, Placement {}, ppi });
    });
    const QPixmap grab = preview.grab();
    keepGrab(grab, QStringLiteral("product-preview"));
    EXPECT_EQ(askedFor, 40);
    const QImage image = grab.toImage();
    // 400 × 320 points centred: from (28, 28) to (428, 348).
    EXPECT_TRUE(near(pixelAt(image, { 30, 30 }), QColor(220, 30, 30)));
    EXPECT_TRUE(near(pixelAt(image, { 426, 346 }), QColor(230, 220, 30)));
    // Two points just outside the top-left corner must not show the photo's red.
    EXPECT_FALSE(near(pixelAt(image, { 26, 30 }), QColor(220, 30, 30), 40));
    EXPECT_FALSE(near(pixelAt(image, { 30, 26 }), QColor(220, 30, 30), 40));

    preview.clearProduct();
    // After clearProduct the area where the red quadrant was must no longer show it.
    EXPECT_FALSE(near(preview.grab().toImage().pixelColor(60, 60), QColor(220, 30, 30), 40));
}
