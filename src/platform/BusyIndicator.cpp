/*
 * Draws a spinner whose looping one-second animation counts through the twelve spokes; each new
 * count repaints, and painting shades every spoke by how far it lies behind the current one.
 * Showing starts the animation, hiding stops it.
 */
#include "BusyIndicator.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int kSpokes = 12;

} // namespace

BusyIndicator::BusyIndicator(QWidget *parent, int diameter)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_turn(new QVariantAnimation(this))
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn->setStartValue(0);
    m_turn->setEndValue(kSpokes);
    m_turn->setDuration(1000);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // The animation's last value is 12, which the modulo folds into 0, the same as the loop's
        // start.
        const int step = value.toInt() % kSpokes;
        // valueChanged fires on every animation frame, so repainting only on a new step keeps it
        // to about twelve repaints a second.
        if (step != m_step) {
            m_step = step;
            update();
        }
    });
}

QSize BusyIndicator::sizeHint() const
{
    return { m_diameter, m_diameter };
}

bool BusyIndicator::running() const
{
    return m_turn->state() == QAbstractAnimation::Running;
}

void BusyIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void BusyIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_turn->stop();
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal outer = m_diameter / 2.0;
    const qreal inner = outer * 0.45;
    const QColor base = palette().color(QPalette::WindowText);
    for (int i = 0; i < kSpokes; ++i) {
        // The newest spoke darkest, the ones behind it fading out.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor colour = base;
        // Alpha falls linearly from 0.85 at age 0 to 0.2 at age 11: with m_step 3, spoke 3 is
        // darkest and spoke 4 (age 11) faintest.
        colour.setAlphaF(float(0.85 - 0.65 * age / (kSpokes - 1)));
        QPen pen(colour, m_diameter / 11.0, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / kSpokes);
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + pen.widthF() / 2));
        painter.restore();
    }
}
