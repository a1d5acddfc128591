/*
 * A thin libpq wrapper for the tests. The constructor opens a connection through a socket
 * directory. exec runs a statement, with or without text parameters, and copies the status,
 * SQLSTATE, message and rows into a plain Result, so no libpq result outlives the call.
 * quoteIdentifier escapes a name through the open connection.
 */
#include "PgConnection.h"

namespace ksvtest {

namespace {

// Deleter for unique_ptr, so every return path in exec clears the libpq result.
struct Clear
{
    void operator()(PGresult *r) const { PQclear(r); }
};

} // namespace

PgConnection::PgConnection(const std::string &socketDir, int port, const std::string &user, const std::string &database)
{
    const std::string portText = std::to_string(port);
    // Both arrays are terminated by nullptr. connect_timeout is in seconds. The final 0 passed to
    // PQconnectdbParams stops dbname from being read as a connection string.
    const char *keys[] = { "host", "port", "user", "dbname", "connect_timeout", nullptr };
    const char *values[] = { socketDir.c_str(), portText.c_str(), user.c_str(), database.c_str(), "30", nullptr };
    // PQconnectdbParams returns null only when it cannot allocate, which is why error() reports
    // out of memory for a null connection.
    m_conn.reset(PQconnectdbParams(keys, values, 0));
}

bool PgConnection::connected() const
{
    return m_conn && PQstatus(m_conn.get()) == CONNECTION_OK;
}

std::string PgConnection::error() const
{
    return m_conn ? PQerrorMessage(m_conn.get()) : "out of memory";
}

PgConnection::Result PgConnection::exec(const std::string &sql, const std::vector<std::string> &params)
{
    Result out;
    std::vector<const char *> values;
    for (const auto &p : params)
        values.push_back(p.c_str());
    // Without parameters PQexec runs, and it accepts several semicolon-separated statements. With
    // parameters PQexecParams runs a single statement, with every parameter and result in text
    // form.
    std::unique_ptr<PGresult, Clear> r(params.empty() ? PQexec(m_conn.get(), sql.c_str())
                                                      : PQexecParams(m_conn.get(), sql.c_str(), static_cast<int>(values.size()),
                                                          nullptr, values.data(), nullptr, nullptr, 0));
    if (!r) {
        out.message = error();
        return out;
    }
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const char *state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
        // Not every error carries a SQLSTATE, so a missing one becomes an empty string.
        out.sqlState = state ? state : "";
        out.message = PQresultErrorMessage(r.get());
        return out;
    }
    out.ok = true;
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        auto &values = out.rows.emplace_back();
        for (int col = 0; col < PQnfields(r.get()); ++col) {
            // SQL NULL becomes nullopt, so it stays distinct from an empty string.
            if (PQgetisnull(r.get(), row, col))
                values.emplace_back(std::nullopt);
            else
                values.emplace_back(std::string(PQgetvalue(r.get(), row, col), PQgetlength(r.get(), row, col)));
        }
    }
    return out;
}

std::string PgConnection::quoteIdentifier(const std::string &name) const
{
    // PQescapeIdentifier wraps the name in double quotes and doubles any quotes inside it. Its
    // buffer must be released with PQfreemem. On failure it returns null, which becomes an empty
    // string here.
    char *quoted = PQescapeIdentifier(m_conn.get(), name.c_str(), name.size());
    if (!quoted)
        return {};
    std::string out(quoted);
    PQfreemem(quoted);
    return out;
}

} // namespace ksvtest
