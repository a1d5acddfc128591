#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// Small text styling steps of the widget views.
class WidgetInk
{
public:
    // The widget's text colour at the given opacity (0.55 secondary, 0.3 tertiary).
    static QColor faded(const QWidget *widget, float alpha);
    // Sets the colour the widget draws its text in.
    static void set(QWidget *widget, const QColor &colour);
    // base at a pixel size and weight.
    static QFont sized(const QFont &base, int pixels, QFont::Weight weight = QFont::Normal);
    // The style sheet of a prominent push button filled with accent.
    static QString prominentButtonStyle(const QColor &accent);
};
