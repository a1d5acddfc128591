/*
 * Paints a custom submit button: a rounded bar in the given colour, optionally a turning ring
 * before centred white text, half transparent when dimmed, and outlined while focused. A looping
 * QVariantAnimation sweeps 0 to 360 degrees every 900 ms, and each value stores the angle and
 * repaints. setBusy, showEvent and hideEvent all go through updateAnimation, so the animation runs
 * only while the button is busy and visible.
 */
#include "GateSubmitButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// One turn of the indicator.
constexpr int turnMs = 900;

} // namespace

GateSubmitButton::GateSubmitButton(const QColor &fill, QWidget *parent)
    : QAbstractButton(parent)
    , m_fill(fill)
    , m_turn(new QVariantAnimation(this))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = font();
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(turnMs);
    // A loop count of -1 repeats without end, so only updateAnimation stops the turning.
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_angle = v.toDouble();
        update();
    });
}

void GateSubmitButton::setBusy(bool busy)
{
    // Setting the current value again returns early, so no animation update or repaint happens.
    if (busy == m_busy)
        return;
    m_busy = busy;
    updateAnimation();
    update();
}

void GateSubmitButton::setDimmed(bool dimmed)
{
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    update();
}

bool GateSubmitButton::indicatorRunning() const
{
    return m_turn->state() == QAbstractAnimation::Running;
}

void GateSubmitButton::updateAnimation()
{
    // Turns only while it can be seen.
    if (m_busy && isVisible())
        m_turn->start();
    else
        m_turn->stop();
}

void GateSubmitButton::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    updateAnimation();
}

void GateSubmitButton::hideEvent(QHideEvent *event)
{
    QAbstractButton::hideEvent(event);
    updateAnimation();
}

QSize GateSubmitButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The width always reserves the indicator and 16 px on each side, so the button does not grow
    // when it turns busy. A 16-pixel font height gives a content height of 16 and a hint 32 pixels
    // high.
    const int content = std::max(metrics.height(), indicatorSize);
    const int width = metrics.horizontalAdvance(text()) + indicatorSize + indicatorGap + 2 * 16;
    return { width, content + 2 * verticalPadding };
}

QSize GateSubmitButton::minimumSizeHint() const
{
    // The minimum equals the hint, so a layout cannot squeeze the text.
    return sizeHint();
}

void GateSubmitButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_dimmed ? 0.5 : 1.0);

    QPainterPath bar;
    bar.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    QColor fill = m_fill;
    if (isDown())
        fill = fill.darker(110);
    p.fillPath(bar, fill);

    // The indicator and the text form one centred row.
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const int rowWidth = textWidth + (m_busy ? indicatorSize + indicatorGap : 0);
    // A 300-wide button with 80-pixel text while busy has a row of 100 starting at x=100: the ring
    // spans 100 to 114 and the text starts at 120.
    int x = (width() - rowWidth) / 2;
    if (m_busy) {
        // The ring is inset by 1.5 pixels so the 2-pixel pen stays inside the 14-pixel box.
        const QRectF ring(x + 1.5, (height() - indicatorSize) / 2.0 + 1.5, indicatorSize - 3, indicatorSize - 3);
        QColor faint = Qt::white;
        faint.setAlphaF(0.3f);
        p.setPen(QPen(faint, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        // A quarter arc going round; Qt counts angles anticlockwise in sixteenths.
        p.drawArc(ring, int(-m_angle * 16), 90 * 16);
        x += indicatorSize + indicatorGap;
    }
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());

    if (hasFocus()) {
        QColor ring = palette().color(QPalette::Highlight);
        // The focus outline is drawn at full opacity even when the bar is dimmed.
        p.setOpacity(1.0);
        p.setPen(QPen(ring, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius - 1, cornerRadius - 1);
    }
}
