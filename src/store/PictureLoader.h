#pragma once

#include "platform/DetachableWorkers.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Reads the studio's pictures (frame swatches, room photos, welcome slides,
// the logo, album textures) for the small places that show them: at the size shown, off the
// main thread, so that a list of camera-size pictures never holds the window.
// Each file is decoded straight to that size through the one reader of
// outside pictures (OutsidePicture.h) on a worker thread, and a small copy is
// kept in memory by file, size and fit, with the file's modification time and
// size. A request answers at once with a copy kept from an earlier read; the
// file is then looked at again on a worker and read anew only when it has
// changed since. Only pictures that could be read are kept, within
// keptBytes. A read whose context has gone before it starts is skipped.
// Going away never waits on a read that does not return: reads not started
// are dropped, and one still running after readsEndWithin is left to end by
// itself, its answer dropped (see platform/DetachableWorkers.h).
class PictureLoader : public QObject
{
    Q_OBJECT
public:
    // How a picture meets the box it is shown in: fitted within it, or
    // covering it (a picture cut to fill its frame).
    enum class Fit { within, cover };

    // The small copies kept, by bytes.
    static constexpr qsizetype keptBytes = 16 * 1024 * 1024;
    // The longest the destructor waits for the reads under way.
    static constexpr std::chrono::milliseconds readsEndWithin { 250 };

    explicit PictureLoader(QObject *parent = nullptr);
    ~PictureLoader() override;

    // Runs `show` on this thread, while `context` lives, with the picture of
    // the file at path fitted within the box of `pixels` (device pixels), or
    // scaled down to just cover it (never enlarged): at once with a copy
    // kept, and once the file is read unless the copy is still what the file
    // holds. A file that cannot be read (or no path) gives a null image.
    void request(const QString &path, QSize pixels, Fit fit, QObject *context, std::function<void(const QImage &picture)> show);

    // Requests whose file is still being looked at or read.
    int pendingCount() const { return int(m_waiting.size()); }

private:
    // What tells a file's content apart without reading it.
    struct Stamp
    {
        qint64 modifiedNs = 0;
        qint64 size = -1; // -1: no regular file there
        bool operator==(const Stamp &) const = default;
    };
    struct Kept
    {
        QImage picture;
        Stamp stamp;
    };
    // Set while context lives; the workers only read it.
    std::shared_ptr<std::atomic<bool>> wantedWhileAlive(QObject *context);
    static Stamp stampOf(const QString &path);
    static QImage read(const QString &path, QSize pixels, Fit fit);
    // Who asked: kept on this thread, so that what `show` holds never goes
    // on a worker.
    struct Waiter
    {
        QPointer<QObject> context;
        std::function<void(const QImage &)> show;
    };

    // A read's answer, back on this thread; none when the copy kept still
    // holds or the read was skipped.
    void finish(quint64 ticket, const QString &key, const std::optional<std::pair<Stamp, QImage>> &read);

    QCache<QString, Kept> m_kept;
    QHash<quint64, Waiter> m_waiting;
    QHash<QObject *, std::shared_ptr<std::atomic<bool>>> m_wanted;
    quint64 m_nextTicket = 1;
    // Last, so that it goes first.
    DetachableWorkers m_readers;
};
