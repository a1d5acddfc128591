#include "ChooseCellDelegate.h"

#include "ChooseGridModel.h"
#include "ChooseThumbnail.h"
#include "TextStyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

ChooseCellDelegate::ChooseCellDelegate(ChooseGridModel &model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

QSize ChooseCellDelegate::cellSize() const
{
    const QFontMetrics metrics(TextStyle::font(TextStyle::Style::caption2));
    return {m_side, m_side + nameGap + metrics.height()};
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
    const QRect slot(option.rect.x() + (option.rect.width() - cell.width()) / 2, option.rect.y(), cell.width(),
                     cell.height());
    const QRectF square(slot.x(), slot.y(), m_side, m_side);
    const ImageItem &item = m_model.itemAt(row);
    const int number = m_model.selectionNumber(row);
    const QColor accent = option.palette.color(QPalette::Highlight);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(square, radius, radius);
    painter->setClipPath(clip);
    paintChooseThumbnail(*painter, square, item, m_model.tagsAt(row), m_model.thumbnail(row), widget);
    painter->setClipping(false);

    if (number > 0) {
        const qreal inset = outlineWidth / 2.0;
        painter->setPen(QPen(accent, outlineWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(square.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);

        const QRectF badge(square.x() + badgeInset, square.y() + badgeInset, badgeSize, badgeSize);
        painter->setPen(Qt::NoPen);
        painter->setBrush(accent);
        painter->drawEllipse(badge);
        QFont bold = TextStyle::font(TextStyle::Style::caption);
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(Qt::white);
        painter->drawText(badge, Qt::AlignCenter, QString::number(number));
    }

    const QFont nameFont = TextStyle::font(TextStyle::Style::caption2);
    const QFontMetrics metrics(nameFont);
    const QRect nameRect(slot.x(), slot.y() + m_side + nameGap, slot.width(), metrics.height());
    painter->setFont(nameFont);
    painter->setPen(TextStyle::secondary(widget));
    painter->drawText(nameRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                      metrics.elidedText(item.filename, Qt::ElideMiddle, nameRect.width()));
    painter->restore();
}
