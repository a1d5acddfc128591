/*
 * Checks the filenames helpers. isPlainFileName accepts a single path component, and
 * filePathInFolder joins it to a folder only in that case. lastPathComponent returns the text
 * after the last forward slash.
 */
#include "model/FileNames.h"

#include <gtest/gtest.h>

TEST(FileNames, OnlyOnePlainComponentNamesAFile)
{
    struct Case
    {
        QString name;
        bool plain;
    };
    // Only "." and ".." are special among names made of dots, so "..." and ".hidden" are plain.
    // Any slash, backslash or NUL makes a name not plain, and so does an empty name.
    const Case cases[] = {
        { QStringLiteral("cloud_40.jpg"), true },
        { QStringLiteral("My Song.MP3"), true },
        { QStringLiteral(".hidden"), true },
        { QStringLiteral("..."), true },
        { QString(), false },
        { QStringLiteral("."), false },
        { QStringLiteral(".."), false },
        { QStringLiteral("../globals.json"), false },
        { QStringLiteral("/etc/passwd"), false },
        { QStringLiteral("a/b.jpg"), false },
        { QStringLiteral("a\\b.jpg"), false },
        { QStringLiteral("x") + QChar(0) + QStringLiteral(".jpg"), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(filenames::isPlainFileName(c.name), c.plain);
        const auto path = filenames::filePathInFolder(QStringLiteral("/data/music"), c.name);
        EXPECT_EQ(path.has_value(), c.plain);
        if (path) {
            // The joined path is the folder, one slash and the name.
            EXPECT_EQ(*path, QStringLiteral("/data/music/") + c.name);
        }
    }
    // A folder that already ends in a slash does not get a second one.
    EXPECT_EQ(filenames::filePathInFolder(QStringLiteral("/data/"), QStringLiteral("a.jpg")), QStringLiteral("/data/a.jpg"));
}

TEST(FileNames, LastPathComponent)
{
    // A trailing slash is ignored, so "a/b/" gives "b". Backslashes are not separators, so a
    // Windows path comes back whole, and "/" or an empty path gives empty.
    const std::pair<const char *, const char *> cases[] = {
        { "/Users/anna/Music/Song One.mp3", "Song One.mp3" },
        { "song.mp3", "song.mp3" },
        { "a/b/", "b" },
        { "/", "" },
        { "", "" },
        { "C:\\Music\\song.mp3", "C:\\Music\\song.mp3" },
    };
    for (const auto &[path, last] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(filenames::lastPathComponent(QString::fromUtf8(path)), QString::fromUtf8(last));
    }
}
