/*
 * Paints one Choose grid cell inside a saved painter state. It draws a background fill, the
 * thumbnail scaled to cover the square and clipped to it, a heart badge for favourites, and a
 * centred row of tag chips near the bottom. paintChips measures every chip first so it can centre
 * the whole row, then draws the chips left to right with a 2 px gap.
 */
#include "ChooseThumbnail.h"

#include "Colour.h"
#include "ShellStyle.h"
#include "SymbolIcons.h"
#include "TextStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {

QColor tagColour(const TagDef &tag)
{
    // A tag without a colour falls back to a fixed blue; either colour is drawn at 85% opacity.
    QColor c = tag.colorHex ? colourFromHex(*tag.colorHex) : QColor(0, 122, 255);
    return ShellStyle::withAlpha(c, 0.85);
}

void paintChips(QPainter &painter, const QRectF &rect, const std::vector<TagDef> &tags)
{
    QFont font = painter.font();
    font.setPixelSize(8);
    font.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(font);
    // Chip height is the 8 px font's line height plus 2; each width is the name's advance plus 8,
    // so the centred text has 4 px on each side.
    const qreal height = metrics.height() + 2;
    std::vector<qreal> widths;
    qreal total = 0;
    for (const TagDef &tag : tags) {
        widths.push_back(metrics.horizontalAdvance(tag.name) + 8);
        total += widths.back();
    }
    // Gaps go only between chips: widths 30, 40 and 20 total 90 + 2×2 = 94, and x starts 47 left
    // of the centre. The caller passes at least one tag, so size() - 1 is at least zero here.
    total += 2 * qreal(tags.size() - 1);
    qreal x = rect.center().x() - total / 2;
    // The row's bottom sits 6 px above the cell's bottom edge.
    const qreal y = rect.bottom() - 6 - height;
    painter.setFont(font);
    for (size_t i = 0; i < tags.size(); ++i) {
        const QRectF chip(x, y, widths[i], height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tagColour(tags[i]));
        // A corner radius of half the height gives each chip round ends.
        painter.drawRoundedRect(chip, height / 2, height / 2);
        painter.setPen(Qt::white);
        // Tag names are the studio's own text: drawn as they are.
        painter.drawText(chip, Qt::AlignCenter | Qt::TextSingleLine, tags[i].name);
        x += widths[i] + 2;
    }
}

} // namespace

void paintChooseThumbnail(QPainter &painter, const QRectF &rect, const ImageItem &item,
                          const std::vector<TagDef> &tags, const QImage &image, const QWidget *style)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawn first, so the fill shows wherever no image covers it, including while the image is
    // null.
    painter.fillRect(rect, TextStyle::quaternary(style));
    if (!image.isNull()) {
        // Fill the square, keeping the photo's shape; the overflow is cut.
        const QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), size);
        target.moveCenter(rect.center());
        // The clip is dropped again right after the image, so the heart and chips are drawn
        // without it.
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.drawImage(target, image);
        painter.restore();
    }
    if (item.isFavorite) {
        const qreal d = 26;
        // A 26 px circle inset 6 px from the top-right corner, on a backdrop of black at 89/255
        // alpha.
        const QRectF circle(rect.right() - 6 - d, rect.top() + 6, d, d);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 89));
        painter.drawEllipse(circle);
        // The device's pixel ratio lets the symbol be rendered at full resolution on dense
        // screens; 1.0 is used when the painter has no device.
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // The heart fills the circle less 5 px on each side, a 16×16 square.
        painter.drawPixmap(circle.adjusted(5, 5, -5, -5).toRect(),
                           symbolPixmap(QStringLiteral("heart.fill"), QColor(255, 45, 85), 16, dpr));
    }
    if (!tags.empty())
        paintChips(painter, rect, tags);
    painter.restore();
}
