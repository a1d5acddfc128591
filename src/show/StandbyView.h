#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

// The idle screen of the customer display: black, with the wordmark
// "kestova." small in the bottom-right corner.
class StandbyView : public QWidget
{
    Q_OBJECT
public:
    // Sizes follow the shorter side S of the view.
    struct Layout
    {
        qreal fontSize = 0; // 0.032 × S
        qreal margin = 0; // 0.05 × S from the right and the bottom edge
    };
    static Layout layoutFor(const QSizeF &size);

    explicit StandbyView(const QColor &coral, QWidget *parent = nullptr);

    QColor coral() const;
    // Where the wordmark is drawn at the current size.
    QRectF wordmarkRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_coral;
};
