/*
 * Checks the symbol lookup. Every listed name must draw a pixmap of the asked size in only the
 * given colour, and a device pixel ratio must scale the pixel size. An unknown or empty name must
 * give a null result and one log line each. A message handler swapped in around those two lookups
 * collects the log into a list.
 */
#include "platform/SymbolIcons.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Filled by captureLog. Cleared at the start of the logging test, so it holds only that test's
// lines.
QStringList g_log;

void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log.append(message);
}

// Share of pixels drawn at all, and whether every drawn pixel has the tint's hue.
struct Coverage
{
    int drawn = 0;
    bool allTinted = true;
};

// A pixel counts as drawn when at least half opaque (alpha 128 or more). A drawn pixel breaks
// allTinted if its red, green or blue is more than 2 from the tint's, so small rounding still
// passes.
Coverage coverage(const QPixmap &pixmap, const QColor &tint)
{
    Coverage c;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor px = image.pixelColor(x, y);
            // Faint edge pixels are skipped, so their blended colour is never checked.
            if (px.alpha() < 128)
                continue;
            ++c.drawn;
            if (qAbs(px.red() - tint.red()) > 2 || qAbs(px.green() - tint.green()) > 2 || qAbs(px.blue() - tint.blue()) > 2)
                c.allTinted = false;
        }
    }
    return c;
}

} // namespace

TEST(SymbolIcons, EveryMappedSymbolDrawsInTheGivenColour)
{
    const QColor coral = QColor::fromRgbF(0.933f, 0.49f, 0.361f);
    const QStringList names = symbolicons::symbolNames();
    ASSERT_GE(names.size(), 90);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(symbolicons::hasSymbol(name));
        const QPixmap pixmap = symbolicons::symbolPixmap(name, coral, 24);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), QSize(24, 24));
        const Coverage c = coverage(pixmap, coral);
        // Between 11 and 575 drawn pixels: the symbol is neither blank nor a filled square.
        EXPECT_GT(c.drawn, 10);
        EXPECT_LT(c.drawn, 24 * 24);
        EXPECT_TRUE(c.allTinted);
        EXPECT_FALSE(symbolicons::symbolIcon(name, coral, 16).isNull());
    }
}

TEST(SymbolIcons, IconCarriesDoubleDensityAndPixmapHonoursRatio)
{
    // Ratio 2.0 doubles the pixels to 40×40 while the device-independent size stays 20×20.
    const QPixmap sharp = symbolicons::symbolPixmap("camera.fill", Qt::white, 20, 2.0);
    EXPECT_EQ(sharp.size(), QSize(40, 40));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(20, 20));
    const QIcon icon = symbolicons::symbolIcon("gearshape", Qt::black, 30);
    EXPECT_TRUE(icon.availableSizes().contains(QSize(30, 30)));
    EXPECT_FALSE(icon.pixmap(QSize(30, 30), 2.0).isNull());
}

TEST(SymbolIcons, UnknownNameGivesNothingAndOneLogLine)
{
    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    const QIcon icon = symbolicons::symbolIcon("no.such.symbol", Qt::red, 16);
    const QPixmap pixmap = symbolicons::symbolPixmap("", Qt::red, 16);
    qInstallMessageHandler(previous);

    EXPECT_TRUE(icon.isNull());
    EXPECT_TRUE(pixmap.isNull());
    EXPECT_FALSE(symbolicons::hasSymbol("no.such.symbol"));
    // One line per failed lookup. Only the unknown name's text is pinned; the empty name's line is
    // just counted.
    ASSERT_EQ(g_log.size(), 2);
    EXPECT_EQ(g_log.at(0), "Kestova: unknown symbol \"no.such.symbol\"");
}
