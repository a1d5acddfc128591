/*
 * Gives the designer's widgets shared colours and small ready-made widgets. The colours are
 * derived from each widget's own palette, so they follow the platform theme. The display unit's
 * label and factor are read from the app settings.
 */
#include "DesignerStyle.h"

#include "platform/Fonts.h"

#include <QFrame>
#include <QLabel>
#include <QWidget>

namespace designerstyle {

QColor accent(const QWidget *widget)
{
    return widget->palette().color(QPalette::Highlight);
}

QColor secondaryText(const QWidget *widget)
{
    QColor c = widget->palette().color(QPalette::WindowText);
    // This is the text colour at reduced opacity, not a fixed grey, so the tone suits light and
    // dark palettes alike.
    c.setAlphaF(0.55f);
    return c;
}

QColor tertiaryText(const QWidget *widget)
{
    QColor c = widget->palette().color(QPalette::WindowText);
    c.setAlphaF(0.35f);
    return c;
}

QLabel *caption(const QString &text, QWidget *parent, int pointDelta)
{
    auto *label = new QLabel(text, parent);
    label->setFont(fonts::shrunk(label->font(), pointDelta, 6));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryText(label));
    label->setPalette(palette);
    return label;
}

QWidget *divider(Qt::Orientation orientation, QWidget *parent, int height)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, tertiaryText(line));
    line->setPalette(palette);
    // A horizontal line keeps whatever height its layout gives it. A vertical line gets a fixed
    // height only when the height is positive.
    if (orientation == Qt::Vertical && height > 0)
        line->setFixedHeight(height);
    return line;
}

QString unitText(const AppSettings &settings)
{
    return QString::fromUtf8(jsonkit::enumText(settings.units));
}

double unitFactor(const AppSettings &settings)
{
    return lengthunit::lengthUnitFactor(settings.units);
}

} // namespace designerstyle
