/*
 * Wraps one prepared SQLite statement. bind calls return the statement so they can be chained,
 * step() walks the result rows, and every SQLite failure becomes a runtime_error carrying the
 * connection's error message.
 */
#include "SqlStatement.h"

#include <stdexcept>

#include <sqlite3.h>

namespace ksvbackend {

namespace {

[[noreturn]] void fail(sqlite3 *db, const char *what)
{
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

} // namespace

SqlStatement::SqlStatement(sqlite3 *db, const char *sql)
    : m_db(db)
{
    // With -1, SQLite reads sql up to its terminating NUL; only the first statement in it is
    // prepared.
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        fail(db, "prepare");
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_stmt);
}

SqlStatement &SqlStatement::bind(int index, const std::string &value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may be destroyed once bind
    // returns.
    if (sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

SqlStatement &SqlStatement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

SqlStatement &SqlStatement::bindNull(int index)
{
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        fail(m_db, "bind");
    return *this;
}

bool SqlStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other result code, such as busy or a constraint failure, throws.
    fail(m_db, "step");
}

void SqlStatement::run()
{
    // Steps until done and discards any rows produced.
    while (step()) { }
}

std::string SqlStatement::text(int column) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // SQL NULL comes back as an empty string; isNull tells the two apart.
    if (!p)
        return {};
    // The length comes from column_bytes, so text containing NUL bytes is kept whole.
    return std::string(p, static_cast<size_t>(sqlite3_column_bytes(m_stmt, column)));
}

std::int64_t SqlStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

} // namespace ksvbackend
