/*
 * Paints a bucket chip as a rounded capsule, showing either the label alone or the bucket's
 * symbol, label and a count in a pill. sizeHint and paintEvent step through the same paddings and
 * widths, so a change to one must follow in the other.
 */
#include "BucketChip.h"

#include "BucketLook.h"

#include "platform/ShellStyle.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int padX = 12;
constexpr int padY = 6;
constexpr int titlePadX = 8; // the title-only look
constexpr int titlePadY = 4;
constexpr int spacing = 6;
constexpr int symbolSize = 12;

// Bold caption, used by both sizeHint and paintEvent for the count.
QFont countFont()
{
    QFont f = textstyle::font(textstyle::Style::caption);
    f.setBold(true);
    return f;
}
} // namespace

BucketChip::BucketChip(std::optional<Decision> bucket, QWidget *parent)
    : BucketChip(bucket, Look::symbolAndCount, parent)
{
}

BucketChip::BucketChip(std::optional<Decision> bucket, Look look, QWidget *parent)
    : QAbstractButton(parent)
    , m_bucket(bucket)
    , m_look(look)
{
    setText(bucket ? bucketlook::label(*bucket) : QStringLiteral("All"));
    // The object name is "chip" plus the label, as in chipYes or chipAll.
    setObjectName(QStringLiteral("chip") + text());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void BucketChip::setCount(int count)
{
    // An unchanged count skips the relayout and the repaint.
    if (count == m_count)
        return;
    m_count = count;
    // The pill's width follows the digits, so the size hint changes.
    updateGeometry();
    update();
}

void BucketChip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Selection changes only the colours, not the size.
    update();
}

QColor BucketChip::colour() const
{
    // The All chip takes the accent colour.
    return m_bucket ? bucketlook::colour(*m_bucket) : palette().color(QPalette::Highlight);
}

QSize BucketChip::sizeHint() const
{
    const QFontMetrics label(font());
    if (m_look == Look::titleOnly)
        return { titlePadX * 2 + label.horizontalAdvance(text()), label.height() + titlePadY * 2 };
    const QFontMetrics number(countFont());
    // The pill is the digits' width plus 12: a label of width 30 and a pill of 26 give 24 + 30 + 6
    // + 26 = 86, plus 18 for a bucket's symbol.
    const int countWidth = number.horizontalAdvance(QString::number(m_count)) + 12;
    int width = padX * 2 + label.horizontalAdvance(text()) + spacing + countWidth;
    if (m_bucket)
        width += symbolSize + spacing;
    // The taller of the label and the pill, plus the vertical padding.
    const int height = std::max(label.height(), number.height() + 2) + padY * 2;
    return { width, height };
}

void BucketChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tint = colour();
    // Inset by half a pixel so the 1-pixel pen falls on whole pixels; a radius of half the height
    // gives round ends.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = capsule.height() / 2;
    // Selected chips draw their text and symbol in the tint.
    const QColor ink = m_selected ? tint : textstyle::primary(this);
    if (m_look == Look::titleOnly) {
        p.setPen(QPen(m_selected ? tint : shellstyle::withAlpha(textstyle::secondary(this), 0.3), 1));
        p.setBrush(m_selected ? shellstyle::withAlpha(tint, 0.25) : QColor(Qt::transparent));
        p.drawRoundedRect(capsule, r, r);
        p.setFont(font());
        p.setPen(ink);
        p.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    p.setPen(QPen(m_selected ? shellstyle::withAlpha(tint, 0.9) : shellstyle::withAlpha(textstyle::secondary(this), 0.25), 1));
    p.setBrush(m_selected ? shellstyle::withAlpha(tint, 0.22) : QColor(Qt::transparent));
    p.drawRoundedRect(capsule, r, r);

    // Symbol, label and pill start at the left padding, as in sizeHint.
    int x = padX;
    const int mid = height() / 2;
    if (m_bucket) {
        p.drawPixmap(x, mid - symbolSize / 2,
            symbolicons::symbolPixmap(bucketlook::symbol(*m_bucket), ink, symbolSize, devicePixelRatioF()));
        x += symbolSize + spacing;
    }
    const QFontMetrics label(font());
    p.setFont(font());
    p.setPen(ink);
    p.drawText(QRect(x, 0, label.horizontalAdvance(text()), height()), Qt::AlignVCenter, text());
    x += label.horizontalAdvance(text()) + spacing;

    const QFont numberFont = countFont();
    const QFontMetrics number(numberFont);
    const QString digits = QString::number(m_count);
    // Centred on the chip's middle, at the same digits + 12 by height + 2 that sizeHint counts.
    const QRectF pill(x, mid - (number.height() + 2) / 2.0, number.horizontalAdvance(digits) + 12, number.height() + 2);
    p.setPen(Qt::NoPen);
    p.setBrush(textstyle::quaternary(this));
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    p.setFont(numberFont);
    p.setPen(ink);
    p.drawText(pill, Qt::AlignCenter, digits);
}
