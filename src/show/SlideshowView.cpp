/*
 * Draws the show window from its SlideSequencer. The sequencer decides what is on screen at each
 * clock time, and this view paints that frame, repainting every 16 ms only while the sequencer
 * reports movement. Photos are scaled to the view's size and pixel ratio once and kept by index;
 * the intro slide is kept by its id, and a size or ratio change drops both. After each dissolve
 * the kept photos are cut to the previous, current and next ones, and the next is prepared ahead.
 */
#include "SlideshowView.h"

#include "SlidePainting.h"

#include "store/ImageCache.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {
// About one frame of a 60 Hz display.
constexpr int kFrameMs = 16;
} // namespace

SlideshowView::SlideshowView(
    std::vector<ImageItem> photos, SlideSequencer::Config config, Scheduler &clock, ImageCache &cache, QWidget *parent)
    : QWidget(parent)
    , m_photos(std::move(photos))
    , m_clock(clock)
    , m_cache(cache)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The photo count always comes from the photos held here, whatever the caller put in config,
    // so the sequencer's indexes match m_photos.
    config.photoCount = qsizetype(m_photos.size());
    m_sequencer = new SlideSequencer(std::move(config), clock, this);
    m_frameTimer = new QTimer(this);
    m_frameTimer->setInterval(kFrameMs);
    m_frameTimer->setTimerType(Qt::PreciseTimer);
    connect(m_frameTimer, &QTimer::timeout, this, &SlideshowView::tick);
    connect(m_sequencer, &SlideSequencer::changed, this, &SlideshowView::onChanged);
    connect(m_sequencer, &SlideSequencer::finished, this, &SlideshowView::finished);
}

SlideshowView::~SlideshowView()
{
    // Cancelled before the child sequencer is deleted along with this widget, so the sequence ends
    // without finished() while the view is being torn down.
    m_sequencer->cancel();
}

void SlideshowView::stop()
{
    m_sequencer->cancel();
    m_frameTimer->stop();
}

SlideSequencer &SlideshowView::sequencer()
{
    return *m_sequencer;
}

const std::vector<ImageItem> &SlideshowView::photos() const
{
    return m_photos;
}

void SlideshowView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The sequence is started here, not in the constructor, so its first moment is tied to the
    // view being shown.
    m_sequencer->start();
}

void SlideshowView::onChanged()
{
    update();
    // Any change restarts the frame timer, and tick() stops it again once nothing moves, so a
    // still slide costs no repaints.
    if (!m_frameTimer->isActive())
        m_frameTimer->start();
    // Read and scale the photo after the new one once its dissolve is over,
    // while nothing moves, so the next dissolve starts without a pause.
    const int count = int(m_photos.size());
    if (count > 1 && m_sequencer->currentVisible() && m_sequencer->introDone()) {
        const int next = (m_sequencer->index() + 1) % count;
        // For example, a 1.5 s dissolve gives 1500 + 48 = 1548 ms. A negative duration counts as 0
        // and gives 48 ms, three frames later.
        const int delayMs = int(std::max(m_sequencer->config().dissolveDuration, 0.0) * 1000.0) + kFrameMs * 3;
        QTimer::singleShot(delayMs, this, [this, next] {
            // next was taken when the timer was queued, but the previous and current indexes are
            // read when it fires. Every other prepared photo is freed.
            keepOnly({ m_sequencer->previousIndex(), m_sequencer->index(), next });
            photoAt(next);
        });
    }
}

void SlideshowView::tick()
{
    update();
    // The repaint just requested already shows the still frame, so stopping here loses nothing.
    if (!m_sequencer->isAnimatingAt(m_clock.now()))
        m_frameTimer->stop();
}

void SlideshowView::keepOnly(const QList<int> &indexes)
{
    for (auto it = m_prepared.begin(); it != m_prepared.end();) {
        if (indexes.contains(it.key()))
            ++it;
        else
            it = m_prepared.erase(it);
    }
}

const QImage &SlideshowView::photoAt(int index)
{
    const qreal ratio = devicePixelRatioF();
    // A new size or pixel ratio makes every prepared picture wrong. Clearing m_introId also makes
    // introImage() redraw the intro slide.
    if (m_preparedSize != size() || m_preparedRatio != ratio) {
        m_prepared.clear();
        m_introId = QUuid();
        m_preparedSize = size();
        m_preparedRatio = ratio;
    }
    auto it = m_prepared.find(index);
    if (it == m_prepared.end()) {
        QImage picture;
        // A photo whose display copy cannot be read stays black for its turn.
        if (index >= 0 && index < int(m_photos.size()))
            picture = slidepainting::fitted(m_cache.image(m_photos[size_t(index)].displayPath), QSizeF(size()), ratio);
        // Stored even when null, so an unreadable photo is not read again on every frame.
        it = m_prepared.insert(index, picture);
    }
    return *it;
}

const QImage &SlideshowView::introImage(const IntroSlide &slide)
{
    // Redrawn when another intro slide comes up or when the stored image's pixel size no longer
    // matches the view.
    if (m_introId != slide.id || m_introImage.size() != size() * devicePixelRatioF()) {
        const qreal ratio = devicePixelRatioF();
        QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        QPainter painter(&image);
        slidepainting::paintIntroSlide(painter, QSizeF(size()), slide, slidepainting::introPicture(slide));
        painter.end();
        m_introImage = image;
        m_introId = slide.id;
    }
    return m_introImage;
}

void SlideshowView::paintEvent(QPaintEvent *)
{
    const SlideSequencer::Frame frame = m_sequencer->frameAt(m_clock.now());
    // Copied rather than held by reference, because the second photoAt() call may insert into the
    // hash and move the first result.
    const QImage lower = photoAt(frame.lowerIndex);
    const QImage upper = photoAt(frame.upperIndex);
    const QImage intro = frame.intro ? introImage(*frame.intro) : QImage();
    QPainter painter(this);
    slidepainting::paintShowFrame(painter, QSizeF(size()), frame, lower, upper, intro);
}
