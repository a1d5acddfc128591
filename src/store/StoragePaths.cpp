/*
 * Resolves the program's folders and files under the data and documents locations. It creates each
 * folder on first use and caches every resolved path per slot behind a mutex. location takes the
 * lock once. resolveLocked and subfolderLocked call each other while it is held and never lock
 * again. Subfolders and both JSON files sit under the library folder; backups sit under documents.
 */
#include "StoragePaths.h"

#include "StorageNames.h"

#include <QDir>
#include <QStandardPaths>
#include <QUuid>

namespace {

QString absoluteRoot(const QString &path)
{
    // An undetermined standard location must not turn into a folder relative
    // to the working directory.
    return QDir::cleanPath(QDir(path.isEmpty() ? QDir::homePath() : path).absolutePath());
}

QString makeFolder(const QString &path)
{
    QDir().mkpath(path); // failures surface later, where the folder is used
    return path;
}

} // namespace

StoragePaths::StoragePaths(const QString &dataLocation, const QString &documentsLocation)
    : m_dataLocation(absoluteRoot(dataLocation))
    , m_documentsLocation(absoluteRoot(documentsLocation))
{
}

StoragePaths StoragePaths::forCurrentUser()
{
    return StoragePaths(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString StoragePaths::location(Slot slot) const
{
    const std::lock_guard lock(m_mutex);
    return resolveLocked(slot);
}

QString StoragePaths::resolveLocked(Slot slot) const
{
    // An empty entry means not yet resolved; a slot with no name resolves to empty and is looked
    // up again on each call.
    QString &cached = m_resolved[slot];
    if (!cached.isEmpty())
        return cached;

    switch (slot) {
    case Library:
        cached = makeFolder(m_dataLocation + QStringLiteral("/Kestova"));
        break;
    case Backups:
        cached = makeFolder(m_documentsLocation + QStringLiteral("/Kestova Backups"));
        break;
    case Globals:
    case LibraryFile:
        // Files come into being with their first write.
        cached = resolveLocked(Library) + QLatin1Char('/') + QLatin1String(slot == Globals ? "globals.json" : "library.json");
        break;
    default:
        cached = subfolderLocked(slot);
        break;
    }
    return cached;
}

QString StoragePaths::subfolderLocked(Slot slot) const
{
    static constexpr std::array<std::pair<Slot, const char *>, 7> names { {
        { Cache, "cache" },
        { Music, "music" },
        { Frames, "frames" },
        { Branding, "branding" },
        { AlbumSwatches, "albumSwatches" },
        { Rooms, "rooms" },
        { Cart, "cart" },
    } };
    // A slot not listed here gives an empty path and creates nothing.
    for (const auto &[s, name] : names) {
        if (s == slot)
            return makeFolder(resolveLocked(Library) + QLatin1Char('/') + QLatin1String(name));
    }
    return {};
}

QString StoragePaths::libraryFolder() const
{
    // Each accessor goes through location, so each takes the lock.
    return location(Library);
}
QString StoragePaths::globalsFile() const
{
    return location(Globals);
}
QString StoragePaths::libraryFile() const
{
    return location(LibraryFile);
}
QString StoragePaths::cacheFolder() const
{
    return location(Cache);
}
QString StoragePaths::musicFolder() const
{
    return location(Music);
}
QString StoragePaths::framesFolder() const
{
    return location(Frames);
}
QString StoragePaths::brandingFolder() const
{
    return location(Branding);
}
QString StoragePaths::albumSwatchesFolder() const
{
    return location(AlbumSwatches);
}
QString StoragePaths::roomsFolder() const
{
    return location(Rooms);
}
QString StoragePaths::cartFolder() const
{
    return location(Cart);
}
QString StoragePaths::backupsFolder() const
{
    return location(Backups);
}

QString StoragePaths::newCartThumbnailPath() const
{
    // A new id on each call names a file that does not exist yet; the cart folder is created if
    // needed.
    return cartFolder() + QLatin1Char('/') + storagenames::cartThumbnailFileName(QUuid::createUuid());
}
