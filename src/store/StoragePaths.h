#pragma once

#include <QString>

#include <array>
#include <mutex>

// The program's own places on disk: one data folder per user ("Kestova" in
// the user's data location) with the two JSON files and seven subfolders, and
// the backups folder ("Kestova Backups" in Documents).
//
// Each location is an absolute path, resolved on its first use and then kept
// for the life of this object; a folder is created (with missing parents) at
// that first use, and a failure to create it is ignored, since later reads
// and writes in it fail on their own. The application makes one instance per
// run; tests make theirs over temporary roots.
class StoragePaths
{
public:
    // dataLocation holds the "Kestova" folder, documentsLocation the
    // "Kestova Backups" folder.
    StoragePaths(const QString &dataLocation, const QString &documentsLocation);

    // Over the user's standard data and Documents locations.
    static StoragePaths forCurrentUser();

    StoragePaths(const StoragePaths &) = delete;
    StoragePaths &operator=(const StoragePaths &) = delete;

    QString libraryFolder() const; // ".../Kestova"
    QString globalsFile() const; // "globals.json": studio data
    QString libraryFile() const; // "library.json": the current Folio
    QString cacheFolder() const; // display copies and thumbnails
    QString musicFolder() const; // songs and the intro song
    QString framesFolder() const; // frame swatches
    QString brandingFolder() const; // logo and welcome-slide images
    QString albumSwatchesFolder() const; // album and ribbon textures
    QString roomsFolder() const; // room photos
    QString cartFolder() const; // cart line thumbnails
    QString backupsFolder() const; // ".../Kestova Backups"

    // Where a new cart thumbnail goes: the cart folder and a new
    // "<UUID>.png", independent of the cart line's id.
    QString newCartThumbnailPath() const;

private:
    enum Slot { Library, Globals, LibraryFile, Cache, Music, Frames, Branding, AlbumSwatches, Rooms, Cart, Backups, SlotCount };

    QString location(Slot slot) const;
    QString resolveLocked(Slot slot) const;
    QString subfolderLocked(Slot slot) const;

    QString m_dataLocation;
    QString m_documentsLocation;
    mutable std::mutex m_mutex;
    mutable std::array<QString, SlotCount> m_resolved;
};
