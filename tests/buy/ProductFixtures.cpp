/*
 * Builds the synthetic pictures the product tests render from, and the probes that read rendered
 * results back. The swatch is set pixel by pixel and the photo is four flat fills, so every
 * expected colour is known exactly. pixelAt turns a position in points into a device pixel using
 * the image's own scale, and lightness and near compare what is found there with a tolerance.
 */
#include "ProductFixtures.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace productfixtures {

QImage swatch(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // t runs from 0 on the top row to 1 on the bottom row; a one-row swatch uses 0 instead of
        // dividing by zero.
        const double t = h > 1 ? static_cast<double>(y) / (h - 1) : 0;
        for (int x = 0; x < w; ++x) {
            const bool grain = (x / 7 + y / 5) % 11 == 0;
            const int r = static_cast<int>(60 + 120 * t) - (grain ? 25 : 0);
            const int g = static_cast<int>(30 + 80 * t) - (grain ? 15 : 0);
            const int b = static_cast<int>(10 + 40 * t);
            image.setPixel(x, y, qRgb(std::max(r, 0), std::max(g, 0), std::max(b, 0)));
        }
    }
    return image;
}

QImage quadrantPhoto(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, QColor(220, 30, 30));
    // The right and bottom quadrants take w − w / 2 so odd sizes leave no gap: a width of 401
    // splits into 200 and 201.
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(30, 200, 30));
    p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(30, 30, 220));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(230, 220, 30));
    return image;
}

QColor pixelAt(const QImage &image, QPointF points)
{
    const double s = image.devicePixelRatio();
    // With a device pixel ratio of 2 the point 100.3 reads pixel 200; the clamp keeps a point on
    // the far edge inside the image.
    const int x = std::clamp(static_cast<int>(std::floor(points.x() * s)), 0, image.width() - 1);
    const int y = std::clamp(static_cast<int>(std::floor(points.y() * s)), 0, image.height() - 1);
    return image.pixelColor(x, y);
}

int lightness(const QColor &c)
{
    const double a = c.alphaF();
    // Fully transparent gives 1.0, so it reads as white (255).
    auto over = [a](double v) { return v * a + 1.0 * (1 - a); };
    const double l = 0.299 * over(c.redF()) + 0.587 * over(c.greenF()) + 0.114 * over(c.blueF());
    return static_cast<int>(std::lround(255 * l));
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace productfixtures
