/*
 * Holds the product's size in inches, a margin, a floor on the scale and a callback that builds
 * the drawing at a given points-per-inch factor, and each setter stores its value and repaints. At
 * paint time the factor is the fit of the size into the widget less the margin, raised to the
 * floor if below it, and the drawing built at that factor is centred in the widget.
 */
#include "ProductPreview.h"

#include <QPainter>

#include <algorithm>

ProductPreview::ProductPreview(QWidget *parent)
    : QWidget(parent)
{
}

void ProductPreview::setProduct(const QSizeF &sizeInches, Drawing drawing)
{
    m_sizeInches = sizeInches;
    m_drawing = std::move(drawing);
    update();
}

void ProductPreview::clearProduct()
{
    m_drawing = nullptr;
    update();
}

void ProductPreview::setMargin(double points)
{
    m_margin = std::max(points, 0.0);
    update();
}

double ProductPreview::fitPointsPerInch(const QSizeF &sizeInches, const QSizeF &area, double margin)
{
    return productdrawing::fitPointsPerInch(sizeInches, area, margin);
}

void ProductPreview::setMinimumPointsPerInch(double factor)
{
    m_minimumPointsPerInch = std::max(factor, 0.0);
    update();
}

double ProductPreview::pointsPerInch() const
{
    return std::max(fitPointsPerInch(m_sizeInches, size(), m_margin), m_minimumPointsPerInch);
}

void ProductPreview::paintEvent(QPaintEvent *)
{
    const double k = pointsPerInch();
    // The negated comparison also rejects a NaN factor, not only 0, so nothing is painted then.
    if (!m_drawing || !(k > 0))
        return;
    const ProductDrawing view = m_drawing(k);
    const QSizeF drawn = productdrawing::productDrawingSize(view);
    QPainter painter(this);
    painter.translate((width() - drawn.width()) / 2, (height() - drawn.height()) / 2);
    productdrawing::paintProductDrawing(painter, view);
}
