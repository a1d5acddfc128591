#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <libpq-fe.h>

namespace ksvtest {

// A libpq connection for tests: statements with text parameters, their rows
// as text, and the SQLSTATE of a failure.
class PgConnection
{
public:
    struct Result
    {
        bool ok = false;
        std::string sqlState; // empty on success
        std::string message;
        std::vector<std::vector<std::optional<std::string>>> rows;
    };

    // Connects through the Unix socket in socketDir.
    PgConnection(const std::string &socketDir, int port, const std::string &user, const std::string &database);

    bool connected() const;
    std::string error() const;

    // Without parameters the text may hold several statements (a migration file).
    Result exec(const std::string &sql, const std::vector<std::string> &params = {});

    std::string quoteIdentifier(const std::string &name) const;

private:
    struct Finish
    {
        void operator()(PGconn *c) const { PQfinish(c); }
    };
    std::unique_ptr<PGconn, Finish> m_conn;
};

} // namespace ksvtest
