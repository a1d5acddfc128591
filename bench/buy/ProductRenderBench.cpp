// Time to draw each product kind as the customer display (1100 points on the
// longer side) and a cart thumbnail (760 points) ask for it, at scale 2.
//
//   bench_product_render [--runs N]
//
// A 2560-pixel display copy (gradients, noise and shapes, saved as JPEG) and
// a moulding swatch are made in a temporary folder and read through the image
// cache as the Buy screen reads them; each product is drawn once to warm the
// cache, then N times (default 20). Prints the mean time per render.
#include "buy/DesignGeometry.h"
#include "buy/DesignImages.h"
#include "store/ImageCache.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Builds a 2560 × 1707 test picture: a diagonal gradient, 300 translucent ellipses from a fixed
// seed so every run draws the same picture, then grain added to every second row.
QImage displayCopy()
{
    QImage image(2560, 1707, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 2560, 1707);
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(1, QColor(230, 190, 120));
    p.fillRect(image.rect(), sky);
    QRandomGenerator rng(7);
    for (int i = 0; i < 300; ++i) {
        p.setBrush(QColor::fromHsv(static_cast<int>(rng.bounded(360)), 120, 200, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(rng.bounded(2560.0), rng.bounded(1707.0)), rng.bounded(200.0), rng.bounded(200.0));
    }
    // The painter is ended before the pixels are edited directly through scanLine.
    p.end();
    // Every second row gets grain: each pixel's channels all move by the same n in -12..11,
    // clamped, so a red of 5 with n = -12 becomes 0.
    for (int y = 0; y < image.height(); y += 2) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = static_cast<int>(rng.bounded(24)) - 12;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    return image;
}

// A 1200 × 120 wood-like strip that darkens towards the bottom.
QImage swatch()
{
    QImage image(1200, 120, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Stripes where (x / 9 + y / 4) is a multiple of 13, such as x = 0 and y = 0, darken
            // red by 30 and green by 15; at y = 0 that gives 40 and 25, so no channel leaves
            // 0..255.
            const int grain = ((x / 9 + y / 4) % 13 == 0) ? 30 : 0;
            image.setPixel(x, y, qRgb(70 + y - grain, 40 + y / 2 - grain / 2, 20 + y / 4));
        }
    }
    return image;
}

// A label for the printed row and the designs that produce it.
struct Product
{
    const char *name;
    BuyDesigns designs;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    int runs = 20;
    // Stopping at argc - 1 means an option always has a value after it; a non-numeric or zero
    // count gives toInt 0, raised to one run.
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--runs")
            runs = std::max(1, QByteArray(argv[i + 1]).toInt());
    }

    QTemporaryDir dir;
    // The frames folder is made first so the swatch can be saved into it.
    QDir(dir.path()).mkpath(QStringLiteral("frames"));
    ImageItem photo;
    photo.displayPath = dir.filePath(QStringLiteral("display.jpg"));
    displayCopy().save(photo.displayPath, "JPEG", 90);
    swatch().save(dir.filePath(QStringLiteral("frames/Walnut_40mm.png")));
    ImageCache cache;
    // DesignImages looks up swatches in the frames folder, so swatchPath below is only the file
    // name.
    const DesignImages images(cache, dir.filePath(QStringLiteral("frames")));

    FrameStyle walnut;
    walnut.swatchPath = QStringLiteral("Walnut_40mm.png");
    // 40 mm expressed in inches, about 1.575.
    walnut.widthInchesParsed = 40 / 25.4;
    const std::vector<FrameStyle> frames { walnut };
    CustomLayout six;
    six.kind = ProductKind::cluster;
    six.aspectW = 3;
    six.aspectH = 2;
    // Three columns by two rows: i % 3 picks x 0.02, 0.35 or 0.68 and i / 3 picks y 0.03 or 0.53,
    // so the last cell ends at 0.97 on both axes.
    for (int i = 0; i < 6; ++i)
        six.cells.push_back(LayoutCell { QUuid::createUuid(), 0.02 + (i % 3) * 0.33, 0.03 + (i / 3) * 0.5, 0.29, 0.44,
            CellShape::rectangle, 1, 1, std::nullopt });
    const std::vector<CustomLayout> layouts { six };
    const std::vector<MountColour> colours = mountcolour::defaultMountColours();
    const std::vector<ImageItem> items { photo };
    const DesignStudio studio { frames, layouts, colours, std::nullopt, std::nullopt, items, &images };

    const Placement placed { photo.id, 1.2, 0.05, 0 };
    std::vector<Product> products;
    BuyDesigns single;
    single.single.frameID = walnut.id;
    single.single.mountColourID = colours[1].id;
    single.single.placement = placed;
    products.push_back({ "framed single, keyline mount", single });
    // Copied from the single design so that only the double mount differs between the two rows.
    BuyDesigns doubled = single;
    doubled.single.doubleMount = true;
    products.push_back({ "framed single, double mount", doubled });
    BuyDesigns collage;
    collage.framedKind = ProductKind::collage;
    collage.collage.frameID = walnut.id;
    collage.collage.layoutID = QStringLiteral("2x3");
    collage.collage.placements = std::vector<Placement>(6, placed);
    products.push_back({ "collage 2x3, framed", collage });
    BuyDesigns cluster;
    cluster.framedKind = ProductKind::cluster;
    cluster.cluster.frameID = walnut.id;
    cluster.cluster.placements = std::vector<Placement>(3, placed);
    products.push_back({ "cluster 1x3", cluster });
    // Starts from the 1 × 3 cluster to keep its frame, then switches to the six-cell layout with
    // six placements.
    BuyDesigns sixFrames = cluster;
    sixFrames.cluster.customLayoutID = six.id;
    sixFrames.cluster.doubleMount = true;
    sixFrames.cluster.placements = std::vector<Placement>(6, placed);
    products.push_back({ "cluster of six frames, double mounts", sixFrames });
    BuyDesigns art;
    art.category = ProductCategory::artPanel;
    art.artPanel.placements = std::vector<Placement>(4, placed);
    products.push_back({ "Wall Art 2x2", art });
    BuyDesigns print;
    print.category = ProductCategory::print;
    print.printDesign.placement = placed;
    products.push_back({ "print 10x8", print });
    BuyDesigns canvas;
    canvas.category = ProductCategory::canvas;
    canvas.canvasDesign.placement = placed;
    products.push_back({ "canvas 20x20", canvas });

    std::printf("%-40s %14s %14s\n", "product", "1100 pt (ms)", "760 pt (ms)");
    for (const Product &product : products) {
        // One geometry per product, reused for both sizes and every timed run.
        const DesignGeometry geometry(product.designs, studio);
        double mean[2] = { 0, 0 };
        const double sizes[2] = { 1100, 760 };
        for (int s = 0; s < 2; ++s) {
            // This untimed render warms the image cache and checks the product draws at all; a
            // null image ends the benchmark with exit code 1.
            if (geometry.productImage(sizes[s]).isNull()) {
                std::fprintf(stderr, "%s did not render\n", product.name);
                return 1;
            }
            QElapsedTimer timer;
            timer.start();
            for (int r = 0; r < runs; ++r)
                geometry.productImage(sizes[s]);
            // Nanoseconds to milliseconds per run: 400,000,000 ns over 20 runs gives 20.0 ms.
            mean[s] = static_cast<double>(timer.nsecsElapsed()) / 1e6 / runs;
        }
        // One row per product, with the 1100-point mean first and the 760-point mean second,
        // matching the header.
        std::printf("%-40s %14.1f %14.1f\n", product.name, mean[0], mean[1]);
    }
    return 0;
}
