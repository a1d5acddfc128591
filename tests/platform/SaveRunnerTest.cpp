#include "platform/SaveRunner.h"

#include "SaveLanding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using savelanding::hiddenFiles;
using savelanding::kLanding;
using savelanding::LandingHold;

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

// A disk that does not answer: the owner's end waits only its short while,
// and the save left to the thread still lands afterwards.
TEST(SaveRunner, AnOwnerEndsWithoutWaitingForAStuckDiskAndTheSaveStillLands)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("globals.json"));
    LandingHold hold;
    {
        SaveRunner runner({}, std::chrono::milliseconds(10));
        ASSERT_TRUE(runner.save(path, "first").ok());
        ASSERT_TRUE(runner.save(path, "newest").ok());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    hold.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(path); }, int(std::chrono::milliseconds(kLanding).count())));
    EXPECT_EQ(readBytes(path), QByteArray("newest"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return hiddenFiles(dir.path()).isEmpty(); }, 30'000));
}

// Saves and removals of a file come out in the order made, whatever is still
// queued when the next one comes.
TEST(SaveRunner, SavesAndRemovalsEndInTheOrderMade)
{
    const struct
    {
        const char *name;
        std::vector<const char *> steps; // bytes to save, or nullptr to remove
        const char *result; // nullptr: no file
    } cases[] = {
        { "save, remove", { "a", nullptr }, nullptr },
        { "remove, save", { nullptr, "a" }, "a" },
        { "save, remove, save", { "a", nullptr, "b" }, "b" },
        { "saves, remove, saves", { "a", "b", nullptr, "c", "d" }, "d" },
    };
    for (const bool held : { false, true }) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (held ? ", held" : ""));
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("tokens.json"));
            ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
            SaveRunner runner;
            std::optional<LandingHold> hold;
            if (held)
                hold.emplace();
            for (const char *step : c.steps) {
                if (step) {
                    ASSERT_TRUE(runner.save(path, step).ok());
                } else {
                    runner.remove(path);
                    // With nothing under way the file is gone at once, and
                    // so is what was queued.
                    if (held) {
                        EXPECT_FALSE(QFileInfo::exists(path));
                        EXPECT_EQ(hiddenFiles(dir.path()), QStringList());
                    }
                }
            }
            hold.reset();
            ASSERT_TRUE(runner.waitForSaves(kLanding));
            EXPECT_EQ(QFileInfo::exists(path), c.result != nullptr);
            if (c.result) {
                EXPECT_EQ(readBytes(path), QByteArray(c.result));
            }
            EXPECT_EQ(hiddenFiles(dir.path()), QStringList());
            EXPECT_FALSE(runner.lastLandingFailed());
        }
    }
}
