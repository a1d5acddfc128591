#pragma once

#include "AlbumPreviewPainter.h"

#include <QWidget>

// The album panel's preview area: a light ground with the album box centred,
// as wide as the area allows (at least 160 points).
class AlbumPreviewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AlbumPreviewWidget(QWidget *parent = nullptr);

    void setContent(const AlbumPreviewContent &content);
    const AlbumPreviewContent &content() const { return m_content; }
    // The box's width for the current size.
    double boxWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AlbumPreviewContent m_content;
};
