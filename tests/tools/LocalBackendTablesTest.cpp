// Tables of the local backend: reads with filters and column lists, inserts,
// upserts and the per-table access rules.
#include "BackendTestClient.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using Json = BackendTestClient::Json;

namespace {

// merge-duplicates turns a POST whose id already exists into a merge of the sent columns, and
// return=minimal asks for no row in the answer.
const httplib::Headers kUpsert { { "Prefer", "resolution=merge-duplicates,return=minimal" } };
// Without merge-duplicates, a POST whose id already exists is refused with 409.
const httplib::Headers kInsert { { "Prefer", "return=minimal" } };

} // namespace

// The backend is started with a release row for app_releases, read back by several tests. SetUp
// signs nobody up, so each test creates the users it needs.
class LocalBackendTables : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(backend.isRunning()) << qPrintable(backend.errorString()); }

    // Posts one row, or an array of rows, as JSON. An empty bearer sends no user token. Returns
    // the status, or -1 when no answer came.
    int upsert(const std::string &table, const Json &row, const std::string &bearer = {})
    {
        const auto res = api.post("/rest/v1/" + table, api.headers(bearer, kUpsert), row.dump());
        return res ? res->status : -1;
    }

    // A failed read is reported as a non-fatal failure together with the answer body, and whatever
    // parse() makes of the answer is still returned, so the test goes on.
    Json read(const std::string &query, const std::string &bearer = {})
    {
        const auto res = api.get("/rest/v1/" + query, api.headers(bearer));
        EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
        return BackendTestClient::parse(res);
    }

    // Must stay declared before api, which is built from it.
    ksvtest::LocalBackendProcess backend { { "--release",
        R"({"id":"kestovaviewer","latest_version":"1.5","min_version":"1.0",)"
        R"("beta_enabled":true,"message":"New frames"})" } };
    BackendTestClient api { backend };
};

TEST_F(LocalBackendTables, UpsertCreatesThenReplacesTheSentColumns)
{
    const auto ada = api.signUp("ada@example.com");
    ASSERT_FALSE(ada.userId.empty());
    // Both the creating and the merging upsert answer 201.
    EXPECT_EQ(upsert("profiles",
                  { { "id", ada.userId }, { "email", "ada@example.com" }, { "first_name", "Ada" }, { "company", "Old" } },
                  ada.accessToken),
        201);
    EXPECT_EQ(
        upsert("profiles", { { "id", ada.userId }, { "email", "ada@example.com" }, { "first_name", "Adele" } }, ada.accessToken),
        201);

    // backend.rows() reads the stored table directly, so the check does not depend on the read
    // rules.
    const QJsonArray stored = backend.rows(QStringLiteral("profiles"));
    ASSERT_EQ(stored.size(), 1);
    const QJsonObject row = stored[0].toObject();
    EXPECT_EQ(row[QStringLiteral("first_name")].toString(), QStringLiteral("Adele"));
    // A column the upsert did not send keeps its value.
    EXPECT_EQ(row[QStringLiteral("company")].toString(), QStringLiteral("Old"));
}

TEST_F(LocalBackendTables, PlainInsertOfAnExistingIdConflicts)
{
    const auto ada = api.signUp("ada@example.com");
    // The first row goes in through upsert, so the plain insert below meets an existing id.
    ASSERT_EQ(upsert("profiles", { { "id", ada.userId }, { "email", "" } }, ada.accessToken), 201);
    const auto res = api.post(
        "/rest/v1/profiles", api.headers(ada.accessToken, kInsert), Json { { "id", ada.userId }, { "email", "x" } }.dump());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 409);
    // The conflict carries the code "23505" in its JSON body.
    EXPECT_EQ(BackendTestClient::parse(res).value("code", ""), "23505");
}

TEST_F(LocalBackendTables, SelectReturnsTheListedColumnsOfTheFilteredRows)
{
    const auto ada = api.signUp("ada@example.com");
    ASSERT_EQ(upsert("profiles",
                  { { "id", ada.userId }, { "email", "ada@example.com" }, { "first_name", "Ada" }, { "last_name", "Lux" } },
                  ada.accessToken),
        201);

    // company was never written but is listed in select, so it comes back as null; columns not
    // listed, such as email, are left out.
    const Json picked = read("profiles?id=eq." + ada.userId + "&select=last_name,id,company", ada.accessToken);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].dump(), Json::parse(R"({"last_name":"Lux","id":")" + ada.userId + R"(","company":null})").dump());

    // A filter that matches nothing answers an empty array, not 404.
    EXPECT_EQ(read("profiles?id=eq.someone-else&select=id", ada.accessToken), Json::array());

    // Read with no user token, so releases are open to anonymous readers; download_url was not in
    // the --release row and comes back null.
    const Json release
        = read("app_releases?id=eq.kestovaviewer&select=latest_version,min_version,beta_enabled,download_url,message");
    EXPECT_EQ(release,
        Json::parse(R"([{"latest_version":"1.5","min_version":"1.0","beta_enabled":true,)"
                    R"("download_url":null,"message":"New frames"}])"));
}

// Every POST case is sent without a user token and with kInsert. Only the unknown table answers
// 404; every other case answers 400. The check after the loop shows no case wrote to app_feedback.
TEST_F(LocalBackendTables, MalformedRequestsAreRefused)
{
    const struct
    {
        const char *name;
        bool isPost;
        std::string path;
        std::string body;
        int status;
    } cases[] = {
        { "unknown table", false, "/rest/v1/secrets?select=id", "", 404 },
        { "unknown column selected", false, "/rest/v1/app_releases?select=id,password", "", 400 },
        { "unsupported operator", false, "/rest/v1/app_releases?id=like.kestova*", "", 400 },
        { "unknown column written", true, "/rest/v1/app_feedback", R"({"message":"hi","admin":true})", 400 },
        { "not JSON", true, "/rest/v1/app_feedback", "message=hi", 400 },
        { "profile without id", true, "/rest/v1/profiles", R"({"email":"x"})", 400 },
    };
    // Each case is labelled by SCOPED_TRACE, so a failing expectation names the case it came from.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto res = c.isPost ? api.post(c.path, api.headers({}, kInsert), c.body) : api.get(c.path, api.headers());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << res->body;
    }
    EXPECT_TRUE(backend.rows(QStringLiteral("app_feedback")).isEmpty());
}

// Applies the same checks to both per-user tables: the owner sees her row, while another user and
// an anonymous caller see nothing, even with no filter, and can neither change it nor create rows
// in another user's name.
TEST_F(LocalBackendTables, UserRowsBelongToTheirUserOnly)
{
    const auto ada = api.signUp("ada@example.com");
    const auto bob = api.signUp("bob@example.com");
    ASSERT_FALSE(ada.userId.empty());
    ASSERT_FALSE(bob.userId.empty());

    const struct
    {
        const char *table;
        Json row;
        const char *column;
    } tables[] = {
        { "profiles", { { "id", ada.userId }, { "email", "ada@example.com" }, { "first_name", "Ada" } }, "first_name" },
        { "kestovaviewer_settings",
            { { "id", ada.userId }, { "data", { { "settings", Json::object() } } }, { "updated_at", "2026-03-01T09:30:05.123Z" },
                { "updated_by", "studio-pc" } },
            "updated_by" },
    };
    for (const auto &t : tables) {
        SCOPED_TRACE(t.table);
        ASSERT_EQ(upsert(t.table, t.row, ada.accessToken), 201);
        // The id filter is ada's id for every caller, so an empty answer for bob means the row is
        // hidden, not that it is missing.
        const std::string query = std::string(t.table) + "?id=eq." + ada.userId;

        EXPECT_EQ(read(query, ada.accessToken).size(), 1u);
        EXPECT_EQ(read(query, bob.accessToken), Json::array());
        EXPECT_EQ(read(query), Json::array());
        EXPECT_EQ(read(t.table, bob.accessToken), Json::array());

        Json hijack = t.row;
        hijack[t.column] = "hijacked";
        // Another user is refused with 403, and a caller with no user token gets 401.
        EXPECT_EQ(upsert(t.table, hijack, bob.accessToken), 403);
        EXPECT_EQ(upsert(t.table, hijack), 401);
        // Nor may anyone create a row in another user's name.
        Json foreign = t.row;
        // This id belongs to no signed-up user, so bob may not create a row under it either.
        foreign["id"] = "00000000-0000-4000-8000-000000000000";
        EXPECT_EQ(upsert(t.table, foreign, bob.accessToken), 403);

        // Still one row, and the checked column never took the hijacked value.
        const QJsonArray stored = backend.rows(QString::fromLatin1(t.table));
        ASSERT_EQ(stored.size(), 1);
        EXPECT_NE(stored[0].toObject()[QString::fromLatin1(t.column)].toString(), QStringLiteral("hijacked"));
    }
}

// Anonymous inserts into report tables answer 201 with an empty body, yet reads return nothing.
// The server adds an id and created_at to each row. app_feedback takes two rows from one JSON
// array, so it expects 2 stored rows.
TEST_F(LocalBackendTables, ReportTablesTakeInsertsWithTheKeyButDoNotShowThem)
{
    const struct
    {
        const char *table;
        Json body;
        qsizetype rows;
    } cases[] = {
        { "app_errors",
            { { "kind", "crash" }, { "message", "Unclean shutdown" }, { "context", "…" }, { "app_version", "v1.0.0 (1) · beta" },
                { "os_version", "Debian 12" }, { "device", "studio-pc" } },
            1 },
        { "app_feedback",
            Json::array({ { { "name", "Ada" }, { "email", "" }, { "message", "Lovely" }, { "app_version", "v1" } },
                { { "name", "" }, { "email", "" }, { "message", "Again" }, { "app_version", "v1" } } }),
            2 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const auto res = api.post(std::string("/rest/v1/") + c.table, api.headers({}, kInsert), c.body.dump());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 201);
        EXPECT_TRUE(res->body.empty());
        EXPECT_EQ(read(c.table), Json::array());

        const QJsonArray stored = backend.rows(QString::fromLatin1(c.table));
        ASSERT_EQ(stored.size(), c.rows);
        for (const auto &row : stored) {
            EXPECT_FALSE(row.toObject()[QStringLiteral("id")].toString().isEmpty());
            EXPECT_FALSE(row.toObject()[QStringLiteral("created_at")].toString().isEmpty());
        }
        // Stored rows cannot be overwritten with the key.
        Json replace = Json::parse(QJsonDocument(stored[0].toObject()).toJson().toStdString());
        replace.erase("created_at");
        EXPECT_EQ(upsert(c.table, replace), 401);
    }
}

// Orders need a signed-in user. A row without owner_id is stored with the sender's id, a foreign
// owner_id is refused with 403, and the sender's own id is accepted.
TEST_F(LocalBackendTables, OrdersComeFromSignedInStudiosAndCarryTheirOwner)
{
    const Json order { { "customer_name", "Cleo" }, { "customer_email", "c@example.com" }, { "items", Json::array() },
        { "totals", { { "gross", 0 } } }, { "notes", "" }, { "price_adjustment", 0 }, { "lightblue_xml", "<order/>" },
        { "status", "pending" } };
    const auto ada = api.signUp("ada@example.com");
    const auto bob = api.signUp("bob@example.com");
    const auto insert = [&](const Json &row, const std::string &bearer) {
        const auto res = api.post("/rest/v1/incoming_orders", api.headers(bearer, kInsert), row.dump());
        return res ? res->status : -1;
    };

    // The publishable key alone is not enough.
    EXPECT_EQ(insert(order, {}), 401);
    EXPECT_TRUE(backend.rows(QStringLiteral("incoming_orders")).isEmpty());

    EXPECT_EQ(insert(order, ada.accessToken), 201);
    Json forged = order;
    forged["owner_id"] = bob.userId;
    EXPECT_EQ(insert(forged, ada.accessToken), 403);
    Json own = order;
    own["owner_id"] = ada.userId;
    EXPECT_EQ(insert(own, ada.accessToken), 201);

    const QJsonArray stored = backend.rows(QStringLiteral("incoming_orders"));
    ASSERT_EQ(stored.size(), 2);
    for (const auto &row : stored) {
        // Both stored rows belong to ada: the one sent without owner_id was filled in with her id.
        EXPECT_EQ(row.toObject()[QStringLiteral("owner_id")].toString().toStdString(), ada.userId);
        EXPECT_EQ(row.toObject()[QStringLiteral("status")].toString(), QStringLiteral("pending"));
    }
    // Nobody but the service reads them back or changes them, not even the sender.
    EXPECT_EQ(read("incoming_orders", ada.accessToken), Json::array());
    Json replace = Json::parse(QJsonDocument(stored[0].toObject()).toJson().toStdString());
    replace.erase("created_at");
    replace["status"] = "done";
    // Even the sender may not change her stored order through an upsert.
    EXPECT_EQ(upsert("incoming_orders", replace, ada.accessToken), 403);
}

TEST_F(LocalBackendTables, TextsWithNulCharactersAreRefusedAsThePlatformDoes)
{
    const auto ada = api.signUp("ada@example.com");
    // The length constructor keeps the embedded NUL; built from the literal alone, the string
    // would end at the NUL.
    const Json rows[] = {
        { { "customer_name", std::string("Cl\0eo", 5) }, { "status", "pending" } },
        { { "items", Json::array({ { { "title", std::string("A\0", 2) } } }) }, { "status", "pending" } },
    };
    // A NUL inside a top-level text and one inside a nested items title are both refused with 400
    // and the code "22P05", and neither row is stored.
    for (const Json &row : rows) {
        const auto res = api.post("/rest/v1/incoming_orders", api.headers(ada.accessToken, kInsert), row.dump());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_EQ(BackendTestClient::parse(res).value("code", ""), "22P05");
    }
    EXPECT_TRUE(backend.rows(QStringLiteral("incoming_orders")).isEmpty());
}

TEST_F(LocalBackendTables, ReleasesAreReadOnlyForClients)
{
    const auto ada = api.signUp("ada@example.com");
    // Without a user token the write answers 401, and with one it answers 403; the read after both
    // still shows the seeded value true.
    EXPECT_EQ(upsert("app_releases", { { "id", "kestovaviewer" }, { "beta_enabled", false } }), 401);
    EXPECT_EQ(upsert("app_releases", { { "id", "kestovaviewer" }, { "beta_enabled", false } }, ada.accessToken), 403);
    EXPECT_EQ(read("app_releases?select=beta_enabled", ada.accessToken), Json::parse(R"([{"beta_enabled":true}])"));
}
