#include "AlbumPreviewWidget.h"

#include "AlbumPanelRules.h"

#include "platform/Palette.h"

#include <QPainter>

AlbumPreviewWidget::AlbumPreviewWidget(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // It shares the Buy screen's preview area with the design preview, which
    // takes no more: the row beneath them keeps its height in a small window.
    // The smallest box (160 points wide) is 107 points high.
    setMinimumHeight(120);
}

void AlbumPreviewWidget::setContent(const AlbumPreviewContent &content)
{
    m_content = content;
    update();
}

double AlbumPreviewWidget::boxWidth() const
{
    return albumpanelrules::previewWidth(QSizeF(size()));
}

void AlbumPreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette::lightGrey());
    const double w = boxWidth();
    const QPointF origin((width() - w) / 2, (height() - w * 2 / 3) / 2);
    albumpreviewpainter::paintAlbumPreview(painter, origin, w, m_content);
}
