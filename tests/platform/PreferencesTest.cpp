#include "platform/Preferences.h"

#include "SaveLanding.h"

#include "platform/AtomicFile.h"
#include "platform/SaveRunner.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>

#include <gtest/gtest.h>

TEST(Preferences, ValuesSurviveANewInstance)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prefs.conf"));
    {
        Preferences p(file);
        p.setValue(QStringLiteral("ksv.didMigrateX"), true);
        p.setValue(QStringLiteral("ksv.backupKeep"), 7);
        p.setValue(QStringLiteral("ksv.auth.profile"), QStringLiteral("{\"id\":1}"));
        p.sync();
    }
    Preferences p(file);
    EXPECT_TRUE(p.boolValue(QStringLiteral("ksv.didMigrateX")));
    EXPECT_EQ(p.intValue(QStringLiteral("ksv.backupKeep")), 7);
    EXPECT_EQ(p.stringValue(QStringLiteral("ksv.auth.profile")), QStringLiteral("{\"id\":1}"));
    EXPECT_FALSE(p.intValue(QStringLiteral("ksv.missing")).has_value());
    EXPECT_TRUE(p.boolValue(QStringLiteral("ksv.missing"), true));
    p.setValue(QStringLiteral("ksv.backupKeep"), QStringLiteral("lots"));
    EXPECT_FALSE(p.intValue(QStringLiteral("ksv.backupKeep")).has_value());
    p.remove(QStringLiteral("ksv.didMigrateX"));
    EXPECT_FALSE(p.contains(QStringLiteral("ksv.didMigrateX")));
}

TEST(Preferences, DefaultFileLivesInTheConfigLocation)
{
    // The test main points XDG_CONFIG_HOME at a temporary folder.
    EXPECT_TRUE(Preferences::defaultFilePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

namespace {

using savelanding::hiddenFiles;
using savelanding::kLanding;
using savelanding::LandingHold;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The file must read as before: for each kind of value the program keeps,
// the text is what QSettings itself writes, and QSettings reads it back.
TEST(Preferences, WritesTheIniTextQSettingsWrites)
{
    QTemporaryDir dir;
    const QByteArray geometry("\x01\xd9\xd0\xcb\x00\x03\x00\x00\x00\x00\x00\x10\x7f\x80\xff,=;", 18);
    const QVariantMap values {
        { QStringLiteral("ksv.onboarded"), true },
        { QStringLiteral("ksv.layoutSnap"), false },
        { QStringLiteral("ksv.backupKeep"), 7 },
        { QStringLiteral("ksv.stamp"), qint64(1765751234567) },
        { QStringLiteral("ksv.buyPhotosWidth"), 412.75 },
        { QStringLiteral("ksv.auth.profile"), QStringLiteral("{\"id\":1,\"name\":\"Zo\u00eb \u6f22\"}") },
        { QStringLiteral("ksv.lastPanelFolder"), QStringLiteral(" /home/a;b\\c\td ") },
        { QStringLiteral("ksv.at"), QStringLiteral("@home") },
        { QStringLiteral("ksv.nul"), QString(QStringLiteral("a") + QChar(0) + QStringLiteral("1")) },
        { QStringLiteral("ksv.windowGeometry"), geometry },
        { QStringLiteral("ksv.list"), QStringList { QStringLiteral("x"), QStringLiteral("y, z") } },
        { QStringLiteral("ksv.empty"), QString() },
        { QStringLiteral("ksv.rect"), QRect(1, 2, 3, 4) },
        { QStringLiteral("ksv.date"), QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC) },
        { QStringLiteral("group/sub/key with space"), 3 },
        { QStringLiteral("General/x"), 1 },
    };
    const QString reference = dir.filePath(QStringLiteral("qsettings.conf"));
    {
        QSettings settings(reference, QSettings::IniFormat);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            settings.setValue(it.key(), it.value());
    }
    const QString ours = dir.filePath(QStringLiteral("ours.conf"));
    {
        Preferences p(ours);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            EXPECT_TRUE(p.setValue(it.key(), it.value()));
    }
    EXPECT_EQ(fileBytes(ours).toStdString(), fileBytes(reference).toStdString());

    // What an earlier version's file held reads the same as QSettings reads it.
    const Preferences fromReference(reference);
    const QSettings settings(reference, QSettings::IniFormat);
    for (const QString &key : settings.allKeys()) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(fromReference.value(key), settings.value(key));
    }
    EXPECT_EQ(settings.allKeys().size(), values.size());
}

// A full disk: the save fails, says so, and the file keeps its old bytes
// (QSettings' own save left the file cut and reported no error).
TEST(Preferences, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kestova/Kestova.conf"));
    Preferences p(file);
    ASSERT_TRUE(p.setValue(QStringLiteral("ksv.settings.localModifiedAt"), QStringLiteral("2026-12-14T10:00:00.000Z")));
    ASSERT_TRUE(p.waitForSaves(kLanding));
    const QByteArray before = fileBytes(file);
    ASSERT_FALSE(before.isEmpty());

    QStringList warnings;
    static QStringList *sink = nullptr;
    sink = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtWarningMsg)
            sink->append(text);
    });
    bool saved = true;
    {
        FileSizeLimit limit(64);
        ASSERT_TRUE(limit.isActive());
        saved = p.setValue(QStringLiteral("ksv.auth.profile"), QString(4000, QLatin1Char('x')));
    }
    qInstallMessageHandler(previous);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(p.waitForSaves(kLanding));
    EXPECT_EQ(fileBytes(file), before);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(file)) << warnings.front().toStdString();
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Kestova"))).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // The value holds for this run, and the next save writes it.
    EXPECT_EQ(p.stringValue(QStringLiteral("ksv.auth.profile")).size(), 4000);
    EXPECT_TRUE(p.sync());
    ASSERT_TRUE(p.waitForSaves(kLanding));
    EXPECT_EQ(Preferences(file).stringValue(QStringLiteral("ksv.auth.profile")).size(), 4000);
}

// Saves in quick succession: the calling thread never flushes to disk, every
// read sees the newest value at once, and the file ends with the newest
// values once the owner is gone, flushed on the saver's thread.
TEST(Preferences, SavesLandInOrderWithoutTheCallerWaitingForTheDisk)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kestova/Kestova.conf"));
    const int ownSyncs = AtomicFile::syncsOnThisThreadForTests();
    const int allSyncs = AtomicFile::syncsForTests();
    {
        Preferences p(file);
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(p.setValue(QStringLiteral("ksv.count"), i));
            ASSERT_TRUE(p.setValue(QStringLiteral("ksv.gone"), i));
            ASSERT_TRUE(p.remove(i % 2 ? QStringLiteral("ksv.gone") : QStringLiteral("ksv.none")));
            ASSERT_EQ(p.intValue(QStringLiteral("ksv.count")), i);
        }
        EXPECT_TRUE(p.sync());
    }
    EXPECT_EQ(AtomicFile::syncsOnThisThreadForTests(), ownSyncs);
    // At least the file and its folder were flushed, elsewhere.
    EXPECT_GE(AtomicFile::syncsForTests() - allSyncs, 2);
    const Preferences reread(file);
    EXPECT_EQ(reread.intValue(QStringLiteral("ksv.count")), 199);
    EXPECT_FALSE(reread.contains(QStringLiteral("ksv.gone")));
    EXPECT_EQ(hiddenFiles(QFileInfo(file).path()), QStringList());
}

// While the disk keeps the saver busy, the file keeps its old whole text,
// only the newest queued save keeps a temporary file, and it lands once the
// disk answers.
TEST(Preferences, QueuedSavesLeaveTheOldFileUntilTheNewestLands)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prefs.conf"));
    Preferences p(file);
    ASSERT_TRUE(p.setValue(QStringLiteral("ksv.backupKeep"), 1));
    ASSERT_TRUE(p.waitForSaves(kLanding));
    const QByteArray before = fileBytes(file);

    LandingHold hold;
    for (int keep = 2; keep <= 5; ++keep)
        ASSERT_TRUE(p.setValue(QStringLiteral("ksv.backupKeep"), keep));
    EXPECT_EQ(p.intValue(QStringLiteral("ksv.backupKeep")), 5);
    EXPECT_FALSE(p.waitForSaves(std::chrono::milliseconds(0)));
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(hiddenFiles(dir.path()).size(), 1);

    hold.release();
    ASSERT_TRUE(p.waitForSaves(kLanding));
    EXPECT_EQ(Preferences(file).intValue(QStringLiteral("ksv.backupKeep")), 5);
    EXPECT_EQ(hiddenFiles(dir.path()), QStringList());
}

// A save written at once that then cannot take the file's place is logged
// naming the file, the file keeps its bytes, and the next sync() saves again.
TEST(Preferences, ASaveThatCannotLandIsRepeatedByTheNextSync)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prefs.conf"));
    Preferences p(file);
    LogCapture log;
    {
        LandingHold hold;
        ASSERT_TRUE(p.setValue(QStringLiteral("ksv.onboarded"), true));
        // A folder in the file's place: the rename over it fails.
        ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/inside")));
    }
    ASSERT_TRUE(p.waitForSaves(kLanding));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().front().contains(file)) << log.lines().front().toStdString();
    EXPECT_TRUE(QFileInfo(file).isDir());
    EXPECT_EQ(hiddenFiles(dir.path()), QStringList());

    ASSERT_TRUE(QDir(file).removeRecursively());
    EXPECT_TRUE(p.sync());
    ASSERT_TRUE(p.waitForSaves(kLanding));
    EXPECT_TRUE(Preferences(file).boolValue(QStringLiteral("ksv.onboarded")));
    EXPECT_TRUE(p.sync());
    EXPECT_EQ(log.lines().size(), 1);
}
