/*
 * Lays out and paints one photo cell. marks() works out where the heart, the tag chips and the
 * decision badge go. paint() draws the picture layer (a spinner, a copied ready-made image, or an
 * aspect-filled image clipped to the rounded cell) and then the marks at those places. The heart
 * sits at the top right, and the badge and the chip row stack upwards from the bottom centre. The
 * helpers in the anonymous namespace share one chip font and one chip measure, so layout and
 * painting size chips the same way.
 */
#include "ThumbnailDrawing.h"

#include "BucketLook.h"

#include "model/Colour.h"
#include "platform/Palette.h"
#include "platform/SymbolIcons.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal symbolSize = 13; // the default font size of a symbol
constexpr qreal markPadding = 5; // around the heart and the badge symbol
constexpr qreal edgeInset = 6; // heart from top and right, marks from the bottom
// Horizontal space between neighbouring chips in the row.
constexpr qreal chipGap = 2;
// Vertical space between the badge and the chip row above it.
constexpr qreal stackGap = 3;

QFont chipFont()
{
    QFont font;
    font.setPixelSize(8);
    font.setWeight(QFont::DemiBold);
    return font;
}

QSizeF chipSize(const TagDef &tag, const QFontMetricsF &metrics)
{
    // A chip is its name's advance plus 8 pixels wide and the font's line height plus 2 tall;
    // marks() and paint() both measure with this.
    return { metrics.horizontalAdvance(tag.name) + 8, metrics.height() + 2 };
}

QColor tagColour(const TagDef &tag)
{
    // A tag without a colour of its own is drawn blue.
    return tag.colorHex ? colour::colourFromHex(*tag.colorHex) : palette::blue();
}

void drawSymbolOnCircle(
    QPainter &painter, const QRectF &circle, const QString &symbol, const QColor &symbolColour, const QColor &fill)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    // The symbol is drawn into the circle shrunk by the padding on every side. The 23-pixel circle
    // from marks() leaves a 13-pixel square, which is the symbol's size.
    const QRectF inner = circle.adjusted(markPadding, markPadding, -markPadding, -markPadding);
    const QPixmap pixmap
        = symbolicons::symbolPixmap(symbol, symbolColour, int(symbolSize), painter.device()->devicePixelRatioF());
    painter.drawPixmap(inner, pixmap, pixmap.rect());
}

void drawSpinner(QPainter &painter, const QRectF &rect, double phase)
{
    const QPointF centre = rect.center();
    constexpr int spokes = 8;
    // Picks the one bright spoke from the phase. For example, phase 0.3 gives floor(2.4) = 2, the
    // spoke at a quarter turn, which points right.
    const int lead = int(std::floor(phase * spokes)) % spokes;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < spokes; ++i) {
        const double angle = 2 * M_PI * i / spokes;
        // Angle 0 points up, because y grows downwards; the spokes go round clockwise.
        const QPointF dir(std::sin(angle), -std::cos(angle));
        QColor colour = palette::grey();
        // The lead spoke is fully opaque, and the other seven are at a quarter opacity.
        colour.setAlphaF(0.25 + 0.75 * double((i - lead + spokes) % spokes == 0));
        painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        // Each spoke runs from 3.5 to 7 pixels out from the cell's centre.
        painter.drawLine(centre + dir * 3.5, centre + dir * 7);
    }
    painter.restore();
}

} // namespace

ThumbnailDrawing::Marks ThumbnailDrawing::marks(const QRectF &rect) const
{
    Marks out;
    // The heart and badge circles are 13 + 2 × 5 = 23 pixels across.
    const qreal circle = symbolSize + 2 * markPadding;
    // The heart sits 6 pixels in from the top and right edges.
    if (item.isFavorite)
        out.heart = QRectF(rect.right() - edgeInset - circle, rect.top() + edgeInset, circle, circle);

    // The baseline the bottom stack grows up from; each mark placed moves it above itself.
    qreal bottom = rect.bottom() - edgeInset;
    // An undecided photo gets no badge, even when badges are shown.
    const bool badge = showDecisionBadge && item.decision != Decision::undecided;
    if (badge) {
        out.badge = QRectF(rect.center().x() - circle / 2, bottom - circle, circle, circle);
        // The chip row goes 3 pixels above the badge.
        bottom = out.badge.top() - stackGap;
    }
    if (!tags.empty()) {
        const QFontMetricsF metrics(chipFont());
        qreal width = 0;
        qreal height = 0;
        for (const TagDef &tag : tags) {
            const QSizeF size = chipSize(tag, metrics);
            width += size.width();
            height = std::max(height, size.height());
        }
        // n chips have n - 1 gaps. Chips 30, 40 and 20 wide give 90 + 2 × 2 = 94, and the row is
        // centred on the cell.
        width += chipGap * qreal(tags.size() - 1);
        out.chips = QRectF(rect.center().x() - width / 2, bottom - height, width, height);
    }
    return out;
}

void ThumbnailDrawing::paint(
    QPainter &painter, const QRectF &rect, const QImage &image, qreal cornerRadius, double spinnerPhase) const
{
    painter.save();
    const QSizeF own = image.deviceIndependentSize();
    // The image counts as ready-made when its device-independent size is within half a pixel of
    // the cell. A 300×300 image at ratio 2 fits a 150×150 cell and is copied without scaling.
    const bool readyMade
        = !image.isNull() && std::abs(own.width() - rect.width()) < 0.5 && std::abs(own.height() - rect.height()) < 0.5;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!readyMade) {
        // The faintest fill of the foreground colour, under the spinner or
        // round a picture that does not fill the cell.
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette::grey(26));
        painter.drawRoundedRect(rect, cornerRadius, cornerRadius);
    }
    // A null image means nothing is loaded yet, so the spinner is drawn on the faint fill.
    if (image.isNull()) {
        drawSpinner(painter, rect, spinnerPhase);
    } else if (readyMade) {
        painter.drawImage(rect.topLeft(), image);
    } else {
        // Fill the cell, keeping the aspect ratio; the clip cuts the overflow.
        painter.save();
        QPainterPath shape;
        shape.addRoundedRect(rect, cornerRadius, cornerRadius);
        // Intersecting keeps any clip the container has already set.
        painter.setClipPath(shape, Qt::IntersectClip);
        // Expanding covers the cell. A 400×300 picture in a 150×150 cell scales to 200×150 and is
        // centred, so 25 pixels are cut from each side.
        const QSizeF scaled = own.scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(rect.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        painter.drawImage(target, image);
        // Restored before the marks, so the rounded clip does not cut them.
        painter.restore();
    }

    painter.setRenderHint(QPainter::Antialiasing);
    // Painting uses the same marks() that callers get, so the drawn marks sit exactly where it
    // reports.
    const Marks where = marks(rect);
    if (item.isFavorite)
        drawSymbolOnCircle(painter, where.heart, QStringLiteral("heart.fill"), palette::pink(), QColor(0, 0, 0, 89));
    if (!where.chips.isEmpty()) {
        const QFont font = chipFont();
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        qreal x = where.chips.left();
        for (const TagDef &tag : tags) {
            const QSizeF size = chipSize(tag, metrics);
            // Each chip is centred vertically on the row, so shorter chips line up on its middle.
            const QRectF chip(x, where.chips.center().y() - size.height() / 2, size.width(), size.height());
            QColor fill = tagColour(tag);
            // The tag colour at 85% opacity, so the photo shows faintly through the chip.
            fill.setAlphaF(0.85f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            // A radius of half the height gives the chip round ends.
            painter.drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
            painter.setPen(Qt::white);
            painter.drawText(chip, Qt::AlignCenter, tag.name);
            x += size.width() + chipGap;
        }
    }
    // The badge's rectangle is empty exactly when marks() left it out: badges are off or the photo
    // is undecided.
    if (!where.badge.isEmpty()) {
        QColor fill = bucketlook::colour(item.decision);
        fill.setAlphaF(0.85f);
        // Both the fill and the symbol come from the decision, drawn in white.
        drawSymbolOnCircle(painter, where.badge, bucketlook::symbol(item.decision), Qt::white, fill);
    }
    painter.restore();
}
