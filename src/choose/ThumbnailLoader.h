#pragma once

#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

class ImageCache;

// Loads grid thumbnails through the shared image cache off the main thread,
// so painting and scrolling never wait for a file. image() answers at once:
// the cached picture, or a null image while the file is read in the
// background; loaded() then tells the grid to repaint that cell. A file that
// cannot be read is not asked for again until forgetFailures().
class ThumbnailLoader : public QObject
{
    Q_OBJECT
public:
    explicit ThumbnailLoader(ImageCache &cache, QObject *parent = nullptr);
    ~ThumbnailLoader() override;

    // The cached image of path, else a null image and a background load.
    QImage image(const QString &path);
    // Unreadable files are tried again at their next request.
    void forgetFailures();
    // Loads still running or queued.
    int pendingCount() const { return int(m_pending.size()); }
    // Blocks until every queued load is done (benchmarks and shutdown).
    void waitForDone();

signals:
    void loaded(const QString &path, bool ok);

private:
    ImageCache &m_cache;
    QThreadPool m_pool;
    QSet<QString> m_pending;
    QSet<QString> m_failed;
};
