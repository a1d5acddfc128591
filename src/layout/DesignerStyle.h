#pragma once

#include "model/AppSettings.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// Drawing pieces the designer's widgets share.
namespace designerstyle {

// The platform's accent colour.
QColor accent(const QWidget *widget);
// Secondary and tertiary text, for captions and notes.
QColor secondaryText(const QWidget *widget);
QColor tertiaryText(const QWidget *widget);

// A caption in the small caption font (pointDelta below the widget font), in secondary text.
QLabel *caption(const QString &text, QWidget *parent, int pointDelta = 1);
// A thin line, 20 points high when vertical unless given a height.
QWidget *divider(Qt::Orientation orientation, QWidget *parent, int height = 20);

// The display unit's text value: "in", "cm" or "mm"; and its factor (units per inch).
QString unitText(const AppSettings &settings);
double unitFactor(const AppSettings &settings);

} // namespace designerstyle
