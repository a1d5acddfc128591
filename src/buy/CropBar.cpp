/*
 * Puts a zoom slider between two magnifier symbols, next to a Reset button, and turns slider
 * positions into zoom values. The slider holds integers from 100 to 400, in hundredths of zoom, so
 * zoom = value / 100. setZoom writes to the slider without emitting zoomChanged.
 */
#include "CropBar.h"

#include "platform/SymbolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

// The slider runs in hundredths of a zoom step, so it moves smoothly.
constexpr int steps = 100;

QLabel *magnifier(const QString &symbol, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The magnifier is drawn in the parent's placeholder-text colour, at the parent's device pixel
    // ratio.
    label->setPixmap(
        symbolicons::symbolPixmap(symbol, parent->palette().color(QPalette::PlaceholderText), 16, parent->devicePixelRatioF()));
    return label;
}

} // namespace

CropBar::CropBar(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(magnifier(QStringLiteral("minus.magnifyingglass"), this));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("cropSlider"));
    m_slider->setRange(1 * steps, 4 * steps);
    m_slider->setFixedWidth(170);
    row->addWidget(m_slider);
    row->addWidget(magnifier(QStringLiteral("plus.magnifyingglass"), this));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(18);
    row->addWidget(line);
    m_reset = new QPushButton(QStringLiteral("Reset"), this);
    m_reset->setObjectName(QStringLiteral("resetButton"));
    row->addWidget(m_reset);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) { emit zoomChanged(double(value) / steps); });
    connect(m_reset, &QPushButton::clicked, this, &CropBar::resetRequested);
}

void CropBar::setZoom(double zoom)
{
    // The blocker stops valueChanged, so the owner hears no zoom echoed back from a value it set
    // itself.
    const QSignalBlocker block(m_slider);
    // Rounded to the nearest hundredth, so 1.234 becomes 123; QSlider clamps values outside
    // 100…400 to its range.
    m_slider->setValue(int(std::lround(zoom * steps)));
}

double CropBar::zoom() const
{
    return double(m_slider->value()) / steps;
}
