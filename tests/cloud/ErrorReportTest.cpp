#include "cloud/ErrorReport.h"

#include "cloud/TextTools.h"
#include "cloud/VersionInfo.h"
#include "support/JsonKeys.h"

#include <gtest/gtest.h>

TEST(TextTools, FirstCharactersCountsWhatTheUserSees)
{
    const QString combining = QStringLiteral("e\u0301"); // é as two code points
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA"); // one flag, four UTF-16 units
    struct Row
    {
        const char *name;
        QString text;
        int limit;
        QString expected;
    };
    const std::vector<Row> rows = {
        { "longer plain text", QString(600, QLatin1Char('x')), 500, QString(500, QLatin1Char('x')) },
        { "exactly at the limit", QString(4000, QLatin1Char('y')), 4000, QString(4000, QLatin1Char('y')) },
        { "shorter", QStringLiteral("short"), 500, QStringLiteral("short") },
        { "combining marks stay with their letter", combining.repeated(600), 500, combining.repeated(500) },
        { "flags are one character", flag.repeated(3), 2, flag.repeated(2) },
        { "empty", QString(), 10, QString() },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(texttools::firstCharacters(r.text, r.limit), r.expected);
    }
}

TEST(ErrorReport, RowIsCutAndComplete)
{
    const ErrorReport r
        = ErrorReport::make(QStringLiteral("error"), QString(600, QLatin1Char('m')), QString(4000, QLatin1Char('c')));
    EXPECT_EQ(r.message.size(), 500);
    EXPECT_EQ(r.context.size(), 4000);
    EXPECT_FALSE(r.device.isEmpty());
    EXPECT_FALSE(r.osVersion.isEmpty());
    // No version set on this test application and no build number.
    EXPECT_EQ(r.appVersion, QStringLiteral("v0 (0) · beta"));
    EXPECT_EQ(
        jsonKeys(r.toJson()), (std::vector<std::string> { "kind", "message", "context", "app_version", "os_version", "device" }));
    EXPECT_EQ(r.toJson()["kind"], "error");
}

TEST(ErrorReport, VersionLabelAndDeviceFallback)
{
    EXPECT_EQ(versioninfo::versionLabel(QStringLiteral("1.4.2"), QStringLiteral("57")), QStringLiteral("v1.4.2 (57) · beta"));
    EXPECT_EQ(ErrorReport::deviceName(QString()), QStringLiteral("Linux"));
    EXPECT_EQ(ErrorReport::deviceName(QStringLiteral("studio-pc")), QStringLiteral("studio-pc"));
}
