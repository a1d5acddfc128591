/*
 * Builds the shared drawing pieces of the Make section: the coral gradient, a layered soft shadow,
 * fonts, two status colours, and styled labels and dividers. Each function stands alone and
 * returns a fresh value or a new widget parented to the given one. Only paintShadow draws, and it
 * saves the painter's state first and restores it before returning, so callers keep their own pen
 * and brush.
 */
#include "MakeStyle.h"

#include "platform/Palette.h"
#include "platform/ShellStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

QLinearGradient makestyle::coralGradient(const QRectF &rect)
{
    // The gradient runs along the rect's diagonal, so a capsule is at full coral at its top left
    // and faded at its bottom right.
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    QColor faded = palette::coral();
    faded.setAlphaF(0.78f);
    gradient.setColorAt(0, palette::coral());
    gradient.setColorAt(1, faded);
    return gradient;
}

void makestyle::paintShadow(
    QPainter &painter, const QRectF &rect, qreal cornerRadius, const QColor &colour, qreal radius, QPointF offset)
{
    // An empty rect or a fully transparent colour draws nothing and leaves the painter untouched.
    if (rect.isEmpty() || colour.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Layers grow outwards in one-pixel steps; where they overlap the full
    // colour builds up, towards the edge it thins out.
    const int layers = std::max(1, int(std::lround(radius)));
    QColor layer = colour;
    // Each layer gets the same share of the alpha, so a point covered by all layers is darkest and
    // the outermost ring, covered by one layer, is faintest. For example, radius 8 gives 8 layers,
    // each with 2/9 of the colour's alpha.
    layer.setAlphaF(float(colour.alphaF() * 2.0 / (layers + 1)));
    painter.setBrush(layer);
    const QRectF base = rect.translated(offset);
    for (int i = layers; i >= 1; --i) {
        // With radius 8, grow goes from 4 for the outer layer (i = 8) down to -3 for the inner one
        // (i = 1). Layers with a negative grow sit inside the rect and keep the plain corner
        // radius; those with a positive grow widen their corners by grow.
        const qreal grow = radius * (qreal(i) / layers) - radius / 2;
        painter.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), cornerRadius + std::max<qreal>(grow, 0),
            cornerRadius + std::max<qreal>(grow, 0));
    }
    painter.restore();
}

QFont makestyle::systemFont(int pixelSize, QFont::Weight weight)
{
    // Starting from the application font keeps its family and other attributes. Setting a pixel
    // size replaces any point size it had.
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont makestyle::monospacedFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    return font;
}

QColor makestyle::green()
{
    return QColor::fromRgbF(0.2f, 0.69f, 0.35f);
}

QColor makestyle::orange()
{
    return QColor::fromRgbF(1.0f, 0.58f, 0.0f);
}

QLabel *makestyle::label(const QString &text, textstyle::Style style, const QColor &colour, QWidget *parent)
{
    QLabel *label = textstyle::plainLabel(text, style, parent);
    textstyle::setTextColour(label, colour);
    return label;
}

QWidget *makestyle::divider(QWidget *parent)
{
    QWidget *line = shellstyle::hairline(Qt::Horizontal, parent);
    // The effect is parented to the hairline, so it is deleted together with the line.
    auto *dim = new QGraphicsOpacityEffect(line);
    dim->setOpacity(0.4);
    line->setGraphicsEffect(dim);
    return line;
}
