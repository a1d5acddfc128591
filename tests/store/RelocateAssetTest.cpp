/*
 * Tests foliofile::relocateAsset, which turns a stored asset path into the file of the same last
 * component in the target folder, copying that file in from the source folder when the source has
 * it. The setup gives the target an older a.jpg, a b.jpg the source lacks and a folder named
 * d.jpg, and gives the source a link e.jpg pointing outside it. The case table checks each
 * returned path and, where given, the target file's content. The checks after the loop show that
 * the folder, the link and the missing file left the target as it was.
 */
#include "StoreFixture.h"

#include "store/FolioFile.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RelocateAsset, CopiesByLastComponentIntoTheTarget)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("assets"));
    const QString to = dir.filePath(QStringLiteral("cache"));
    QDir().mkpath(from);
    // mkpath makes d.jpg a folder inside the target, so the source's file d.jpg would have to land
    // on a folder.
    QDir().mkpath(to + QStringLiteral("/d.jpg"));
    StoreFixture::writeBytes(from + QStringLiteral("/a.jpg"), "new a");
    StoreFixture::writeBytes(to + QStringLiteral("/a.jpg"), "old a");
    StoreFixture::writeBytes(to + QStringLiteral("/b.jpg"), "kept b");
    StoreFixture::writeBytes(from + QStringLiteral("/d.jpg"), "file over a folder");
    StoreFixture::writeBytes(dir.filePath(QStringLiteral("secret")), "outside");
    // e.jpg in the source is a symbolic link to a file outside the source folder.
    QFile::link(dir.filePath(QStringLiteral("secret")), from + QStringLiteral("/e.jpg"));

    struct Case
    {
        QString stored;
        QString result;
        QString targetFile; // file checked afterwards, empty: none
        QByteArray content; // its expected content
    };
    // Only the last component counts, so a path under another user's folder and "a.jpg/" with a
    // trailing slash both map to the target's a.jpg. An empty stored path gives an empty result,
    // as do names that are no file.
    const Case cases[] = {
        { QString(), QString(), {}, {} },
        { QStringLiteral("/Users/ann/Library/Kestova/cache/a.jpg"), to + QStringLiteral("/a.jpg"), QStringLiteral("a.jpg"),
            "new a" },
        { QStringLiteral("a.jpg/"), to + QStringLiteral("/a.jpg"), QStringLiteral("a.jpg"), "new a" },
        // Not in the archive: the path still points into the target; a file there stays.
        { QStringLiteral("/elsewhere/b.jpg"), to + QStringLiteral("/b.jpg"), QStringLiteral("b.jpg"), "kept b" },
        { QStringLiteral("/elsewhere/c.jpg"), to + QStringLiteral("/c.jpg"), {}, {} },
        // Names that are no file.
        { QStringLiteral("/elsewhere/.."), QString(), {}, {} },
        { QStringLiteral("/elsewhere/."), QString(), {}, {} },
        { QStringLiteral("/"), QString(), {}, {} },
        // A folder in the target is never replaced; a link in the source is never followed.
        { QStringLiteral("d.jpg"), to + QStringLiteral("/d.jpg"), {}, {} },
        { QStringLiteral("e.jpg"), to + QStringLiteral("/e.jpg"), {}, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(foliofile::relocateAsset(c.stored, from, to), c.result);
        // An empty targetFile means the case checks only the returned path, not any content.
        if (!c.targetFile.isEmpty()) {
            EXPECT_EQ(StoreFixture::readBytes(to + QLatin1Char('/') + c.targetFile), c.content);
        }
    }
    EXPECT_TRUE(QFileInfo(to + QStringLiteral("/d.jpg")).isDir());
    EXPECT_FALSE(QFileInfo::exists(to + QStringLiteral("/e.jpg")));
    // The table's c.jpg case returned a path into the target, but nothing was copied there because
    // the source has no c.jpg.
    EXPECT_FALSE(QFileInfo::exists(to + QStringLiteral("/c.jpg")));
    // No temporary copies are left behind.
    EXPECT_EQ(QDir(to).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList { QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("d.jpg") }));
}
