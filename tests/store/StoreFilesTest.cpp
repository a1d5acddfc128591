/*
 * Tests the store's file helpers one behaviour at a time: atomic replacement of a file, sweeping
 * of stale temporary files, removal confined to given folders, setting aside an unreadable file,
 * reading a song's playing time and choosing a presentation screen. Each test builds its files in
 * a fresh QTemporaryDir with StoreFixture's static byte helpers. It then checks both the returned
 * result and what is left on disk. Table-driven tests run each row under SCOPED_TRACE so that a
 * failure names its case.
 */
#include "StoreFixture.h"

#include "platform/AtomicFile.h"
#include "store/ContainedRemoval.h"
#include "store/PresentationScreen.h"
#include "store/SetAside.h"
#include "store/SongDuration.h"
#include "store/TemporaryLeftovers.h"
#include "support/FileSizeLimit.h"
#include "support/Leftovers.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(AtomicFile, ReplacesContentAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("globals.json"));
    StoreFixture::writeBytes(path, "old");
    EXPECT_TRUE(atomicfile::writeFileAtomically(path, "{\"new\":1}").ok());
    EXPECT_EQ(StoreFixture::readBytes(path), QByteArray("{\"new\":1}"));
    // Listing only files proves the write left no temporary file beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("globals.json") });
}

TEST(AtomicFile, FailedWriteReportsAndLeavesTheFolderAsItWas)
{
    QTemporaryDir dir;
    // A folder standing where the file should go cannot be replaced.
    const QString path = dir.filePath(QStringLiteral("library.json"));
    // writeBytes creates the missing parent folders, so this turns library.json into a folder that
    // holds keep.txt.
    StoreFixture::writeBytes(path + QStringLiteral("/keep.txt"), "kept");
    const Result<void> written = atomicfile::writeFileAtomically(path, "replacement");
    ASSERT_FALSE(written.ok());
    EXPECT_FALSE(written.error().isEmpty());
    EXPECT_EQ(StoreFixture::readBytes(path + QStringLiteral("/keep.txt")), QByteArray("kept"));
    // The folder and its contents survive, and no temporary file is left next to them.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { QStringLiteral("library.json") });

    // A missing parent folder is reported as a failure.
    EXPECT_FALSE(atomicfile::writeFileAtomically(dir.filePath(QStringLiteral("missing/x.json")), "x").ok());
}

TEST(AtomicFile, FullDiskKeepsTheOldBytesWhateverTheWayOfWriting)
{
    // Smaller than any file buffer: the failure shows only when the data
    // reaches the disk, where a writer that trusts a buffered write would
    // still rename a cut file over the old one.
    const QByteArray replacement(4096, 'n');
    struct Case
    {
        const char *name;
        std::function<Result<void>(const QString &)> save;
    };
    // Three ways of writing: a whole buffer, a stream callback, and a callback handed the
    // temporary path that writes and flushes the file itself.
    const Case cases[] = {
        { "bytes", [&](const QString &path) { return atomicfile::writeFileAtomically(path, replacement); } },
        { "stream ignoring the write results",
            [&](const QString &path) {
                return atomicfile::writeFileAtomically(path, [&](QIODevice &device) -> Result<void> {
                    // 4096 / 64 = 64 pieces whose results are dropped, and the callback reports
                    // success anyway, so only the writer itself can notice the disk is full.
                    for (qsizetype at = 0; at < replacement.size(); at += 64)
                        device.write(replacement.mid(at, 64));
                    return {};
                });
            } },
        { "by name",
            [&](const QString &path) {
                return atomicfile::writeFileAtomicallyByName(path, [&](const QString &temporary) -> Result<void> {
                    QFile file(temporary);
                    if (!file.open(QIODevice::WriteOnly) || file.write(replacement) != replacement.size() || !file.flush())
                        return Failure { file.errorString() };
                    return {};
                });
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("globals.json"));
        StoreFixture::writeBytes(path, "{\"old\":true}");
        Result<void> saved;
        {
            // 1000 bytes is below the 4096 to write. The inner scope lifts the limit before the
            // checks read and list the folder.
            const FileSizeLimit full(1000);
            ASSERT_TRUE(full.isActive());
            saved = c.save(path);
        }
        ASSERT_FALSE(saved.ok());
        EXPECT_FALSE(saved.error().isEmpty());
        EXPECT_EQ(StoreFixture::readBytes(path), QByteArray("{\"old\":true}"));
        // Hidden is included so that a temporary file left behind is caught even if its name hides
        // it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("globals.json") });
    }
}

TEST(AtomicFile, KeepsTheTargetsPermissionsOrMakesItPrivate)
{
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("library.json"));
    StoreFixture::writeBytes(shared, "old");
    ::chmod(QFile::encodeName(shared).constData(), 0640);
    ASSERT_TRUE(atomicfile::writeFileAtomically(shared, "new").ok());
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(shared).constData(), &info), 0);
    // Masking with 0777 keeps only the permission bits and drops the file-type bits.
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    const QString secret = dir.filePath(QStringLiteral("session-tokens.json"));
    // No target exists to copy a mode from, and ownerOnly must give 0600.
    ASSERT_TRUE(atomicfile::writeFileAtomically(secret, "tokens", AtomicFile::Permissions::ownerOnly).ok());
    ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The sweep takes our temporary files of any kind once nothing has touched
// them for an hour (a writer at work keeps touching its own), and nothing
// else.
TEST(AtomicFile, SweepsOnlyOurOwnQuietLeftovers)
{
    QTemporaryDir dir;
    const QDateTime now(QDate(2026, 3, 7), QTime(12, 0));
    const QString copy = AtomicFile::temporaryPrefix(QStringLiteral("copy"));
    const QString save = AtomicFile::temporaryPrefix(QStringLiteral("save"));
    // Rows whose last flag is true are the ones expected gone. There are exactly two, matching the
    // count returned below. The rest stay: a copy quiet for under the hour, a name running on past
    // .part, a short middle part, a foreign name and a folder.
    const std::vector<Leftover> entries {
        { copy + QStringLiteral("0123456789abcdef.part"), Leftover::file, 61, true }, // left by a killed copy
        { save + QStringLiteral("0123456789abcdef.part"), Leftover::file, 61, true }, // by a killed save
        { copy + QStringLiteral("fedcba9876543210.part"), Leftover::file, 59, false }, // a copy at work
        { copy + QStringLiteral("0123456789abcdef.part.jpg"), Leftover::file, 61, false },
        { copy + QStringLiteral("0123.part"), Leftover::file, 61, false },
        { QStringLiteral("IMG_0001.jpg"), Leftover::file, 61, false },
        { copy + QStringLiteral("1111111111111111.part"), Leftover::folder, 61, false },
    };
    ASSERT_TRUE(plantLeftovers(dir.path(), entries, now));
    EXPECT_EQ(temporaryleftovers::removeAtomicLeftovers(dir.path(), now), 2);
    expectSweptAsTabled(dir.path(), entries);
}

TEST(ContainedRemoval, DeletesOnlyInsideTheGivenFolders)
{
    QTemporaryDir root;
    const QString data = root.filePath(QStringLiteral("Kestova"));
    const QString cache = data + QStringLiteral("/cache");
    const QString cart = data + QStringLiteral("/cart");
    // Only the cache and cart folders are allowed. globals.json sits in their parent, outside
    // both.
    const QStringList allowed { cache, cart };
    StoreFixture::writeBytes(cache + QStringLiteral("/A_thumb.jpg"), "x");
    StoreFixture::writeBytes(cart + QStringLiteral("/B.png"), "x");
    StoreFixture::writeBytes(data + QStringLiteral("/globals.json"), "x");
    StoreFixture::writeBytes(root.filePath(QStringLiteral("elsewhere/photo.jpg")), "x");
    StoreFixture::writeBytes(root.filePath(QStringLiteral("cartoon/C.png")), "x");
    QDir().mkpath(cart + QStringLiteral("/sub"));
    // A link inside the allowed cart folder whose target lies outside it. Its row expects no
    // deletion and the target kept.
    QFile::link(data + QStringLiteral("/globals.json"), cart + QStringLiteral("/link.png"));

    struct Case
    {
        QString path;
        bool deleted;
        QString survivor; // file that must still exist afterwards
    };
    // Every row after the first two returns false: paths climbing out of cart with .., a file
    // outside both folders, the link, a bare relative name, the allowed folder itself, a missing
    // file and an empty path.
    const std::vector<Case> cases {
        { cache + QStringLiteral("/A_thumb.jpg"), true, {} },
        { cart + QStringLiteral("/B.png"), true, {} },
        { data + QStringLiteral("/globals.json"), false, data + QStringLiteral("/globals.json") },
        { cart + QStringLiteral("/../globals.json"), false, data + QStringLiteral("/globals.json") },
        { cart + QStringLiteral("/sub/../../globals.json"), false, data + QStringLiteral("/globals.json") },
        { root.filePath(QStringLiteral("elsewhere/photo.jpg")), false, root.filePath(QStringLiteral("elsewhere/photo.jpg")) },
        { root.filePath(QStringLiteral("cartoon/C.png")), false, root.filePath(QStringLiteral("cartoon/C.png")) },
        { cart + QStringLiteral("/link.png"), false, data + QStringLiteral("/globals.json") },
        { QStringLiteral("B.png"), false, {} },
        { cart, false, cart },
        { cart + QStringLiteral("/gone.png"), false, {} },
        { QString(), false, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(containedremoval::removeFileWithin(c.path, allowed), c.deleted);
        // Only a true result is checked against the disk. Rows with a survivor also check that
        // file is still there, whatever was returned.
        if (c.deleted) {
            EXPECT_FALSE(QFileInfo::exists(c.path));
        }
        if (!c.survivor.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(c.survivor));
        }
    }
}

TEST(SetAside, MovesTheFileWithATimestampAndLogsOneLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("globals.json"));
    StoreFixture::writeBytes(path, "{broken");
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    LogCapture log;
    const auto moved = setaside::setAsideUnreadable(path, now);
    ASSERT_TRUE(moved.ok());
    // The expected name is the stem, then -unreadable-, then the given time as date and time
    // digits, then the original extension.
    EXPECT_EQ(QFileInfo(*moved).fileName(), QStringLiteral("globals-unreadable-20260304-050607.json"));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(StoreFixture::readBytes(*moved), QByteArray("{broken"));
    ASSERT_EQ(log.lines().size(), 1);
    // One line is logged per move, with the program's prefix.
    EXPECT_TRUE(log.lines().front().startsWith(QStringLiteral("Kestova: ")));

    // A second bad file in the same second does not overwrite the first.
    StoreFixture::writeBytes(path, "{again");
    const auto second = setaside::setAsideUnreadable(path, now);
    ASSERT_TRUE(second.ok());
    // The same second would give the same name, so -2 goes before the extension and the first copy
    // keeps its bytes.
    EXPECT_EQ(QFileInfo(*second).fileName(), QStringLiteral("globals-unreadable-20260304-050607-2.json"));
    EXPECT_EQ(StoreFixture::readBytes(*moved), QByteArray("{broken"));

    // A missing source is reported as a failure, not as an empty move.
    EXPECT_FALSE(setaside::setAsideUnreadable(dir.filePath(QStringLiteral("none.json")), now).ok());
}

TEST(SongDuration, ReadsThePlayingTimeOrZero)
{
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("Song One.wav"));
    // 20000 samples at 8000 per second give 20000 / 8000 = 2.5 seconds. 0.01 allows for rounding
    // in the reader.
    StoreFixture::writeBytes(song, StoreFixture::wavFile(8000, 20000));
    EXPECT_NEAR(songduration::songDurationSeconds(song), 2.5, 0.01);

    const QString junk = dir.filePath(QStringLiteral("junk.mp3"));
    StoreFixture::writeBytes(junk, "not audio at all");
    // Unreadable data and a missing file both give 0.0 rather than an error.
    EXPECT_EQ(songduration::songDurationSeconds(junk), 0.0);
    EXPECT_EQ(songduration::songDurationSeconds(dir.filePath(QStringLiteral("missing.mp3"))), 0.0);
}

TEST(PresentationScreen, PicksSelectedThenSecondThenFirst)
{
    struct Case
    {
        const char *name;
        std::vector<quint32> screens;
        std::optional<quint32> selected;
        std::optional<quint32> expected;
    };
    // The rows imply the rule: a connected selection wins. Otherwise the second screen is chosen
    // when there are two or more, otherwise the first. With no screens there is no answer, even
    // with a selection.
    const std::vector<Case> cases {
        { "three screens, no selection", { 10, 20, 30 }, std::nullopt, 20 },
        { "one screen", { 10 }, std::nullopt, 10 },
        { "no screens", {}, std::nullopt, std::nullopt },
        { "no screens, selection", {}, 10, std::nullopt },
        { "selection not connected, two screens", { 10, 20 }, 99, 20 },
        { "selection not connected, one screen", { 10 }, 99, 10 },
        { "selection is the first screen", { 10, 20, 30 }, 10, 10 },
        { "selection is the third screen", { 10, 20, 30 }, 30, 30 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(presentationscreen::choosePresentationScreen(c.screens, c.selected), c.expected);
    }
}
