#pragma once

#include <QColor>
#include <QWidget>

// The top of the sidebar: the wordmark "Kestova" with a coral full stop, the
// word "view" in script hanging below its end.
class SidebarHeader : public QWidget
{
    Q_OBJECT
public:
    static constexpr int leftPadding = 14;
    static constexpr int rightPadding = 14;
    static constexpr int topPadding = 16;
    static constexpr int bottomPadding = 22;
    static constexpr qreal wordmarkSize = 22;
    static constexpr qreal viewSize = 18;
    // Where "view" lies, from the wordmark's bottom-right corner.
    static constexpr qreal viewOffsetX = 6;
    static constexpr qreal viewOffsetY = 16;

    explicit SidebarHeader(const QColor &coral, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The wordmark's box ("Kestova."), and the box "view" is drawn in.
    QRectF wordmarkRect() const;
    QRectF viewRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_coral;
};
