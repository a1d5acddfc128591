#include "LengthSliderGroup.h"

#include "platform/Fonts.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

LengthSliderGroup::LengthSliderGroup(
    double minimum, double maximum, double step, int width, std::function<QString(double)> caption, QWidget *parent)
    : QWidget(parent)
    , m_minimum(minimum)
    , m_step(step)
    , m_text(std::move(caption))
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    m_caption = new QLabel(this);
    QFont font = m_caption->font();
    m_caption->setFont(fonts::scaled(m_caption->font(), 0.85));
    stack->addWidget(m_caption, 0, Qt::AlignLeft);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("slider"));
    m_slider->setRange(0, int(std::lround((maximum - minimum) / step)));
    m_slider->setFixedWidth(width);
    // A click on the track beside the handle moves one step, as the arrow keys
    // do: a stray click never throws a size ten steps away, to its minimum.
    m_slider->setPageStep(1);
    stack->addWidget(m_slider, 0, Qt::AlignLeft);
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        m_caption->setText(m_text(value()));
        emit valueChanged(value());
    });
    setValue(minimum);
}

void LengthSliderGroup::setValue(double inches)
{
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(int(std::lround((inches - m_minimum) / m_step)));
    // The caption shows the field itself, which may lie between steps.
    m_caption->setText(m_text(inches));
}

double LengthSliderGroup::value() const
{
    return m_minimum + m_slider->value() * m_step;
}

void LengthSliderGroup::setLocked(bool locked)
{
    setEnabled(!locked);
    if (locked) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.4);
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
}
