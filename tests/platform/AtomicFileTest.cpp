#include "platform/AtomicFile.h"

#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool makeLink(const QString &linkTarget, const QString &at)
{
    return QDir().mkpath(QFileInfo(at).path())
        && ::symlink(QFile::encodeName(linkTarget).constData(), QFile::encodeName(at).constData()) == 0;
}

QString readLink(const QString &path)
{
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(target, length));
}

// Every hidden entry of folder: our temporary files are hidden.
QStringList hiddenEntries(const QString &folder)
{
    return QDir(folder).entryList(
        { QStringLiteral(".*") }, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The three ways a file is replaced.
struct Way
{
    const char *name;
    std::function<Result<void>(const QString &path, const QByteArray &bytes)> save;
};

const Way kWays[] = {
    { "bytes", [](const QString &path, const QByteArray &bytes) { return atomicfile::writeFileAtomically(path, bytes); } },
    { "stream",
        [](const QString &path, const QByteArray &bytes) {
            return atomicfile::writeFileAtomically(path, [&](QIODevice &device) -> Result<void> {
                device.write(bytes);
                return {};
            });
        } },
    { "by name",
        [](const QString &path, const QByteArray &bytes) {
            return atomicfile::writeFileAtomicallyByName(path, [&](const QString &temporary) -> Result<void> {
                QFile file(temporary);
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
                    return Failure { file.errorString() };
                return {};
            });
        } },
};

// Puts the folder's permissions back when the test ends, so it can be deleted.
struct FolderMode
{
    QString folder;
    mode_t mode;
    ~FolderMode() { ::chmod(QFile::encodeName(folder).constData(), 0700); }
    bool apply() const { return ::chmod(QFile::encodeName(folder).constData(), mode) == 0; }
};

} // namespace

// "globals.json" kept as a link into a synced folder: the save replaces the
// file the link leads to, the link stays as it was, and no temporary file is
// left on either side.
TEST(AtomicFile, ASaveThroughALinkChangesWhatItLeadsToAndKeepsTheLink)
{
    struct Case
    {
        const char *name;
        // Links made under the root, from where to what (as written).
        std::vector<std::pair<QString, QString>> links;
        // The file the save must change, under the root.
        QString changed;
        bool targetExists;
    };
    const Case cases[] = {
        { "absolute link", { { "data/globals.json", "@/synced/globals.json" } }, "synced/globals.json", true },
        { "relative link", { { "data/globals.json", "../synced/globals.json" } }, "synced/globals.json", true },
        // Each link counts from its own folder: read from data/, the second
        // would name a file outside the root.
        { "chain of relative links",
            { { "data/globals.json", "../links/hop.json" }, { "links/hop.json", "../synced/globals.json" } },
            "synced/globals.json", true },
        { "dangling link", { { "data/globals.json", "../synced/new.json" } }, "synced/new.json", false },
    };
    for (const Case &c : cases) {
        for (const Way &way : kWays) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            QTemporaryDir root;
            const auto under = [&](const QString &relative) { return root.filePath(relative); };
            ASSERT_TRUE(QDir().mkpath(under(QStringLiteral("synced"))));
            if (c.targetExists) {
                ASSERT_TRUE(writeBytes(under(c.changed), "old"));
                ASSERT_EQ(::chmod(QFile::encodeName(under(c.changed)).constData(), 0640), 0);
            }
            for (const auto &[at, target] : c.links) {
                const QString written = target.startsWith(u'@') ? root.path() + target.mid(1) : target;
                ASSERT_TRUE(makeLink(written, under(at)));
            }

            ASSERT_TRUE(way.save(under(QStringLiteral("data/globals.json")), "new").ok());

            EXPECT_EQ(readBytes(under(c.changed)), QByteArray("new"));
            for (const auto &[at, target] : c.links) {
                EXPECT_TRUE(QFileInfo(under(at)).isSymLink()) << at.toStdString();
                EXPECT_EQ(readLink(under(at)), target.startsWith(u'@') ? root.path() + target.mid(1) : target);
            }
            if (c.targetExists) {
                struct stat info = {};
                ASSERT_EQ(::stat(QFile::encodeName(under(c.changed)).constData(), &info), 0);
                EXPECT_EQ(info.st_mode & 0777, 0640u);
            }
            for (const char *folder : { "data", "links", "synced" })
                EXPECT_EQ(hiddenEntries(under(QString::fromLatin1(folder))), QStringList()) << folder;
        }
    }
}

// Links that never end in a file fail the save at once, with the system's
// reason, and leave every link as it was.
TEST(AtomicFile, LinksThatGoRoundOrOnTooLongFailTheSave)
{
    struct Case
    {
        const char *name;
        int links; // a chain of this many links...
        bool loop; // ...whose last leads back to the first
    };
    const Case cases[] = {
        { "a link to itself", 1, true },
        { "two links round", 2, true },
        { "a chain of 41 links", 41, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const auto hop = [&](int n) { return dir.filePath(QStringLiteral("hop%1.json").arg(n)); };
        for (int n = 0; n < c.links; ++n) {
            const QString next = n + 1 < c.links ? QStringLiteral("hop%1.json").arg(n + 1)
                : c.loop                         ? QStringLiteral("hop0.json")
                                                 : QStringLiteral("file.json");
            ASSERT_TRUE(makeLink(next, hop(n)));
        }
        const Result<void> written = atomicfile::writeFileAtomically(hop(0), "new");
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error(), QString::fromLocal8Bit(std::strerror(ELOOP)));
        for (int n = 0; n < c.links; ++n)
            EXPECT_TRUE(QFileInfo(hop(n)).isSymLink()) << n;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("file.json"))));
        EXPECT_EQ(hiddenEntries(dir.path()), QStringList());
    }
    // Forty links are as many as the system follows: those still lead to the file.
    QTemporaryDir dir;
    for (int n = 0; n < 40; ++n)
        ASSERT_TRUE(makeLink(n + 1 < 40 ? QStringLiteral("hop%1.json").arg(n + 1) : QStringLiteral("file.json"),
            dir.filePath(QStringLiteral("hop%1.json").arg(n))));
    EXPECT_TRUE(atomicfile::writeFileAtomically(dir.filePath(QStringLiteral("hop0.json")), "new").ok());
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("file.json"))), QByteArray("new"));
}

// A link in a folder others can write to is replaced when the writer says so
// (the order folder's copies): nothing outside that folder changes.
TEST(AtomicFile, ALinkIsReplacedWhenTheWriterSaysSo)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside.jpg"));
    const QString copy = dir.filePath(QStringLiteral("order/a.jpg"));
    ASSERT_TRUE(writeBytes(outside, "untouched"));
    ASSERT_TRUE(makeLink(outside, copy));
    AtomicFile file(copy, QStringLiteral("order"), AtomicFile::Permissions::keepOrDefault, AtomicFile::Links::replace);
    ASSERT_TRUE(file.open().ok());
    file.device().write("copy");
    ASSERT_TRUE(file.commit().ok());
    EXPECT_FALSE(QFileInfo(copy).isSymLink());
    EXPECT_EQ(readBytes(copy), QByteArray("copy"));
    EXPECT_EQ(readBytes(outside), QByteArray("untouched"));
}

// In a folder that may be written but not read, the file is replaced and the
// folder's flush cannot be opened: the save happened, so it is reported as
// done, and the log says what could not be flushed.
TEST(AtomicFile, ASaveIntoAFolderThatCannotBeReadIsDone)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder; the next test covers this as root";
    for (const Way &way : kWays) {
        SCOPED_TRACE(way.name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("drop"));
        const QString path = folder + QStringLiteral("/order.pdf");
        ASSERT_TRUE(writeBytes(path, "old"));
        const FolderMode writeOnly { folder, 0300 };
        ASSERT_TRUE(writeOnly.apply());
        LogCapture log;
        EXPECT_TRUE(way.save(path, "new").ok());
        EXPECT_EQ(readBytes(path), QByteArray("new"));
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().first().contains(QString::fromLocal8Bit(std::strerror(EACCES))))
            << log.lines().first().toStdString();
    }
}

TEST(AtomicFile, AFolderThatCannotBeOpenedForItsFlushStillCountsTheSaveAsDone)
{
    struct Restore
    {
        ~Restore() { AtomicFile::failFolderOpensForTests(0); }
    } restore;
    AtomicFile::failFolderOpensForTests(EACCES);
    for (const Way &way : kWays) {
        SCOPED_TRACE(way.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Ann.qfo"));
        ASSERT_TRUE(writeBytes(path, "old"));
        LogCapture log;
        EXPECT_TRUE(way.save(path, "new").ok());
        EXPECT_EQ(readBytes(path), QByteArray("new"));
        EXPECT_EQ(hiddenEntries(dir.path()), QStringList());
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_EQ(log.lines().first(),
            QStringLiteral("Kestova: saved %1, but its folder could not be flushed: %2")
                .arg(path, QString::fromLocal8Bit(std::strerror(EACCES))));
    }
}

// A cart thumbnail under a fresh name skips both flushes to disk, yet the
// picture is whole under its name and no temporary file stays, also when a
// write fails; by default the file and then its folder are flushed.
TEST(AtomicFile, AWriteWithoutFlushesStillLandsWholeOrNotAtAll)
{
    const struct
    {
        const char *name;
        AtomicFile::Flush flush;
        int syncs;
    } cases[] = {
        { "to disk", AtomicFile::Flush::toDisk, 2 },
        { "none", AtomicFile::Flush::none, 0 },
    };
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    picture.setPixel(3, 7, qRgb(200, 10, 10));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("album-1.png"));
        const int before = AtomicFile::syncsForTests();
        ASSERT_TRUE(atomicfile::writeImageAtomically(path, picture, "PNG", c.flush).ok());
        EXPECT_EQ(AtomicFile::syncsForTests() - before, c.syncs);
        EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), picture);
        EXPECT_EQ(hiddenEntries(dir.path()), QStringList());

        const QString failed = dir.filePath(QStringLiteral("album-2.png"));
        const Result<void> refused = atomicfile::writeFileAtomically(
            failed,
            [](QIODevice &device) -> Result<void> {
                device.write("half a picture");
                return Failure { QStringLiteral("out of memory") };
            },
            QStringLiteral("save"), AtomicFile::Links::writeThrough, c.flush);
        EXPECT_FALSE(refused.ok());
        EXPECT_FALSE(QFileInfo::exists(failed));
        EXPECT_EQ(hiddenEntries(dir.path()), QStringList());
    }
}
