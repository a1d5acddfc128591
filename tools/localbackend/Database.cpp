/*
 * Opens one SQLite connection in serialized mode, switches it to write-ahead logging and creates
 * the four tables if they are absent. Prepared statements, raw SQL and transactions all run on
 * that connection. The separate mutex, taken through lock(), keeps one thread's read-then-write
 * sequence from interleaving with another's.
 */
#include "Database.h"

#include <stdexcept>

#include <sqlite3.h>

namespace ksvbackend {

namespace {

// Each table is created only if missing, so reopening an existing file keeps its data.
const char *const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users(
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  user_metadata TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  last_sign_in_at INTEGER);
CREATE TABLE IF NOT EXISTS tokens(
  digest TEXT PRIMARY KEY,
  kind TEXT NOT NULL,
  user_id TEXT NOT NULL,
  expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS rows(
  tbl TEXT NOT NULL,
  id TEXT NOT NULL,
  json TEXT NOT NULL,
  PRIMARY KEY(tbl, id));
CREATE TABLE IF NOT EXISTS objects(
  bucket TEXT NOT NULL,
  key TEXT NOT NULL,
  file TEXT NOT NULL,
  content_type TEXT NOT NULL,
  size INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY(bucket, key));
)sql";

} // namespace

Database::Database(const std::filesystem::path &file)
{
    if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        // A failed open can still hand back a handle that carries the error and must be closed; a
        // null handle means allocation failed.
        std::string err = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open " + file.string() + ": " + err);
    }
    // Waits up to 5000 ms on a locked file before a statement reports busy.
    sqlite3_busy_timeout(m_db, 5000);
    exec("PRAGMA journal_mode=WAL");
    exec(kSchema);
}

Database::~Database()
{
    sqlite3_close(m_db);
}

std::unique_lock<std::mutex> Database::lock()
{
    return std::unique_lock<std::mutex>(m_mutex);
}

SqlStatement Database::prepare(const char *sql)
{
    return SqlStatement(m_db, sql);
}

void Database::exec(const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string text = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error(text);
    }
}

Database::Transaction::Transaction(Database &db)
    : m_db(db)
{
    // IMMEDIATE takes the write lock at BEGIN, so a conflict is reported here rather than at a
    // later write.
    m_db.exec("BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction()
{
    if (!m_done) {
        // Errors are swallowed because this destructor may run while another exception is
        // unwinding the stack.
        try {
            m_db.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void Database::Transaction::commit()
{
    m_db.exec("COMMIT");
    // Set only after COMMIT succeeds; if COMMIT throws, the destructor still rolls back.
    m_done = true;
}

} // namespace ksvbackend
