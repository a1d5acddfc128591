// The shared access table (backend/access-cases.json) against the local
// backend: the same cases the migrations' test runs on PostgreSQL.
#include "BackendTestClient.h"

#include "backend/AccessTable.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using Json = BackendTestClient::Json;

// QUrl::toPercentEncoding also encodes '/', so a whole key would become one segment; objectPath
// therefore encodes each part between slashes on its own.
std::string encoded(const std::string &text)
{
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

// Each part of the key one encoded path segment, as the app sends it.
std::string objectPath(const std::string &bucket, const std::string &key)
{
    std::string path = "/storage/v1/object/" + encoded(bucket);
    size_t start = 0;
    // Trace for key "u/a b.png": the first slash is at 1, so "/u" is appended and start becomes 2.
    // No slash follows, so "/a%20b.png" is appended and the path is returned.
    for (size_t slash = key.find('/');; slash = key.find('/', start)) {
        path += "/" + encoded(key.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return path;
        start = slash + 1;
    }
}

// Implements the access table's backend interface. Each case is sent over HTTP as the app would
// send it, and stored rows and objects are read straight from the backend process to check what a
// case left behind.
class LocalBackendAccess : public ksvtest::AccessBackend
{
public:
    LocalBackendAccess(
        const ksvtest::LocalBackendProcess &backend, BackendTestClient &api, std::map<std::string, std::string> tokens)
        : m_backend(backend)
        , m_api(api)
        , m_tokens(std::move(tokens))
    {
    }

    ksvtest::AccessOutcome perform(const ksvtest::AccessCase &c) override
    {
        // Anonymous cases send an empty bearer, which headers() replaces with the publishable key.
        // Other cases use the token of the user named in c.as; at() throws if that user was never
        // signed up.
        return outcome(c, send(c, c.anonymous() ? std::string() : m_tokens.at(c.as)));
    }

    std::vector<Json> storedRows(const std::string &table) override
    {
        // The process returns Qt JSON, so it goes through compact text to become nlohmann values
        // that the table runner can compare.
        const QByteArray text = QJsonDocument(m_backend.rows(QString::fromStdString(table))).toJson(QJsonDocument::Compact);
        return Json::parse(text.toStdString()).get<std::vector<Json>>();
    }

    bool objectHolds(const std::string &bucket, const std::string &key, const std::string &body) override
    {
        // Compares the bytes exactly; a missing object does not equal the body, so the result is
        // false.
        return m_backend.object(QString::fromStdString(bucket), QString::fromStdString(key)) == QByteArray::fromStdString(body);
    }

private:
    // The request the app makes for the case.
    httplib::Result send(const ksvtest::AccessCase &c, const std::string &bearer)
    {
        using Op = ksvtest::AccessCase::Op;
        // Download has no branch of its own: it falls out of the switch to the GET below.
        switch (c.op) {
        case Op::read:
            return m_api.get(
                "/rest/v1/" + c.table + "?id=eq." + encoded(c.id) + "&select=" + encoded(c.select), m_api.headers(bearer));
        case Op::insert:
            return m_api.post("/rest/v1/" + c.table, m_api.headers(bearer, { { "Prefer", "return=minimal" } }), c.row.dump());
        case Op::upsert:
            // merge-duplicates turns an insert on an existing key into an update, so upsert cases
            // exercise the update rules as well as the insert rules.
            return m_api.post("/rest/v1/" + c.table,
                m_api.headers(bearer, { { "Prefer", "resolution=merge-duplicates,return=minimal" } }), c.row.dump());
        case Op::upload:
            // With x-upsert the upload may replace an existing object; without it, uploading onto
            // an existing key is a separate case.
            return m_api.post(objectPath(c.bucket, c.key),
                m_api.headers(bearer, c.upsert ? httplib::Headers { { "x-upsert", "true" } } : httplib::Headers {}), c.body,
                c.contentType);
        case Op::download:
            break;
        }
        return m_api.get(objectPath(c.bucket, c.key), m_api.headers(bearer));
    }

    // Maps an answer to an outcome. No answer is broken. A read answered 200 is refused when its
    // JSON is empty, so "[]" counts as refused. Any other 2xx is allowed. 401, 403 and 409 are
    // refused, as is 404 on a download. Any other status, such as 404 on an upload, is broken.
    static ksvtest::AccessOutcome outcome(const ksvtest::AccessCase &c, const httplib::Result &res)
    {
        using Kind = ksvtest::AccessOutcome::Kind;
        if (!res)
            return { Kind::broken, "no answer" };
        const std::string detail = "HTTP " + std::to_string(res->status) + " " + res->body;
        // Rows the caller may not see are left out of a read; objects look missing.
        if (c.op == ksvtest::AccessCase::Op::read && res->status == 200)
            return { BackendTestClient::parse(res).empty() ? Kind::refused : Kind::allowed, detail };
        if (res->status >= 200 && res->status < 300)
            return { Kind::allowed, detail };
        const bool refusal = res->status == 401 || res->status == 403 || res->status == 409
            || (c.op == ksvtest::AccessCase::Op::download && res->status == 404);
        return { refusal ? Kind::refused : Kind::broken, detail };
    }

    const ksvtest::LocalBackendProcess &m_backend;
    BackendTestClient &m_api;
    std::map<std::string, std::string> m_tokens;
};

} // namespace

// The order is needed: the users must exist before the table is loaded, because the table
// substitutes their real ids into its cases.
TEST(LocalBackendAccess, EveryCaseOfTheSharedAccessTableHolds)
{
    ksvtest::LocalBackendProcess backend;
    ASSERT_TRUE(backend.isRunning()) << qPrintable(backend.errorString());
    BackendTestClient api(backend);

    std::map<std::string, std::string> ids;
    std::map<std::string, std::string> tokens;
    for (const std::string &user : ksvtest::accessTableUsers()) {
        // Sign-up must succeed for every user, since an empty id would end up inside the table's
        // rows.
        const auto session = api.signUp(user + "@example.com");
        ASSERT_FALSE(session.userId.empty()) << user;
        ids[user] = session.userId;
        tokens[user] = session.accessToken;
    }
    const ksvtest::AccessTable table = ksvtest::loadAccessTable(ids);
    const std::string service = backend.serviceKey().toStdString();
    // Seed rows are written with the service key as bearer, and each insert must answer 201 before
    // any case runs.
    for (const auto &[name, row] : table.seedRows) {
        const auto res = api.post("/rest/v1/" + name, api.headers(service, { { "Prefer", "return=minimal" } }), row.dump());
        ASSERT_TRUE(res && res->status == 201) << name << ": " << (res ? res->body : "no answer");
    }

    // The adapter is given the tokens in place of the ids, because cases act as a user through
    // that user's access token.
    LocalBackendAccess access(backend, api, tokens);
    ksvtest::runAccessTable(table, access);
}
