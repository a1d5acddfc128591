/*
 * Checks AuthAnswer::read, which turns one BackendReply into either tokens or an AuthError. A
 * table of replies covers where the user id is taken from, which token bodies give no tokens,
 * which text is picked from a failure body, and how replies that never came or were not HTTP map
 * to errors. Each row compares both the error and the tokens, so a row expecting neither proves
 * that read returned nothing at all.
 */
#include "cloud/AuthAnswer.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// An answered reply with the given status and the raw body text.
BackendReply http(int status, const char *body)
{
    BackendReply r;
    r.outcome = BackendReply::Outcome::answered;
    r.status = status;
    r.body = body;
    return r;
}

// A reply with only an outcome; status and body keep their defaults.
BackendReply withOutcome(BackendReply::Outcome outcome)
{
    BackendReply r;
    r.outcome = outcome;
    return r;
}

} // namespace

TEST(AuthAnswer, TokenAndErrorRules)
{
    // Tokens are access, refresh and user id, in that order.
    const Tokens topLevelId { QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("top") };
    const Tokens userId { QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("u1") };
    struct Row
    {
        const char *name;
        BackendReply reply;
        bool wantTokens;
        std::optional<AuthError> error;
        std::optional<Tokens> tokens;
    };
    // Rules in the rows: an id under "user" wins over the top-level one, but a user object without
    // an id gives no tokens rather than falling back; a 2xx whose tokens are missing, empty or not
    // text gives neither tokens nor error; error text is error_description, then msg, then
    // message, skipping any that is not text, else "HTTP" and the status.
    const std::vector<Row> rows = {
        { "top-level id without user object", http(200, R"({"access_token":"a","refresh_token":"r","id":"top"})"), true, {},
            topLevelId },
        { "id under user wins", http(200, R"({"access_token":"a","refresh_token":"r","id":"top","user":{"id":"u1"}})"), true, {},
            userId },
        { "user object without id ignores the top level",
            http(200, R"({"access_token":"a","refresh_token":"r","id":"top","user":{"email":"x"}})"), true, {}, {} },
        { "user that is no object falls back to the top level",
            http(200, R"({"access_token":"a","refresh_token":"r","id":"top","user":"u1"})"), true, {}, topLevelId },
        { "sign-up answer without a session", http(200, R"({"id":"u1","user":{"id":"u1"},"email":"a@b.c"})"), true, {}, {} },
        { "token that is not text", http(200, R"({"access_token":7,"refresh_token":"r","id":"top"})"), true, {}, {} },
        { "empty token", http(200, R"({"access_token":"","refresh_token":"r","id":"top"})"), true, {}, {} },
        { "2xx body that is no JSON", http(200, "<html>"), true, {}, {} },
        { "2xx with tokens not wanted", http(200, ""), false, {}, {} },
        { "msg before message", http(400, R"({"msg":"from msg","message":"from message"})"), true,
            AuthError::message(QStringLiteral("from msg")), {} },
        { "error_description first", http(400, R"({"message":"m","msg":"g","error_description":"Invalid login credentials"})"),
            true, AuthError::message(QStringLiteral("Invalid login credentials")), {} },
        { "texts only", http(422, R"({"msg":12,"message":"Signup requires a valid password"})"), true,
            AuthError::message(QStringLiteral("Signup requires a valid password")), {} },
        { "body not JSON", http(400, "Bad Gateway"), true, AuthError::message(QStringLiteral("HTTP 400")), {} },
        { "array body", http(400, R"(["msg"])"), false, AuthError::message(QStringLiteral("HTTP 400")), {} },
        { "server error", http(500, "{}"), true, AuthError::message(QStringLiteral("HTTP 500")), {} },
        { "no answer", withOutcome(BackendReply::Outcome::noAnswer), true, AuthError::network(), {} },
        { "not an HTTP answer", withOutcome(BackendReply::Outcome::notHttp), false,
            AuthError::message(QStringLiteral("No response")), {} },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // With wantTokens false a 2xx gives neither tokens nor an error, even with an empty body.
        const AuthAnswer a = AuthAnswer::read(row.reply, row.wantTokens);
        EXPECT_EQ(a.error, row.error);
        EXPECT_EQ(a.tokens, row.tokens);
    }
}
