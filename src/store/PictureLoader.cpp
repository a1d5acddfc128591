/*
 * Serves pictures to the main thread while two workers stat and decode files. request answers from
 * the cache first and files the callback under a ticket. It then starts a job holding only copied
 * values and the context's shared wanted flag. The job's reply comes back to finish, which drops
 * the waiter, updates the cache and calls show only while the context still exists.
 */
#include "PictureLoader.h"

#include "OutsidePicture.h"
#include "StudioPicture.h"

#include <QFile>

#include <atomic>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace {

QString keyOf(const QString &path, QSize pixels, PictureLoader::Fit fit)
{
    // Size and fit lead the key: a 200 by 150 cover request for /a.jpg gives "200x150c|/a.jpg", so
    // each size and fit is cached apart.
    return QStringLiteral("%1x%2%3|").arg(pixels.width()).arg(pixels.height()).arg(fit == PictureLoader::Fit::cover ? 'c' : 'w')
        + path;
}

} // namespace

PictureLoader::PictureLoader(QObject *parent)
    : QObject(parent)
    , m_kept(int(keptBytes / 1024))
    // Two readers fill a list of pictures quickly without taking the cores
    // that an import or a show needs.
    , m_readers(this, 2, readsEndWithin)
{
}

PictureLoader::~PictureLoader() = default;

std::shared_ptr<std::atomic<bool>> PictureLoader::wantedWhileAlive(QObject *context)
{
    // Repeated requests from one context share a single flag and a single destroyed connection.
    if (const auto known = m_wanted.constFind(context); known != m_wanted.cend())
        return *known;
    auto wanted = std::make_shared<std::atomic<bool>>(true);
    m_wanted.insert(context, wanted);
    connect(context, &QObject::destroyed, this, [this, context] {
        // take removes the entry, so a later object at the same address gets a fresh flag;
        // clearing this one makes queued jobs skip the disk.
        if (const std::shared_ptr<std::atomic<bool>> gone = m_wanted.take(context))
            *gone = false;
    });
    return wanted;
}

PictureLoader::Stamp PictureLoader::stampOf(const QString &path)
{
    // A stat never opens the file, so a FIFO in its place cannot block it.
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    // Nanoseconds since the epoch plus size; a failed stat or a non-regular path gives the default
    // stamp with size -1.
    return { qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, qint64(info.st_size) };
}

QImage PictureLoader::read(const QString &path, QSize pixels, Fit fit)
{
    try {
        if (fit == Fit::cover)
            return studiopicture::readStudioPicture(path, pixels).valueOr(QImage());
        return outsidepicture::readOutsidePictureWithin(path, pixels).valueOr(QImage());
    } catch (const std::bad_alloc &) {
        return {};
    }
}

void PictureLoader::request(
    const QString &path, QSize pixels, Fit fit, QObject *context, std::function<void(const QImage &picture)> show)
{
    if (path.isEmpty() || pixels.isEmpty()) {
        show({});
        return;
    }
    const QString key = keyOf(path, pixels, fit);
    std::optional<Stamp> known;
    if (const Kept *kept = m_kept.object(key)) {
        known = kept->stamp;
        show(kept->picture);
    }
    std::shared_ptr<std::atomic<bool>> wanted = wantedWhileAlive(context);
    const quint64 ticket = m_nextTicket++;
    m_waiting.insert(ticket, { context, std::move(show) });
    // The job uses only values; its answer runs here only while this lives.
    m_readers.start([this, ticket, key, path, pixels, fit, known, wanted] {
        std::optional<std::pair<Stamp, QImage>> read;
        if (*wanted) {
            const Stamp stamp = stampOf(path);
            // With no kept copy the file is always read; with one, only when the stamp differs.
            if (!known || stamp != *known)
                read.emplace(stamp, stamp.size < 0 ? QImage() : PictureLoader::read(path, pixels, fit));
        }
        return DetachableWorkers::Reply { [this, ticket, key, read] { finish(ticket, key, read); }, {} };
    });
}

void PictureLoader::finish(quint64 ticket, const QString &key, const std::optional<std::pair<Stamp, QImage>> &read)
{
    const Waiter waiter = m_waiting.take(ticket);
    if (!read)
        return;
    const auto &[stamp, picture] = *read;
    if (picture.isNull())
        m_kept.remove(key);
    else
        m_kept.insert(key, new Kept { picture, stamp }, int(picture.sizeInBytes() / 1024) + 1);
    if (waiter.context)
        waiter.show(picture);
}
