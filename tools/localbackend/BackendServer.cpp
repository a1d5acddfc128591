#include "BackendServer.h"

#include "AuthService.h"
#include "Crypto.h"
#include "Database.h"
#include "ObjectStorage.h"
#include "TableService.h"

#include <httplib.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace ksvbackend {

namespace {

constexpr size_t kMaxBody = 512u * 1024u * 1024u;

void send(httplib::Response &res, const Reply &reply)
{
    res.status = reply.status;
    if (reply.body.empty() && reply.contentType.empty())
        return;
    res.set_content(reply.body, reply.contentType.empty() ? "application/octet-stream" : reply.contentType.c_str());
}

std::string lowerCase(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

BackendServer::BackendServer(BackendConfig config)
    : m_config(std::move(config))
{
    if (!m_config.clock)
        m_config.clock = [] { return std::chrono::system_clock::now(); };
    if (!crypto::init())
        throw std::runtime_error("libsodium could not be initialised");

    namespace fs = std::filesystem;
    const fs::path objects = m_config.dataDir / "objects";
    std::error_code ec;
    fs::create_directories(objects, ec);
    if (ec)
        throw std::runtime_error("cannot create " + objects.string() + ": " + ec.message());
    // Password hashes and stored files are nobody else's business.
    fs::permissions(m_config.dataDir, fs::perms::owner_all, fs::perm_options::replace, ec);
    fs::permissions(objects, fs::perms::owner_all, fs::perm_options::replace, ec);

    m_db = std::make_unique<Database>(m_config.dataDir / "backend.sqlite");
    m_auth = std::make_unique<AuthService>(*m_db, m_config.clock);
    m_tables = std::make_unique<TableService>(*m_db, m_config.clock);
    m_storage = std::make_unique<ObjectStorage>(*m_db, objects, m_config.clock, m_config.maxObjectBytes);
    m_http = std::make_unique<httplib::Server>();
    installRoutes();
}

BackendServer::~BackendServer()
{
    stop();
}

bool BackendServer::seedRow(const std::string &table, const std::string &json, std::string &error)
{
    const Reply r = m_tables->insert(table, json, "resolution=merge-duplicates", Caller{Caller::Role::service, {}});
    if (r.status >= 200 && r.status < 300)
        return true;
    error = r.body;
    return false;
}

int BackendServer::bind(int port)
{
    if (port == 0)
        return m_http->bind_to_any_port("127.0.0.1");
    return m_http->bind_to_port("127.0.0.1", port) ? port : -1;
}

bool BackendServer::run()
{
    return m_http->listen_after_bind();
}

void BackendServer::stop()
{
    if (m_http)
        m_http->stop();
}

std::optional<Caller> BackendServer::callerOf(const httplib::Request &req, Reply &refusal, bool storage)
{
    const std::string auth = req.get_header_value("Authorization");
    if (auth.empty())
        return Caller{};
    const std::string prefix = "bearer ";
    const std::string token = lowerCase(auth.substr(0, prefix.size())) == prefix ? auth.substr(prefix.size()) : auth;
    if (crypto::sameSecret(token, m_config.publishableKey))
        return Caller{};
    if (!m_config.serviceKey.empty() && crypto::sameSecret(token, m_config.serviceKey))
        return Caller{Caller::Role::service, {}};

    std::string userId;
    const auto state = m_auth->checkAccessToken(token, userId);
    if (state == AuthService::TokenState::valid)
        return Caller{Caller::Role::user, userId};
    const std::string message = state == AuthService::TokenState::expired ? "JWT expired" : "Invalid JWT";
    if (storage)
        refusal = jsonReply(401, Json{{"statusCode", "401"}, {"error", "Unauthorized"}, {"message", message}});
    else
        refusal = jsonReply(401, Json{{"code", state == AuthService::TokenState::expired ? "PGRST303" : "PGRST301"},
                                      {"details", nullptr},
                                      {"hint", nullptr},
                                      {"message", message}});
    return std::nullopt;
}

void BackendServer::installRoutes()
{
    httplib::Server &http = *m_http;
    http.set_payload_max_length(kMaxBody);

    // Every request must carry the project's key, as the platform's gateway demands.
    http.set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
        if (!req.has_header("apikey")) {
            send(res, jsonReply(401, Json{{"message", "No API key found in request"},
                                          {"hint", "No `apikey` request header or url param was found."}}));
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!crypto::sameSecret(req.get_header_value("apikey"), m_config.publishableKey)) {
            send(res, jsonReply(401, Json{{"message", "Invalid API key"},
                                          {"hint", "Double check your Supabase `anon` or `service_role` API key."}}));
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    http.Post("/auth/v1/signup", [this](const httplib::Request &req, httplib::Response &res) {
        send(res, m_auth->signUp(req.body));
    });
    http.Post("/auth/v1/token", [this](const httplib::Request &req, httplib::Response &res) {
        send(res, m_auth->token(req.get_param_value("grant_type"), req.body));
    });
    http.Post("/auth/v1/recover", [this](const httplib::Request &req, httplib::Response &res) {
        send(res, m_auth->recover(req.body));
    });

    const std::string tablePath = R"(/rest/v1/([A-Za-z0-9_]+))";
    http.Get(tablePath, [this](const httplib::Request &req, httplib::Response &res) {
        Reply refusal;
        const auto caller = callerOf(req, refusal, false);
        send(res, caller ? m_tables->select(req.matches[1], req.params, *caller) : refusal);
    });
    http.Post(tablePath, [this](const httplib::Request &req, httplib::Response &res) {
        Reply refusal;
        const auto caller = callerOf(req, refusal, false);
        send(res, caller ? m_tables->insert(req.matches[1], req.body, req.get_header_value("Prefer"), *caller)
                         : refusal);
    });

    const std::string objectPath = R"(/storage/v1/object/([^/]+)/(.+))";
    http.Get(objectPath, [this](const httplib::Request &req, httplib::Response &res) {
        Reply refusal;
        const auto caller = callerOf(req, refusal, true);
        send(res, caller ? m_storage->download(req.matches[1], req.matches[2], *caller) : refusal);
    });
    http.Post(objectPath, [this](const httplib::Request &req, httplib::Response &res) {
        Reply refusal;
        const auto caller = callerOf(req, refusal, true);
        const bool upsert = lowerCase(req.get_header_value("x-upsert")) == "true";
        send(res, caller ? m_storage->upload(req.matches[1], req.matches[2], req.body,
                                             req.get_header_value("Content-Type"), upsert, *caller)
                         : refusal);
    });

    http.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (res.body.empty() && res.status == 404)
            res.set_content(R"({"message":"no Route matched with those values"})", "application/json");
    });
    http.set_exception_handler([](const httplib::Request &req, httplib::Response &res, std::exception_ptr ep) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception &e) {
            what = e.what();
        } catch (...) {
        }
        std::fprintf(stderr, "kestova-backend: %s %s failed: %s\n", req.method.c_str(), req.path.c_str(), what.c_str());
        send(res, jsonReply(500, Json{{"message", "Internal server error"}}));
    });
    // Method, path and status only: headers (keys, tokens) and bodies (passwords) never reach the log.
    http.set_logger([](const httplib::Request &req, const httplib::Response &res) {
        std::fprintf(stderr, "kestova-backend: %s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });
}

} // namespace ksvbackend
