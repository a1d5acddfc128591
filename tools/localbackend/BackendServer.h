#pragma once

#include "BackendTypes.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
}

namespace ksvbackend {

class AuthService;
class Database;
class ObjectStorage;
class TableService;

struct BackendConfig
{
    std::filesystem::path dataDir; // holds "backend.sqlite" and the folder "objects"
    std::string publishableKey; // required in `apikey` on every request
    std::string serviceKey; // optional bearer that passes every access rule; empty: none
    Clock clock; // empty: the system clock
    std::size_t maxObjectBytes = 0; // the storage's file size limit; 0: none
};

// The local backend: routes HTTP requests on 127.0.0.1 to the auth, table and
// storage services after checking the API key and working out the caller.
class BackendServer
{
public:
    explicit BackendServer(BackendConfig config); // throws std::runtime_error when the data dir is unusable
    ~BackendServer();

    // Stores (or replaces) one row as the service would; false with error set when refused.
    bool seedRow(const std::string &table, const std::string &json, std::string &error);

    // Binds 127.0.0.1:port (0 picks a free port); the bound port, or -1.
    int bind(int port);
    // Serves until stop(); false when serving could not start.
    bool run();
    void stop();

private:
    void installRoutes();
    // The caller behind the Authorization header; none (with the answer to send) when it is refused.
    std::optional<Caller> callerOf(const httplib::Request &req, Reply &refusal, bool storage);

    BackendConfig m_config;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<AuthService> m_auth;
    std::unique_ptr<TableService> m_tables;
    std::unique_ptr<ObjectStorage> m_storage;
    std::unique_ptr<httplib::Server> m_http;
};

} // namespace ksvbackend
