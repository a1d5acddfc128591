#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The text styles and label colours the cards and sheets use, in
// device-independent pixels on the application's font.
class TextStyle
{
public:
    enum class Style { title2, headline, body, callout, caption2 };

    static QFont font(Style style);

    // The palette's text colour at the label strengths.
    static QColor primary(const QWidget *widget);
    static QColor secondary(const QWidget *widget);
    static QColor tertiary(const QWidget *widget);
};
