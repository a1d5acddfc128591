// The migrations in backend/migrations on a real PostgreSQL 15, with stand-ins
// for what the hosted service provides (hosted-service.sql): every request of
// the shared access table is made as the hosted service would make it (the
// table API's SQL, and the storage service's rows in storage.objects) under
// the caller's role and claims, and must end as the table says.
#include "AccessTable.h"
#include "PgConnection.h"
#include "PostgresCluster.h"

#include <QDir>
#include <QFile>

#include <sstream>

#include <gtest/gtest.h>

using Json = nlohmann::json;

namespace {

std::string fileText(const QString &path)
{
    QFile file(path);
    // Returns an empty string when the file cannot be opened, which SetUp's emptiness check turns
    // into a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// As the table API writes a row: the sent columns, from the JSON body in $1;
// an upsert replaces the sent columns of a row with the same id.
std::string rowInsert(ksvtest::PgConnection &db, const std::string &tableName, const Json &row, bool upsert)
{
    // Names are quoted through libpq. Values travel only in the $1 JSON parameter.
    const std::string table = "public." + db.quoteIdentifier(tableName);
    std::string columns;
    std::string updates;
    for (const auto &item : row.items()) {
        const std::string column = db.quoteIdentifier(item.key());
        columns += (columns.empty() ? "" : ", ") + column;
        updates += (updates.empty() ? "" : ", ") + column + " = EXCLUDED." + column;
    }
    // json_populate_record turns the JSON into a row of the table's type. Selecting only the sent
    // columns lets the others take their defaults. {"id":…,"name":…} gives INSERT INTO public."t"
    // ("id", "name") SELECT "id", "name" FROM json_populate_record(NULL::public."t", $1::json).
    std::string sql = "INSERT INTO " + table + " (" + columns + ") SELECT " + columns
        + " FROM json_populate_record(NULL::" + table + ", $1::json)";
    if (upsert)
        sql += " ON CONFLICT (id) DO UPDATE SET " + updates;
    return sql;
}

class PostgresAccess : public ksvtest::AccessBackend
{
public:
    PostgresAccess(ksvtest::PgConnection &db, std::map<std::string, std::string> ids)
        : m_db(db)
        , m_ids(std::move(ids))
    {
    }

    ksvtest::AccessOutcome perform(const ksvtest::AccessCase &c) override
    {
        using Kind = ksvtest::AccessOutcome::Kind;
        // Signed-in callers carry their user id as sub. Anonymous callers carry only the role.
        const Json claims
            = c.anonymous() ? Json { { "role", "anon" } } : Json { { "sub", m_ids.at(c.as) }, { "role", "authenticated" } };
        // SET LOCAL lasts until the transaction ends, so after each case the connection is back to
        // the superuser.
        const auto begun = m_db.exec(std::string("BEGIN; SET LOCAL ROLE ") + (c.anonymous() ? "anon" : "authenticated"));
        // The third argument true makes the claims setting transaction-local as well.
        const auto claimed = m_db.exec("SELECT set_config('request.jwt.claims', $1, true)", { claims.dump() });
        if (!begun.ok || !claimed.ok) {
            m_db.exec("ROLLBACK");
            return { Kind::broken, begun.message + claimed.message };
        }
        const auto [sql, params] = statement(c);
        const auto result = m_db.exec(sql, params);
        // A failed statement leaves the transaction aborted, so it is rolled back rather than
        // committed.
        m_db.exec(result.ok ? "COMMIT" : "ROLLBACK");
        if (result.ok) {
            if (c.op == ksvtest::AccessCase::Op::read || c.op == ksvtest::AccessCase::Op::download)
                return { result.rows.empty() ? Kind::refused : Kind::allowed, std::to_string(result.rows.size()) + " rows" };
            return { Kind::allowed, "stored" };
        }
        // 42501: no privilege or a row-level security policy; 23505: the key is taken.
        const bool refusal = result.sqlState == "42501" || result.sqlState == "23505";
        return { refusal ? Kind::refused : Kind::broken, result.sqlState + " " + result.message };
    }

    std::vector<Json> storedRows(const std::string &table) override
    {
        std::vector<Json> rows;
        // Runs on the superuser connection outside any role switch, so row-level security does not
        // hide rows. to_jsonb gives each row as one text column.
        const auto result = m_db.exec("SELECT to_jsonb(t)::text FROM public." + m_db.quoteIdentifier(table) + " t");
        EXPECT_TRUE(result.ok) << result.message;
        for (const auto &row : result.rows)
            rows.push_back(Json::parse(row.at(0).value_or("null")));
        return rows;
    }

    bool objectHolds(const std::string &bucket, const std::string &key, const std::string &body) override
    {
        // The eTag stored by the upload statement is the md5 of the body, so equal hashes mean the
        // same bytes. PostgreSQL prints true as "t".
        const auto result = m_db.exec("SELECT metadata->>'eTag' = md5($3::text) FROM storage.objects "
                                      "WHERE bucket_id = $1 AND name = $2",
            { bucket, key, body });
        EXPECT_TRUE(result.ok) << result.message;
        // Exactly one matching object is required. A null comparison arrives as nullopt, which is
        // not "t".
        return result.ok && result.rows.size() == 1 && result.rows[0][0] == "t";
    }

private:
    // The SQL the hosted service runs for the request.
    std::pair<std::string, std::vector<std::string>> statement(const ksvtest::AccessCase &c) const
    {
        using Op = ksvtest::AccessCase::Op;
        const std::string table = "public." + m_db.quoteIdentifier(c.table);
        switch (c.op) {
        case Op::read: {
            std::string columns;
            // select must be bare comma-separated names. A space after a comma would become part
            // of the quoted name.
            std::stringstream list(c.select);
            for (std::string column; std::getline(list, column, ',');)
                columns += (columns.empty() ? "" : ", ") + m_db.quoteIdentifier(column);
            return { "SELECT " + columns + " FROM " + table + " WHERE id = $1", { c.id } };
        }
        case Op::insert:
        case Op::upsert:
            // The row's JSON is the only parameter, as $1.
            return { rowInsert(m_db, c.table, c.row, c.op == Op::upsert), { c.row.dump() } };
        case Op::upload: {
            // As the storage service records an upload: owner from the token, an eTag of the bytes.
            std::string sql = "INSERT INTO storage.objects (bucket_id, name, owner, owner_id, metadata) "
                              "VALUES ($1, $2, auth.uid(), auth.uid()::text, "
                              "jsonb_build_object('eTag', md5($3::text), 'size', octet_length($3::text), 'mimetype', $4::text))";
            // An upsert upload replaces the metadata and owner of an existing object with the same
            // bucket and name.
            if (c.upsert)
                sql += " ON CONFLICT (bucket_id, name) DO UPDATE SET metadata = EXCLUDED.metadata, owner = EXCLUDED.owner, "
                       "owner_id = EXCLUDED.owner_id, updated_at = now()";
            return { sql, { c.bucket, c.key, c.body, c.contentType } };
        }
        case Op::download:
            // Returns a row only if the caller's policies let it see the object.
            return { "SELECT id FROM storage.objects WHERE bucket_id = $1 AND name = $2", { c.bucket, c.key } };
        }
        return {};
    }

    ksvtest::PgConnection &m_db;
    std::map<std::string, std::string> m_ids;
};

class Migrations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp stops the test before its body runs.
        ASSERT_TRUE(cluster.isRunning()) << qPrintable(cluster.errorString());
        ASSERT_TRUE(db.connected()) << db.error();
        const std::string standIns = fileText(QStringLiteral(KSV_HOSTED_STANDIN));
        ASSERT_FALSE(standIns.empty());
        // No parameters, so the whole file runs as one multi-statement call.
        const auto result = db.exec(standIns);
        ASSERT_TRUE(result.ok) << result.message;
    }

    // Applies every migration in name order, each in one transaction.
    void applyMigrations()
    {
        const QDir folder(QStringLiteral(KSV_MIGRATIONS_DIR));
        // QDir::Name sorts alphabetically, so the file names set the order in which migrations
        // apply.
        const QStringList files = folder.entryList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name);
        ASSERT_FALSE(files.isEmpty());
        for (const QString &name : files) {
            SCOPED_TRACE(name.toStdString());
            // Each migration's statements are wrapped in one transaction.
            const auto result = db.exec("BEGIN;\n" + fileText(folder.filePath(name)) + "\nCOMMIT;");
            ASSERT_TRUE(result.ok) << result.message;
        }
    }

    ksvtest::PostgresCluster cluster;
    // db is built from cluster's socket and port, so cluster must stay declared before it. Members
    // are initialized in declaration order.
    ksvtest::PgConnection db { cluster.socketDir().toStdString(), cluster.port(),
        ksvtest::PostgresCluster::superuser().toStdString(), "postgres" };
};

} // namespace

TEST_F(Migrations, EveryCaseOfTheSharedAccessTableHolds)
{
    applyMigrations();
    // A failed ASSERT inside applyMigrations returns only from the helper, so the test checks for
    // it here.
    ASSERT_FALSE(HasFatalFailure());

    std::map<std::string, std::string> ids;
    for (const std::string &user : ksvtest::accessTableUsers()) {
        const auto created = db.exec("INSERT INTO auth.users (email) VALUES ($1) RETURNING id", { user + "@example.com" });
        ASSERT_TRUE(created.ok && created.rows.size() == 1) << created.message;
        // The RETURNING id value is non-null, so the optional is dereferenced directly.
        ids[user] = *created.rows[0][0];
    }
    const ksvtest::AccessTable table = ksvtest::loadAccessTable(ids);
    // Seeded as the service would write them, past every access rule.
    for (const auto &[name, row] : table.seedRows) {
        // Seeds go through the same insert SQL but without a role switch, so no access rule
        // applies.
        const auto seeded = db.exec(rowInsert(db, name, row, false), { row.dump() });
        ASSERT_TRUE(seeded.ok) << name << ": " << seeded.message;
    }

    // access keeps a reference to db and must not outlive it.
    PostgresAccess access(db, ids);
    ksvtest::runAccessTable(table, access);
}

TEST_F(Migrations, CreateBothBucketsPrivate)
{
    applyMigrations();
    ASSERT_FALSE(HasFatalFailure());
    // Ordered by id, so the comparison does not depend on storage order. "f" is PostgreSQL's text
    // form of false.
    const auto result = db.exec("SELECT id, public FROM storage.buckets ORDER BY id");
    ASSERT_TRUE(result.ok) << result.message;
    const std::vector<std::vector<std::optional<std::string>>> expected
        = { { "incoming-orders", "f" }, { "kestovaviewer-assets", "f" } };
    EXPECT_EQ(result.rows, expected);
}
