#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

class ImageCache;

// Loads grid thumbnails through the shared image cache off the main thread,
// so painting and scrolling never wait for a file. image() answers at once:
// a copy already cut to the cell, else a null image (the cell's spinner);
// the file is read and scaled in the background and loaded() then tells the
// grid to repaint. Cells are ready-made so that scrolling only copies pixels. A file that cannot
// be read is not asked for again until forgetFailures().
class ThumbnailLoader : public QObject
{
    Q_OBJECT
public:
    // Cell-sized copies kept, by bytes.
    static constexpr qsizetype scaledBudgetBytes = 48 * 1024 * 1024;

    explicit ThumbnailLoader(ImageCache &cache, QObject *parent = nullptr);
    ~ThumbnailLoader() override;

    // The picture of path for a cell of cellSize device-independent pixels
    // at devicePixelRatio: cut to exactly the cell, filling it, its corners
    // rounded by cornerRadius (transparent outside); none yet: a null image
    // and a background load. Without a cell size: the decoded thumbnail.
    QImage image(const QString &path, QSize cellSize = {}, qreal devicePixelRatio = 1.0, qreal cornerRadius = 0);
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
    QCache<QString, QImage> m_scaled;
};
