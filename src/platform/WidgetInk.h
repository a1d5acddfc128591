#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// Small text styling steps of the widget views.
namespace widgetink {

// The widget's text colour at the given opacity (0.55 secondary, 0.3 tertiary).
QColor faded(const QWidget *widget, float alpha);
// Sets the colour the widget draws its text in.
void set(QWidget *widget, const QColor &colour);
// base at a pixel size and weight.
QFont sized(const QFont &base, int pixels, QFont::Weight weight = QFont::Normal);
// The style sheet of a prominent push button filled with accent.
QString prominentButtonStyle(const QColor &accent);

} // namespace widgetink
