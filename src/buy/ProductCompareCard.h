#pragma once

#include "DesignSnapshot.h"

#include <QPushButton>

// One option of the side-by-side comparison, drawn as a whole clickable card:
// the option label, the picture with its shadow, title, size, the price when
// above 0, and the "Open in design screen" capsule.
class ProductCompareCard : public QPushButton
{
    Q_OBJECT
public:
    ProductCompareCard(
        int position, const ComparedProduct &item, const QString &priceText, QColor coral, QWidget *parent = nullptr);

    QString labelText() const { return m_label; }
    QString priceLine() const { return m_price; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QImage m_image;
    QString m_title;
    QString m_size;
    QString m_price; // empty: no price line
    QColor m_coral;
};
