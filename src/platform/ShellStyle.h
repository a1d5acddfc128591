#pragma once

#include <QColor>
#include <Qt>

class QWidget;

// Small drawing pieces the main window's parts and the sheets share.
namespace shellstyle {

// colour at the given opacity.
QColor withAlpha(QColor colour, qreal alpha);
// A one-pixel line in the text colour at low opacity, across (horizontal)
// or down (vertical) its layout slot.
QWidget *hairline(Qt::Orientation orientation, QWidget *parent);

} // namespace shellstyle
