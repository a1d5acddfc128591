#pragma once

#include "SlideshowExportError.h"
#include "SlideshowFrameRenderer.h"

#include "model/AppSettings.h"
#include "model/ImageItem.h"
#include "model/WelcomeSlide.h"
#include "platform/DetachableWorkers.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// Turns the Show into an MPEG-4 video: the chosen welcome slides and a black
// second, then every photo with crossfades, 30 frames per second, with the
// show's music. The frames are drawn, encoded and muxed on a worker thread
// of this object's own; this object lives on the main thread and publishes the
// progress there. Going, it stops a run under way, waits a bounded while for
// it and leaves it to end by itself after that (a photo read from a share that
// stopped answering); nothing reaches this object after it has gone, and the
// run removes its temporary movie whenever it ends.
class SlideshowExporter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isExporting READ isExporting NOTIFY isExportingChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)

public:
    enum class Quality { hd, uhd };
    // 1920 × 1080 or 3840 × 2160.
    static QSize frameSize(Quality quality);

    // Removes the temporary movies that a killed export left in tempFolder,
    // by their own name, when unchanged for an hour before now.
    static int removeLeftovers(const QString &tempFolder, const QDateTime &now);

    // Where song files and welcome-slide pictures live.
    struct Folders
    {
        QString music;
        QString branding;
    };

    explicit SlideshowExporter(Folders folders, QObject *parent = nullptr);
    // Stops a running export; see above.
    ~SlideshowExporter() override;

    bool isExporting() const { return m_isExporting; }
    double progress() const { return m_progress; }
    const QString &statusText() const { return m_statusText; }

    // Asks a running export to stop after the frame it is drawing; no effect
    // once the music stage has started.
    void setCancelFlag(bool cancel) { m_cancel->store(cancel); }
    bool cancelFlag() const { return m_cancel->load(); }

    // How long each photo holds in the video: the time the Show would play it
    // for (Auto timing when it is on and gives a time for this many photos,
    // else slideDuration), at least the timeline's floor.
    static double photoHold(const AppSettings &settings, const QString &musicFolder, qsizetype photoCount);

    // Starts an export. With no photos nothing starts and noPhotos comes back
    // at once; otherwise finished() reports the end. One export at a time:
    // while one runs this does nothing and returns nullopt.
    std::optional<SlideshowExportError> exportSlideshow(const std::vector<ImageItem> &photos, const AppSettings &settings,
        const QString &customerName, const std::vector<WelcomeSlide> &welcomeSlides, bool includeIntro, Quality quality,
        const QString &destination);
    // For the exports started from now on.
    void setPhotoReader(SlideshowFrameRenderer::PhotoReader reader) { m_readPhoto = std::move(reader); }

signals:
    void isExportingChanged();
    void progressChanged();
    void statusTextChanged();
    // The export ended: nullopt when the file is written.
    void finished(std::optional<SlideshowExportError> error);

private:
    void publish(double progress, const QString &status);
    void onRunEnded(const std::optional<SlideshowExportError> &error);

    Folders m_folders;
    bool m_isExporting = false;
    double m_progress = 0;
    QString m_statusText;
    // Shared with the run, which may outlive this object.
    std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_abort = std::make_shared<std::atomic<bool>>(false);
    SlideshowFrameRenderer::PhotoReader m_readPhoto;
    DetachableWorkers m_worker; // last: it goes first, before what its answers use
};
