#pragma once

#include "platform/DetachableWorkers.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

#include <chrono>

class ImageCache;

// Loads grid thumbnails through the shared image cache off the main thread,
// so painting and scrolling never wait for a file. image() answers at once:
// a copy already cut to the cell, else a null image (the cell's spinner);
// the file is read and scaled in the background and loaded() then tells the
// grid to repaint. Cells are ready-made so that scrolling only copies pixels. A file that cannot
// be read is not asked for again until forgetFailures(). Going away never
// waits on a read that does not return: loads not started are dropped, and a
// read still running after readsEndWithin is left to end by itself, its
// result dropped (see platform/DetachableWorkers.h).
class ThumbnailLoader : public QObject
{
    Q_OBJECT
public:
    // Cell-sized copies kept, by bytes.
    static constexpr qsizetype scaledBudgetBytes = 48 * 1024 * 1024;
    // The longest the destructor waits for the reads under way.
    static constexpr std::chrono::milliseconds readsEndWithin { 1000 };

    // The cache must outlive every read asked of it, also those a loader
    // leaves behind (the program's, made in main, is never destroyed).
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

signals:
    void loaded(const QString &path, bool ok);

private:
    // A load's result, back on this thread.
    void finish(const QString &path, const QString &key, QSize pixels, const QImage &scaled);

    ImageCache &m_cache;
    QSet<QString> m_pending;
    QSet<QString> m_failed;
    QCache<QString, QImage> m_scaled;
    // Last, so that it goes first.
    DetachableWorkers m_readers;
};
