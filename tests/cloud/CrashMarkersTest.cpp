#include "cloud/CrashMarkers.h"

#include "FakeNetwork.h"

#include "cloud/ErrorReporter.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBoundaryFinder>

#include <csignal>

#include <gtest/gtest.h>

namespace {

struct SentReport
{
    QString kind;
    QString message;
    QString context;
    bool operator==(const SentReport &) const = default;
};

void PrintTo(const SentReport &r, std::ostream *os)
{
    *os << "{" << r.kind.toStdString() << ", " << r.message.toStdString() << ", " << r.context.toStdString() << "}";
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (finder.toNextBoundary() != -1)
        ++n;
    return n;
}

class CrashMarkersTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    CrashMarkers m_markers { m_dir.path() };
    std::vector<SentReport> m_sent;
    CrashMarkers::ReportSender m_sender = [this](const QString &k, const QString &m, const QString &c) {
        m_sent.push_back({ k, m, c });
    };
};

} // namespace

TEST_F(CrashMarkersTest, LaunchReportsOnlyWhenTheMarkerWasLeft)
{
    const QString unclean = CrashMarkers::uncleanShutdownText;
    const QString crashText = QStringLiteral("std::runtime_error: disk on fire\nframe one\nframe two");
    struct Row
    {
        const char *name;
        bool lockBefore;
        std::optional<QByteArray> logBefore;
        std::optional<QString> expectedContext; // none: no report
    };
    const std::vector<Row> rows = {
        { "marker and log", true, crashText.toUtf8(), crashText },
        { "marker, empty log", true, QByteArray(), unclean },
        { "marker, no log", true, std::nullopt, unclean },
        { "marker, log not UTF-8", true, QByteArray("\xff\xfe broken"), unclean },
        { "log without marker", false, crashText.toUtf8(), std::nullopt },
        { "clean start", false, std::nullopt, std::nullopt },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        m_sent.clear();
        QFile::remove(m_markers.lockPath());
        QFile::remove(m_markers.logPath());
        if (r.lockBefore)
            writeFile(m_markers.lockPath(), "left over");
        if (r.logBefore)
            writeFile(m_markers.logPath(), *r.logBefore);

        m_markers.checkUncleanShutdown(m_sender);

        if (r.expectedContext) {
            EXPECT_EQ(m_sent,
                (std::vector<SentReport> {
                    { QStringLiteral("crash"), QStringLiteral("Unclean shutdown"), *r.expectedContext } }));
        } else {
            EXPECT_TRUE(m_sent.empty());
        }
        EXPECT_FALSE(QFile::exists(m_markers.logPath()));
        EXPECT_TRUE(QFile::exists(m_markers.lockPath()));
        EXPECT_TRUE(readFile(m_markers.lockPath()).isEmpty());
    }
}

TEST_F(CrashMarkersTest, NormalQuitMeansNoReportNextTime)
{
    m_markers.checkUncleanShutdown(m_sender);
    m_markers.removeSessionLock();
    EXPECT_FALSE(QFile::exists(m_markers.lockPath()));
    m_markers.removeSessionLock(); // nothing left to delete: no harm

    m_markers.checkUncleanShutdown(m_sender);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(QFile::exists(m_markers.lockPath()));
}

TEST_F(CrashMarkersTest, MissingDataFolderIsNoFailure)
{
    const CrashMarkers nowhere(m_dir.path() + QStringLiteral("/missing/deeper"));
    nowhere.checkUncleanShutdown(m_sender);
    nowhere.removeSessionLock();
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(CrashMarkersTest, CrashReportGoesToTheErrorTableCut)
{
    FakeNetwork network;
    network.setHandler([](const FakeNetwork::Sent &) { return FakeNetwork::Answer::json(201, {}); });
    BackendClient client(
        BackendConfig::fromValues(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("sb_publishable_testkey")), &network);
    ErrorReporter reporter(client);

    const QString letter = QStringLiteral("e\u0301"); // one character, two code points
    writeFile(m_markers.lockPath(), {});
    writeFile(m_markers.logPath(), letter.repeated(4001).toUtf8());
    m_markers.checkUncleanShutdown(reporter);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !network.sentTo(QStringLiteral("/rest/v1/app_errors")).isEmpty(); }));
    const Json row = jsonkit::parseJson(network.sentTo(QStringLiteral("/rest/v1/app_errors")).front().body);
    EXPECT_EQ(row["kind"], "crash");
    EXPECT_EQ(row["message"], "Unclean shutdown");
    const QString context = QString::fromStdString(row["context"].get<std::string>());
    EXPECT_EQ(graphemeCount(context), 4000);
    EXPECT_EQ(context, letter.repeated(4000));
}

TEST(CrashLog, DyingProcessLeavesItsLog)
{
    struct Row
    {
        const char *mode;
        int signal;
        QString firstLine;
        bool hasStack;
    };
    const std::vector<Row> rows = {
        { "throw", SIGABRT, QStringLiteral("std::runtime_error: disk on fire"), true },
        { "throw-int", SIGABRT, QStringLiteral("int: "), true },
        { "terminate", SIGABRT, QStringLiteral("std::terminate: called without an active exception"), true },
        { "abort", SIGABRT, QStringLiteral("SIGABRT: Aborted"), false },
        { "segv", SIGSEGV, QStringLiteral("SIGSEGV: Segmentation fault"), false },
        { "overflow", SIGSEGV, QStringLiteral("SIGSEGV: Segmentation fault"), false },
        { "fpe", SIGFPE, QStringLiteral("SIGFPE: Floating-point exception"), false },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.mode);
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("lastcrash.log"));
        writeFile(log, "an older crash");

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(KSV_CRASH_CHILD), { QString::fromLatin1(r.mode), log });
        ASSERT_TRUE(child.waitForFinished(60'000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(child.exitCode(), r.signal); // ended by the signal's default action

        const QString text = QString::fromUtf8(readFile(log));
        const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
        ASSERT_GE(firstBreak, 0) << text.toStdString();
        EXPECT_EQ(text.left(firstBreak), r.firstLine);
        const QString stack = text.mid(firstBreak + 1);
        EXPECT_EQ(!stack.isEmpty(), r.hasStack) << text.toStdString();
        EXPECT_FALSE(stack.endsWith(QLatin1Char('\n')));
        EXPECT_FALSE(QFile::exists(log + QStringLiteral(".part")));
    }
}
