// Every product kind, with and without mount and frame, drawn through the
// Buy screen's geometry from real files, laid out on one sheet. With
// KSV_GRAB_DIR set the sheet is kept as "product-sheet.png" for looking at.
#include "ProductFixtures.h"

#include "buy/DesignGeometry.h"
#include "buy/DesignImages.h"
#include "store/ImageCache.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace productfixtures;

namespace {

// Owns a temporary studio on disk: a frame swatch, four JPEG photos and one shaped custom layout,
// with the cache and DesignImages that read them.
struct Studio
{
    QTemporaryDir dir;
    ImageCache cache { 20 };
    std::vector<FrameStyle> frames;
    std::vector<CustomLayout> layouts;
    std::vector<MountColour> colours = mountcolour::defaultMountColours();
    std::vector<ImageItem> items;
    std::unique_ptr<DesignImages> images;

    Studio()
    {
        QDir(dir.path()).mkpath(QStringLiteral("frames"));
        // Only the file name in the frame's swatchPath matches this file; the folder it sits in is
        // the one handed to DesignImages below, not the path stored on the frame.
        swatch().save(dir.filePath(QStringLiteral("frames/Walnut_30mm.png")));
        FrameStyle walnut;
        walnut.name = QStringLiteral("Walnut");
        walnut.swatchPath = QStringLiteral("/elsewhere/Walnut_30mm.png");
        // A 30 mm moulding: 30 / 25.4 ≈ 1.18 inches wide.
        walnut.widthInchesParsed = 30 / 25.4;
        frames.push_back(walnut);
        for (int i = 0; i < 4; ++i) {
            ImageItem item;
            item.displayPath = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
            // Widths 600, 700, 800 and 900 against a height of 450 give each photo a different
            // aspect, so the crop differs from cell to cell.
            QImage photo = quadrantPhoto(600 + 100 * i, 450);
            photo.save(item.displayPath, "JPEG", 92);
            items.push_back(item);
        }
        // A 3:2 layout holding a circle, a rounded and an oval cell, so shaped clipping appears on
        // the sheet.
        CustomLayout shaped;
        shaped.aspectW = 3;
        shaped.aspectH = 2;
        LayoutCell a { QUuid::createUuid(), 0.05, 0.1, 0.4, 0.8, CellShape::circle, 1, 1, std::nullopt };
        LayoutCell b { QUuid::createUuid(), 0.55, 0.1, 0.4, 0.35, CellShape::rounded, 1, 1, std::nullopt };
        LayoutCell c { QUuid::createUuid(), 0.55, 0.55, 0.4, 0.35, CellShape::oval, 1, 1, std::nullopt };
        shaped.cells = { a, b, c };
        layouts.push_back(shaped);
        // Declared after cache, images is destroyed first, so DesignImages never outlives the
        // cache it was built with.
        images = std::make_unique<DesignImages>(cache, dir.filePath(QStringLiteral("frames")));
    }

    // The returned studio holds the raw pointer from images, so it must not be used after this
    // Studio is gone.
    DesignStudio studio() const { return { frames, layouts, colours, std::nullopt, std::nullopt, items, images.get() }; }

    std::vector<Placement> placements(int count) const
    {
        std::vector<Placement> out;
        for (int i = 0; i < count; ++i)
            out.push_back(Placement { items[static_cast<size_t>(i) % items.size()].id, 1, 0, 0 });
        return out;
    }
};

struct Sample
{
    const char *name;
    BuyDesigns designs;
};

std::vector<Sample> samples(const Studio &s)
{
    const QUuid frame = s.frames[0].id;
    // Indexes 1 and 4 of the default mount colours, so that list needs at least five entries.
    const QUuid keyline = s.colours[1].id;
    const QUuid cream = s.colours[4].id;
    std::vector<Sample> out;

    BuyDesigns single;
    single.single.frameID = frame;
    single.single.mountColourID = keyline;
    single.single.placement = s.placements(1)[0];
    out.push_back({ "single framed, keyline mount", single });

    // Starts as a copy of single, keeping its frame and photo, then changes mount and aspect.
    BuyDesigns doubled = single;
    doubled.single.mountColourID = cream;
    doubled.single.doubleMount = true;
    doubled.single.aspect = FrameAspect::landscape32;
    out.push_back({ "single framed, double mount", doubled });

    BuyDesigns bare;
    bare.single.mountInches = 0;
    bare.single.aspect = FrameAspect::square;
    bare.single.imageInches = 10;
    // No frame and no photo are set, and the mount is 0.
    out.push_back({ "single without mount, frame or photo", bare });

    BuyDesigns collage;
    collage.framedKind = ProductKind::collage;
    collage.collage.frameID = frame;
    collage.collage.mountColourID = cream;
    collage.collage.placements = s.placements(3);
    out.push_back({ "collage 2x2, three photos", collage });

    // Keeps the collage's frame and three photos, swapping in the custom layout and the other
    // mount colour.
    BuyDesigns shaped = collage;
    shaped.collage.customLayoutID = s.layouts[0].id;
    shaped.collage.mountColourID = keyline;
    out.push_back({ "collage with shaped cells", shaped });

    BuyDesigns cluster;
    cluster.framedKind = ProductKind::cluster;
    cluster.cluster.frameID = frame;
    cluster.cluster.placements = s.placements(3);
    cluster.cluster.setCellMountInches(0, 1);
    out.push_back({ "cluster 1x3, middle without mount", cluster });

    BuyDesigns six = cluster;
    six.cluster.layoutID = QStringLiteral("2x2");
    // Clears the per-cell mounts copied from cluster, so the one set on the 1x3 does not carry
    // over.
    six.cluster.cellMounts.reset();
    six.cluster.doubleMount = true;
    six.cluster.mountColourID = keyline;
    six.cluster.placements = s.placements(4);
    out.push_back({ "cluster 2x2 double keyline mounts", six });

    BuyDesigns art;
    art.category = ProductCategory::artPanel;
    art.artPanel.placements = s.placements(4);
    out.push_back({ "Wall Art 2x2", art });

    BuyDesigns print;
    print.category = ProductCategory::print;
    // Zoomed 1.5 and shifted, so the crop offsets show.
    print.printDesign.placement = Placement { s.items[1].id, 1.5, 0.1, -0.05 };
    out.push_back({ "print 10x8, zoomed", print });

    BuyDesigns canvas;
    canvas.category = ProductCategory::canvas;
    canvas.canvasDesign.placement = s.placements(3)[2];
    out.push_back({ "canvas 20x20", canvas });
    return out;
}

} // namespace

TEST(ProductSheet, EveryKindDrawsItsProductInsideItsSize)
{
    const Studio s;
    const DesignStudio studio = s.studio();
    const int cell = 420;
    const std::vector<Sample> all = samples(s);
    // Four samples per row, rows rounded up: ten samples make three rows, a 1680 × 1260 sheet.
    QImage sheet(cell * 4, cell * static_cast<int>((all.size() + 3) / 4), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(70, 74, 80));
    QPainter painter(&sheet);
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].name);
        const DesignGeometry geometry(all[i].designs, studio);
        const QImage product = geometry.productImage(360);
        ASSERT_FALSE(product.isNull());
        const QSizeF inches = geometry.overallSizeInches();
        const double k = DesignGeometry::productImageScale(inches, 360);
        // The pixel size is expected to be inches × k × 2, within one pixel for rounding.
        EXPECT_NEAR(product.width(), std::ceil(inches.width() * k * 2), 1);
        EXPECT_NEAR(product.height(), std::ceil(inches.height() * k * 2), 1);
        // A point inside the first picture of every product is covered.
        EXPECT_GT(pixelAt(product, QPointF(inches.width() * k / 4, inches.height() * k / 4)).alpha(), 0);

        // deviceIndependentSize divides out the device pixel ratio, so each product is centred in
        // its 420-point cell at its point size.
        const QSizeF shown = product.deviceIndependentSize();
        const QPointF at((static_cast<int>(i) % 4) * cell + (cell - shown.width()) / 2,
            (static_cast<int>(i) / 4) * cell + (cell - shown.height()) / 2);
        painter.drawImage(QRectF(at, shown), product);
    }
    painter.end();
    // Files are written only when KSV_GRAB_DIR is set; otherwise the test just checks sizes and
    // coverage.
    const QString dir = qEnvironmentVariable("KSV_GRAB_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        sheet.save(dir + QStringLiteral("/product-sheet.png"));
        // The top-left corner of the framed single on the customer display.
        const QImage large = DesignGeometry(all[1].designs, studio).productImage(1100);
        large.copy(0, 0, 700, 500).save(dir + QStringLiteral("/product-corner-1100.png"));
    }
}
