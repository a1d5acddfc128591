#include "Preferences.h"

#include <QTemporaryDir>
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
