#include "AlbumPreviewWidget.h"

#include "AlbumPanelRules.h"
#include "platform/Palette.h"

#include <QPainter>

AlbumPreviewWidget::AlbumPreviewWidget(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(200);
}

void AlbumPreviewWidget::setContent(const AlbumPreviewContent &content)
{
    m_content = content;
    update();
}

double AlbumPreviewWidget::boxWidth() const
{
    return albumpanel::previewWidth(QSizeF(size()));
}

void AlbumPreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette::lightGrey());
    const double w = boxWidth();
    const QPointF origin((width() - w) / 2, (height() - w * 2 / 3) / 2);
    paintAlbumPreview(painter, origin, w, m_content);
}
