#include "FakeNetwork.h"

#include "cloud/ReleaseRow.h"
#include "cloud/UpdateChecker.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// Readable offers in failure messages.
void PrintTo(const UpdateInfo &u, std::ostream *os)
{
    *os << "{" << u.latestVersion.toStdString() << ", url " << (u.downloadURL ? u.downloadURL->toString().toStdString() : "none")
        << ", message " << (u.message ? '"' + u.message->toStdString() + '"' : std::string("none")) << ", forced " << u.forced
        << "}";
}

namespace {

const QString running = QStringLiteral("1.4.2");

UpdateInfo offer(const QString &latest, std::optional<QString> message, bool forced, std::optional<QUrl> url = std::nullopt)
{
    return UpdateInfo { latest, std::move(url), std::move(message), forced };
}

} // namespace

TEST(ReleaseCheck, VersionComparison)
{
    struct Row
    {
        const char *a;
        const char *b;
        bool older;
    };
    const std::vector<Row> rows = {
        { "1.9", "1.10", true },
        { "1.10", "1.9", false },
        { "1.4.2", "1.5", true },
        { "1.5", "1.4.2", false },
        { "1.2", "1.2.0", false },
        { "1.2.0", "1.2", false },
        { "1.4.2", "1.4.2", false },
        { "1.2a", "1.0.1", true }, // 1.2a reads as 1.0
        { "1.2a", "1.0", false },
        { "1.0", "1.2a", false },
        { "", "0", false },
        { "", "0.1", true },
        { "1..2", "1.2", false }, // empty parts are dropped
        { "1.2", "1..2", false },
        { "+2", "1", false },
        { "-1", "0", true },
        { "+-1", "0", false }, // not a number: 0
        { "99999999999999999999", "1", true }, // beyond 64 bits: 0
        { "9223372036854775807", "9223372036854775806", false },
        { " 1", "1", true }, // blanks are not digits
        { "2.0", "10", true },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.a) + " vs " + r.b);
        EXPECT_EQ(releaserow::isOlderVersion(QString::fromUtf8(r.a), QString::fromUtf8(r.b)), r.older);
    }
}

TEST(ReleaseCheck, DecisionTable)
{
    const QUrl link(QStringLiteral("https://kestova.app/download"));
    const auto row = [](const char *latest, const char *min, bool beta, std::optional<QString> message,
                         std::optional<QString> url = std::nullopt) {
        return ReleaseRow { QString::fromUtf8(latest), QString::fromUtf8(min), beta, std::move(url), std::move(message) };
    };
    struct Row
    {
        const char *name;
        ReleaseRow release;
        std::optional<UpdateInfo> expected;
    };
    const std::vector<Row> rows = {
        { "up to date", row("1.4.2", "0", true, QStringLiteral("New")), std::nullopt },
        { "ahead of the release", row("1.4.1", "1.0", true, std::nullopt), std::nullopt },
        { "newer release", row("1.5", "0", true, QStringLiteral("Faster export")),
            offer(QStringLiteral("1.5"), QStringLiteral("Faster export"), false) },
        { "below the minimum", row("1.5", "1.5", true, QStringLiteral("Please update")),
            offer(QStringLiteral("1.5"), QStringLiteral("Please update"), true) },
        { "below the minimum without a message", row("1.5", "1.5", true, std::nullopt),
            offer(QStringLiteral("1.5"), std::nullopt, true) },
        { "below the minimum with an empty message", row("1.5", "1.5", true, QString()),
            offer(QStringLiteral("1.5"), QString(), true) },
        { "beta retired, no message, already latest", row("1.4.2", "0", false, std::nullopt),
            offer(QStringLiteral("1.4.2"), retiredBetaText, true) },
        { "beta retired, empty message", row("1.5", "0", false, QString()), offer(QStringLiteral("1.5"), retiredBetaText, true) },
        { "beta retired with a message", row("1.5", "2.0", false, QStringLiteral("Thanks for testing")),
            offer(QStringLiteral("1.5"), QStringLiteral("Thanks for testing"), true) },
        { "link kept", row("1.5", "0", true, std::nullopt, link.toString()),
            offer(QStringLiteral("1.5"), std::nullopt, false, link) },
        { "link that is no URL", row("1.5", "0", true, std::nullopt, QStringLiteral("http://exa mple.com/%zz")),
            offer(QStringLiteral("1.5"), std::nullopt, false) },
        { "empty link", row("1.5", "0", true, std::nullopt, QString()), offer(QStringLiteral("1.5"), std::nullopt, false) },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(releaserow::decideUpdate(r.release, running), r.expected);
    }
}

class ReleaseCheckOverNetwork : public ::testing::Test
{
protected:
    ReleaseCheckOverNetwork()
        : m_client(
            BackendConfig::fromValues(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("sb_publishable_testkey")), &m_network)
        , m_checker(m_client, running)
    {
    }

    void answerWith(FakeNetwork::Answer answer)
    {
        m_network.setHandler([answer](const FakeNetwork::Sent &) { return answer; });
    }

    void checkToEnd()
    {
        bool done = false;
        m_checker.check([&](UpdateChecker::Outcome result) {
            done = true;
            m_result = result;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    }

    FakeNetwork m_network;
    BackendClient m_client;
    UpdateChecker m_checker;
    std::optional<UpdateChecker::Outcome> m_result;
};

TEST_F(ReleaseCheckOverNetwork, SendsTheReleaseRead)
{
    answerWith(FakeNetwork::Answer::json(200, "[]"));
    checkToEnd();
    ASSERT_EQ(m_network.sent().size(), 1);
    const FakeNetwork::Sent &s = m_network.sent().front();
    EXPECT_EQ(s.method, "GET");
    EXPECT_EQ(s.url.path(), QStringLiteral("/rest/v1/app_releases"));
    EXPECT_EQ(s.url.query(QUrl::FullyEncoded),
        QStringLiteral("id=eq.kestovaviewer&select=latest_version%2Cmin_version%2Cbeta_enabled%2Cdownload_url%2Cmessage"));
    EXPECT_EQ(s.headers,
        (QMap<QByteArray, QByteArray> {
            { "apikey", "sb_publishable_testkey" }, { "Authorization", "Bearer sb_publishable_testkey" } }));
    EXPECT_EQ(s.transferTimeout, 60'000);
    EXPECT_TRUE(s.body.isEmpty());
}

TEST_F(ReleaseCheckOverNetwork, AnswersDecideOrLeaveTheOffer)
{
    const UpdateInfo earlier = offer(QStringLiteral("9.9"), QStringLiteral("earlier"), false);
    using A = FakeNetwork::Answer;
    using R = UpdateChecker::Outcome;
    constexpr R offered = R::updateOffered;
    constexpr R upToDate = R::upToDate;
    constexpr R failed = R::couldNotCheck;
    struct Row
    {
        const char *name;
        A answer;
        std::optional<UpdateInfo> expected;
        bool logged;
        UpdateChecker::Outcome result;
    };
    const std::vector<Row> rows = {
        { "newer release", A::json(200, R"([{"latest_version":"1.5","message":"New","download_url":"https://k.test/get"}])"),
            offer(QStringLiteral("1.5"), QStringLiteral("New"), false, QUrl(QStringLiteral("https://k.test/get"))), false,
            offered },
        { "up to date clears the offer", A::json(200, R"([{"latest_version":"1.4.2"}])"), std::nullopt, false, upToDate },
        { "missing columns: the running version, minimum 0, beta on", A::json(200, R"([{}])"), std::nullopt, false, upToDate },
        { "columns of other types count as missing",
            A::json(200, R"([{"latest_version":2,"min_version":null,"beta_enabled":"no","message":7}])"), std::nullopt, false,
            upToDate },
        { "only the minimum can force without a latest version", A::json(200, R"([{"min_version":"2.0"}])"),
            offer(running, std::nullopt, true), false, offered },
        { "beta switch off", A::json(200, R"([{"latest_version":"1.4.2","beta_enabled":false,"message":null}])"),
            offer(running, retiredBetaText, true), false, offered },
        { "first row counts", A::json(200, R"([{"latest_version":"1.6"},{"latest_version":"1.4.2"}])"),
            offer(QStringLiteral("1.6"), std::nullopt, false), false, offered },
        { "empty array: the earlier offer stands", A::json(200, "[]"), earlier, false, offered },
        { "an object, not an array", A::json(200, R"({"latest_version":"1.5"})"), earlier, false, failed },
        { "array of numbers", A::json(200, "[1]"), earlier, false, failed },
        { "not found", A::json(404, R"([{"latest_version":"1.5"}])"), earlier, false, failed },
        { "server error", A::json(500, "oops"), earlier, false, failed },
        { "not an HTTP answer", A::notHttp(), earlier, false, failed },
        { "body not JSON", A::json(200, "<html>"), earlier, true, failed },
        { "no answer", A::unreachable(), earlier, true, failed },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        m_checker.setUpdate(earlier);
        answerWith(r.answer);
        const LogCapture log;
        checkToEnd();
        EXPECT_EQ(m_checker.update(), r.expected);
        EXPECT_EQ(m_result, r.result);
        if (r.logged) {
            ASSERT_EQ(log.lines().size(), 1);
            EXPECT_TRUE(log.lines().front().startsWith(QStringLiteral("Kestova: update check failed: ")))
                << log.lines().front().toStdString();
        } else {
            EXPECT_TRUE(log.lines().isEmpty());
        }
    }
}

TEST_F(ReleaseCheckOverNetwork, TellsChangesOnly)
{
    QSignalSpy changed(&m_checker, &UpdateChecker::updateChanged);
    answerWith(FakeNetwork::Answer::json(200, R"([{"latest_version":"1.5"}])"));
    checkToEnd();
    checkToEnd(); // the same offer again
    EXPECT_EQ(changed.count(), 1);
    m_checker.setUpdate(std::nullopt); // the card is dismissed
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(m_checker.update().has_value());
}
