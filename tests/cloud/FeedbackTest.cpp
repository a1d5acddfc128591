// Sending feedback: the request, the answer table, and the local backend's table.
#include "FakeNetwork.h"

#include "cloud/FeedbackSender.h"
#include "cloud/VersionInfo.h"
#include "localbackend/testing/LocalBackendProcess.h"
#include "support/QtPrinters.h"

#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::optional<FeedbackError> sendWith(FakeNetwork::Answer answer, FakeNetwork &network, FeedbackSender &sender)
{
    network.setHandler([answer](const FakeNetwork::Sent &) { return answer; });
    bool finished = false;
    std::optional<FeedbackError> result;
    sender.postFeedback(QStringLiteral("Hello"), {}, {}, [&](std::optional<FeedbackError> e) {
        result = e;
        finished = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 10'000));
    return result;
}

} // namespace

TEST(Feedback, TheRequest)
{
    FakeNetwork network;
    BackendClient client(
        BackendConfig::fromValues(QStringLiteral("https://backend.example.test"), QStringLiteral("sb_publishable_testkey")),
        &network);
    FeedbackSender sender(client);
    const BackendRequest r = sender.feedbackRequest(QStringLiteral("Line one\nline two  "), {}, {});
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.request.url().path(), "/rest/v1/app_feedback");
    EXPECT_EQ(r.request.rawHeader("Prefer"), "return=minimal");
    EXPECT_EQ(r.request.rawHeader("Content-Type"), "application/json");
    EXPECT_EQ(r.request.rawHeader("Authorization"), "Bearer sb_publishable_testkey");
    // Empty name and e-mail are sent as empty texts; the message whole.
    const Json body = jsonkit::parseJson(r.body);
    EXPECT_EQ(body,
        (Json { { "name", "" }, { "email", "" }, { "message", "Line one\nline two  " },
            { "app_version", versioninfo::versionLabel().toStdString() } }));
}

TEST(Feedback, Answers)
{
    FakeNetwork network;
    BackendClient client(
        BackendConfig::fromValues(QStringLiteral("https://backend.example.test"), QStringLiteral("sb_publishable_testkey")),
        &network);
    FeedbackSender sender(client);
    using A = FakeNetwork::Answer;
    using K = FeedbackError::Kind;
    struct Row
    {
        const char *name;
        A answer;
        std::optional<FeedbackError> expected;
    };
    const Row rows[] = {
        { "201, empty body", A::json(201, {}), std::nullopt },
        { "200 with a body", A::json(200, "[]"), std::nullopt },
        { "400 with a JSON error", A::json(400, R"({"message":"bad"})"),
            FeedbackError { K::refused, 400, R"({"message":"bad"})" } },
        { "500, empty body", A::json(500, {}), FeedbackError { K::refused, 500, "Send failed" } },
        { "500, not UTF-8", A::json(500, "\xff\xfe"), FeedbackError { K::refused, 500, "Send failed" } },
        { "not HTTP", A::notHttp(), FeedbackError { K::refused, -1, "Send failed" } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sendWith(row.answer, network, sender), row.expected);
    }
    const std::optional<FeedbackError> offline = sendWith(A::unreachable(), network, sender);
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->kind, K::transport);
    EXPECT_FALSE(offline->description.isEmpty());
}

TEST(Feedback, TheLocalBackendTakesIt)
{
    ksvtest::LocalBackendProcess backend;
    ASSERT_TRUE(backend.isRunning()) << qPrintable(backend.errorString());
    BackendClient client(BackendConfig::fromValues(backend.origin(), backend.publishableKey()));
    FeedbackSender sender(client);
    bool finished = false;
    std::optional<FeedbackError> error;
    sender.postFeedback(QStringLiteral("Love the slideshow"), QStringLiteral("Ann Lee"), QStringLiteral("ann@x.test"),
        [&](std::optional<FeedbackError> e) {
            error = e;
            finished = true;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 30'000));
    EXPECT_FALSE(error) << error->description.toStdString();
    const QJsonArray rows = backend.rows(QStringLiteral("app_feedback"));
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject row = rows[0].toObject();
    EXPECT_EQ(row.value(QStringLiteral("message")).toString(), "Love the slideshow");
    EXPECT_EQ(row.value(QStringLiteral("name")).toString(), "Ann Lee");
    EXPECT_EQ(row.value(QStringLiteral("email")).toString(), "ann@x.test");
    EXPECT_EQ(row.value(QStringLiteral("app_version")).toString(), versioninfo::versionLabel());
}
