/*
 * Paints the icon into a transparent pixmap sized for the device pixel ratio. A coral rounded
 * square, inset by 6% on each side with corners at 22% of its width, holds a white "k." whose font
 * is 62% of the square's height. icon() gathers seven sizes, all at ratio 1.
 */
#include "AppIcon.h"

#include "Fonts.h"
#include "Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

QPixmap appicon::pixmap(int size, qreal devicePixelRatio)
{
    // Rounded up so no logical pixel is lost: size 17 at ratio 1.5 needs 25.5, so 26 device
    // pixels.
    const int device = int(std::ceil(size * devicePixelRatio));
    QPixmap pixmap(device, device);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A little inset, as desktop icons leave for their shadow.
    const QRectF square = QRectF(0, 0, size, size).adjusted(size * 0.06, size * 0.06, -size * 0.06, -size * 0.06);
    QPainterPath shape;
    shape.addRoundedRect(square, square.width() * 0.22, square.width() * 0.22);
    p.fillPath(shape, palette::windowCoral());

    const QFont font = fonts::roundedFont(square.height() * 0.62, QFont::ExtraBold);
    const QFontMetricsF metrics(font);
    const QString text = QStringLiteral("k.");
    const qreal width = metrics.horizontalAdvance(text);
    // The text is centred horizontally by its advance. The baseline sits half of (ascent −
    // descent) below the centre, so the glyphs' visible middle lands on the square's middle.
    const QPointF baseline(square.center().x() - width / 2, square.center().y() + (metrics.ascent() - metrics.descent()) / 2);
    fonts::drawText(p, baseline, text, font, Qt::white);
    return pixmap;
}

QIcon appicon::icon()
{
    QIcon icon;
    for (int size : { 16, 24, 32, 48, 64, 128, 256 })
        icon.addPixmap(pixmap(size));
    return icon;
}
