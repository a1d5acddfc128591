/*
 * Paints a Choose grid cell from ChooseGridModel's item, tags and selection number and from
 * ThumbnailLoader's image. cellSize, which follows the side the grid passes to setSide, is both
 * the size hint and the slot that paint centres in the view's cell rect.
 */
#include "ChooseCellDelegate.h"

#include "ChooseGridModel.h"
#include "ThumbnailDrawing.h"
#include "ThumbnailLoader.h"

#include "platform/TextStyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

ChooseCellDelegate::ChooseCellDelegate(ChooseGridModel &model, ThumbnailLoader &thumbnails, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_thumbnails(thumbnails)
{
}

int ChooseCellDelegate::nameLineHeight(const QFontMetrics &metrics)
{
    const int lowest = std::max(metrics.descent(), metrics.tightBoundingRect(QStringLiteral("_gjpqy")).bottom() + 2);
    return metrics.ascent() + lowest;
}

QSize ChooseCellDelegate::cellSize() const
{
    const QFontMetrics metrics(textstyle::font(textstyle::Style::caption2));
    return { m_side, m_side + nameGap + nameLineHeight(metrics) };
}

QSize ChooseCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return cellSize();
}

void ChooseCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = index.row();
    const QWidget *widget = option.widget;
    const QSize cell = cellSize();
    // Centred across the cell rect and aligned to its top, whatever width the view gives.
    const QRect slot(option.rect.x() + (option.rect.width() - cell.width()) / 2, option.rect.y(), cell.width(), cell.height());
    const QRectF square(slot.x(), slot.y(), m_side, m_side);
    const ImageItem &item = m_model.itemAt(row);
    const int number = m_model.selectionNumber(row);
    const QColor accent = option.palette.color(QPalette::Highlight);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The cell clips its marks too: a long chip row stops at the edge.
    painter->save();
    QPainterPath clip;
    clip.addRoundedRect(square, radius, radius);
    painter->setClipPath(clip, Qt::IntersectClip);
    // The thumbnail is asked for at the device's ratio, so it is sharp on high-density screens.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QImage image = m_thumbnails.image(item.thumbnailPath, square.size().toSize(), ratio, radius);
    ThumbnailDrawing { item, false, m_model.tagsAt(row) }.paint(*painter, square, image, radius);
    // Ends the rounded clip, which would otherwise hide the name below the square.
    painter->restore();

    // A selection number above 0 marks a selected photo.
    if (number > 0) {
        // Inset by half the pen so the stroke stays inside the square, with the radius reduced
        // alike to keep the corners concentric.
        const qreal inset = outlineWidth / 2.0;
        painter->setPen(QPen(accent, outlineWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(square.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);

        const QRectF badge(square.x() + badgeInset, square.y() + badgeInset, badgeSize, badgeSize);
        painter->setPen(Qt::NoPen);
        painter->setBrush(accent);
        painter->drawEllipse(badge);
        QFont bold = textstyle::font(textstyle::Style::caption);
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(Qt::white);
        painter->drawText(badge, Qt::AlignCenter, QString::number(number));
    }

    const QFont nameFont = textstyle::font(textstyle::Style::caption2);
    const QFontMetrics metrics(nameFont);
    // Just below the square and nameGap, as tall as nameLineHeight, matching cellSize.
    const QRect nameRect(slot.x(), slot.y() + m_side + nameGap, slot.width(), nameLineHeight(metrics));
    painter->setFont(nameFont);
    painter->setPen(textstyle::secondary(widget));
    // On the baseline at the line's ascent, so what hangs below it stays in the cell.
    painter->drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
        metrics.elidedText(item.filename, Qt::ElideMiddle, nameRect.width()));
    painter->restore();
}
