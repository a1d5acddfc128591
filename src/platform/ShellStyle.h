#pragma once

#include <QColor>
#include <Qt>

class QWidget;

// Small drawing pieces the main window's parts and the sheets share.
class ShellStyle
{
public:
    // colour at the given opacity.
    static QColor withAlpha(QColor colour, qreal alpha);
    // A one-pixel line in the text colour at low opacity, across (horizontal)
    // or down (vertical) its layout slot.
    static QWidget *hairline(Qt::Orientation orientation, QWidget *parent);
};
