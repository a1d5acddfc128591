#pragma once

#include "SqlStatement.h"

#include <filesystem>
#include <mutex>

struct sqlite3;

namespace ksvbackend {

// The backend's SQLite file: accounts, token digests, table rows (as JSON) and
// the index of stored objects. One connection shared by the request threads;
// callers hold lock() for the whole of a read-modify-write.
class Database
{
public:
    explicit Database(const std::filesystem::path &file); // throws std::runtime_error
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    std::unique_lock<std::mutex> lock();
    SqlStatement prepare(const char *sql);
    void exec(const char *sql);

    // BEGIN on creation, ROLLBACK on destruction unless commit() ran.
    class Transaction
    {
    public:
        explicit Transaction(Database &db);
        ~Transaction();
        void commit();

    private:
        Database &m_db;
        bool m_done = false;
    };

private:
    sqlite3 *m_db = nullptr;
    std::mutex m_mutex;
};

} // namespace ksvbackend
