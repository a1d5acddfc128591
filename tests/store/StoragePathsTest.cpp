/*
 * Tests StoragePaths, which resolves the program's folders under a data location and a documents
 * location passed to its constructor. Construction touches nothing on disk. Each folder accessor
 * makes its folder on its first call and hands back the same path afterwards without making it
 * again. The JSON file accessors make only the library folder and never the file, and backups live
 * under documents alone. A folder that cannot be made is not reported; the path is still returned.
 * The StorageNames tests check file names built from an uppercase UUID and a source path's
 * lowercased extension.
 */
#include "store/StoragePaths.h"

#include "store/StorageNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// None of these paths exist at first; tmp is declared first, so it is made before the members that
// read its path.
struct Fixture
{
    QTemporaryDir tmp;
    QString data = tmp.path() + QStringLiteral("/share");
    QString docs = tmp.path() + QStringLiteral("/Documents");
    QString library = data + QStringLiteral("/Kestova");
};

bool isDir(const QString &path)
{
    return QFileInfo(path).isDir();
}

} // namespace

TEST(StoragePaths, SubfoldersAreMadeOnFirstUse)
{
    Fixture f;
    ASSERT_TRUE(f.tmp.isValid());
    StoragePaths paths(f.data, f.docs);
    EXPECT_FALSE(QFileInfo::exists(f.data)); // constructing touches nothing

    struct Case
    {
        // A pointer to a const accessor, so one loop can call each folder accessor in turn.
        QString (StoragePaths::*location)() const;
        const char *name;
    };
    const Case folders[] = {
        { &StoragePaths::cacheFolder, "cache" },
        { &StoragePaths::musicFolder, "music" },
        { &StoragePaths::framesFolder, "frames" },
        { &StoragePaths::brandingFolder, "branding" },
        { &StoragePaths::albumSwatchesFolder, "albumSwatches" },
        { &StoragePaths::roomsFolder, "rooms" },
        { &StoragePaths::cartFolder, "cart" },
    };
    for (const auto &c : folders) {
        SCOPED_TRACE(c.name);
        const QString expected = f.library + QLatin1Char('/') + QLatin1String(c.name);
        // Checked before the call, so the folder's existence afterwards comes from this accessor
        // alone.
        EXPECT_FALSE(QFileInfo::exists(expected));
        EXPECT_EQ((paths.*c.location)(), expected);
        EXPECT_TRUE(isDir(expected));
    }
    EXPECT_EQ(paths.libraryFolder(), f.library);
}

TEST(StoragePaths, JsonFilesResolveTheDataFolderButAreNotWritten)
{
    Fixture f;
    StoragePaths paths(f.data, f.docs);
    EXPECT_EQ(paths.globalsFile(), f.library + QStringLiteral("/globals.json"));
    // Resolving the file path made the library folder that holds it.
    EXPECT_TRUE(isDir(f.library));
    EXPECT_FALSE(QFileInfo::exists(paths.globalsFile()));
    EXPECT_EQ(paths.libraryFile(), f.library + QStringLiteral("/library.json"));
    EXPECT_FALSE(QFileInfo::exists(paths.libraryFile()));
    // Only what was used exists.
    EXPECT_EQ(QDir(f.library).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // The documents location is left untouched by anything that resolves under data.
    EXPECT_FALSE(QFileInfo::exists(f.docs));
}

TEST(StoragePaths, BackupsLiveInDocuments)
{
    Fixture f;
    StoragePaths paths(f.data, f.docs);
    EXPECT_EQ(paths.backupsFolder(), f.docs + QStringLiteral("/Kestova Backups"));
    EXPECT_TRUE(isDir(paths.backupsFolder()));
    // Resolving backups makes nothing under the data location.
    EXPECT_FALSE(QFileInfo::exists(f.data));
}

TEST(StoragePaths, ResolvedOnceThenKept)
{
    Fixture f;
    StoragePaths paths(f.data, f.docs);
    // The first read made the folder, and the path is kept from here on.
    const QString cache = paths.cacheFolder();
    ASSERT_TRUE(QDir(cache).removeRecursively());
    // A later read hands back the same location without creating it again;
    // the writers that fill it make it again themselves.
    EXPECT_EQ(paths.cacheFolder(), cache);
    EXPECT_FALSE(QFileInfo::exists(cache));
}

TEST(StoragePaths, FolderCreationFailureIsSilent)
{
    Fixture f;
    QFile blocker(f.data);
    // A plain file at the data path means no folder can be made beneath it.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the data location should be
    blocker.close();
    StoragePaths paths(f.data, f.docs);
    // The path is handed back even though the folder could not be made.
    EXPECT_EQ(paths.musicFolder(), f.library + QStringLiteral("/music"));
    EXPECT_FALSE(isDir(paths.musicFolder()));
}

TEST(StoragePaths, ForCurrentUserUsesTheStandardLocations)
{
    // The test main points the standard locations into a temporary HOME.
    const StoragePaths paths = StoragePaths::forCurrentUser();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Stops the test before its comparisons if the standard locations are not under the temporary
    // home.
    ASSERT_TRUE(data.startsWith(QDir::homePath()));
    ASSERT_TRUE(docs.startsWith(QDir::homePath()));
    EXPECT_EQ(paths.libraryFolder(), data + QStringLiteral("/Kestova"));
    EXPECT_EQ(paths.backupsFolder(), docs + QStringLiteral("/Kestova Backups"));
}

TEST(StorageNames, UuidNamesAndExtensions)
{
    const QUuid id = QUuid::fromString(QStringLiteral("{1b4e28ba-2fa1-11d2-883f-0016d3cca427}"));
    // The names use the UUID in uppercase, without braces.
    const QString u = QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
    EXPECT_EQ(storagenames::displayCopyFileName(id), u + QStringLiteral("_display.jpg"));
    EXPECT_EQ(storagenames::thumbnailFileName(id), u + QStringLiteral("_thumb.jpg"));
    EXPECT_EQ(storagenames::cartThumbnailFileName(id), u + QStringLiteral(".png"));

    struct Case
    {
        const char *source;
        const char *logo;
    };
    // The extension is what follows the last dot of the file name, lowercased, so "tar.GZ" gives
    // "gz". No dot, a name made only of a leading dot and its text, a trailing dot, and a dot only
    // in a folder name all give an empty extension, leaving the name ending in a dot.
    const Case cases[] = {
        { "/Users/p/Desktop/Studio Logo.PNG", "logo-%1.png" },
        { "swatch.JpEg", "logo-%1.jpeg" },
        { "/tmp/archive.tar.GZ", "logo-%1.gz" },
        { "/tmp/noextension", "logo-%1." },
        { "/tmp/.hidden", "logo-%1." },
        { "/tmp/trailing.", "logo-%1." },
        { "/tmp/dir.d/file", "logo-%1." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        const QString source = QString::fromUtf8(c.source);
        // arg puts the uppercase UUID in place of %1.
        const QString expected = QString::fromUtf8(c.logo).arg(u);
        EXPECT_EQ(storagenames::logoFileName(source, id), expected);
        EXPECT_EQ(storagenames::welcomeFileName(source, id),
            QString(expected).replace(QStringLiteral("logo-"), QStringLiteral("welcome-")));
        // Welcome names change only the "logo-" prefix, and frame swatch names drop it.
        EXPECT_EQ(storagenames::frameSwatchFileName(source, id), QString(expected).remove(QStringLiteral("logo-")));
    }

    EXPECT_EQ(
        storagenames::keptFileName(QStringLiteral("/Volumes/Music/My Song (Live).MP3")), QStringLiteral("My Song (Live).MP3"));
    // Without an id argument, each call makes a fresh UUID, so two names for the same source
    // differ.
    EXPECT_NE(storagenames::logoFileName(QStringLiteral("a.png")), storagenames::logoFileName(QStringLiteral("a.png")));
}

TEST(StorageNames, NewCartThumbnailInCartFolder)
{
    Fixture f;
    StoragePaths paths(f.data, f.docs);
    const QString a = paths.newCartThumbnailPath();
    const QString b = paths.newCartThumbnailPath();
    // Each call gives a new name.
    EXPECT_NE(a, b);
    const QFileInfo info(a);
    EXPECT_EQ(info.absolutePath(), f.library + QStringLiteral("/cart"));
    EXPECT_TRUE(isDir(info.absolutePath()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.png$"))
                    .match(info.fileName())
                    .hasMatch());
    // The cart folder is made, but the thumbnail file itself is not.
    EXPECT_FALSE(info.exists());
}
