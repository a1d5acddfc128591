#pragma once

#include <QWidget>

// The face of a floating card: a rounded rectangle in the window colour with a
// hairline edge (the text colour at 8 %) drawn inside the shape.
class CardBackground : public QWidget
{
public:
    CardBackground(qreal cornerRadius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_cornerRadius;
};
