#pragma once

#include "ProductDrawing.h"

#include <QSizeF>
#include <QWidget>

#include <functional>

// Shows one product, drawn by its product view, as large as fits inside the
// widget less a margin on every side and centred. The owner hands in the
// product's size in inches and how to draw it at a points-per-inch factor.
class ProductPreview : public QWidget
{
    Q_OBJECT
public:
    using Drawing = std::function<ProductDrawing(double pointsPerInch)>;

    explicit ProductPreview(QWidget *parent = nullptr);

    void setProduct(const QSizeF &sizeInches, Drawing drawing);
    void clearProduct();
    void setMargin(double points);
    // The factor never drops below this, however small the widget (0: no floor).
    void setMinimumPointsPerInch(double factor);

    // The factor that fits sizeInches into area less margin on each side; 0
    // when nothing fits.
    static double fitPointsPerInch(const QSizeF &sizeInches, const QSizeF &area, double margin);
    double pointsPerInch() const;

    QSize sizeHint() const override { return { 480, 360 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSizeF m_sizeInches;
    Drawing m_drawing;
    double m_margin = 0;
    double m_minimumPointsPerInch = 0;
};
