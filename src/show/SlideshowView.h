#pragma once

#include "SlideSequencer.h"

#include "model/ImageItem.h"

#include <QHash>
#include <QImage>
#include <QUuid>
#include <QWidget>

#include <vector>

class ImageCache;
class QTimer;

// The content of the show window: black, the intro slides and then the photos
// with dissolves, as its SlideSequencer moves them. The sequence starts when
// the view is first shown and ends (without finished()) when the view goes.
// Photos come from their display copies through the image cache it is given
// and are scaled once per photo and size, never per frame.
class SlideshowView : public QWidget
{
    Q_OBJECT
public:
    SlideshowView(std::vector<ImageItem> photos, SlideSequencer::Config config, Scheduler &clock, ImageCache &cache,
        QWidget *parent = nullptr);
    ~SlideshowView() override;

    // Ends the sequence for good and draws no more frames: the view may live
    // on until a deferred deletion, after the clock it reads has gone.
    void stop();
    SlideSequencer &sequencer();
    const std::vector<ImageItem> &photos() const;

signals:
    // The single pass has ended.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage &photoAt(int index);
    const QImage &introImage(const IntroSlide &slide);
    void keepOnly(const QList<int> &indexes);
    void onChanged();
    void tick();

    std::vector<ImageItem> m_photos;
    Scheduler &m_clock;
    ImageCache &m_cache;
    SlideSequencer *m_sequencer = nullptr;
    QTimer *m_frameTimer = nullptr;
    // Prepared pictures for the current size: photos by position, the intro
    // slide on screen.
    QSize m_preparedSize;
    qreal m_preparedRatio = 0;
    QHash<int, QImage> m_prepared;
    QUuid m_introId;
    QImage m_introImage;
};
