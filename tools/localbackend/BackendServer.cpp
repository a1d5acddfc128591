#include "BackendServer.h"

#include "AuthService.h"
#include "Crypto.h"
#include "Database.h"
#include "ObjectStorage.h"
#include "TableService.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include <httplib.h>
#include <sys/socket.h>

namespace ksvbackend {

namespace {

constexpr size_t kMiB = 1024u * 1024u;
// Account and table requests are small JSON documents; only storage takes files.
constexpr size_t kSmallBodyLimit = 1 * kMiB;
constexpr size_t kStorageBodyLimit = 50 * kMiB;

// A connection holds its thread for as long as it stays open, idle or not, so
// the pool has room for many such connections beside the working ones, and
// the time-outs hand their threads back soon.
constexpr size_t kThreadCount = 128;
constexpr time_t kReadTimeoutSeconds = 3;
constexpr time_t kKeepAliveSeconds = 2;
constexpr int kListenBacklog = 512;

void send(httplib::Response &res, const Reply &reply)
{
    res.status = reply.status;
    if (reply.body.empty() && reply.contentType.empty())
        return;
    res.set_content(reply.body, reply.contentType.empty() ? "application/octet-stream" : reply.contentType.c_str());
}

// Sends the answer and closes the connection after it. For requests refused
// before their body is read: what is left of the body must not be taken for
// the next request. The library closes a connection only when writing an
// answer fails, so the answer goes out through a provider that writes all of
// it and then reports failure; a provider of nothing would never be called,
// so an empty body goes out as "{}".
void sendAndClose(httplib::Response &res, const Reply &reply)
{
    res.status = reply.status;
    res.set_header("Connection", "close");
    auto body = std::make_shared<const std::string>(reply.body.empty() ? std::string("{}") : reply.body);
    res.set_content_provider(body->size(), reply.contentType.empty() ? "application/json" : reply.contentType.c_str(),
        [body](size_t offset, size_t length, httplib::DataSink &sink) {
            sink.write(body->data() + offset, length);
            return false;
        });
}

// What is left of a refused body is read and dropped once the answer has gone
// out, as common servers do: a client that sends its whole body before it
// reads would otherwise find the connection reset and never see the status.
// Bounded, so a peer cannot hold the thread by sending for ever.
constexpr size_t kDrainByteLimit = 64 * kMiB;
constexpr auto kDrainTimeLimit = std::chrono::seconds(5);

// True when the whole body was read.
bool drainBody(const httplib::ContentReader &reader)
{
    size_t taken = 0;
    const auto deadline = std::chrono::steady_clock::now() + kDrainTimeLimit;
    return reader([&](const char *, size_t length) {
        taken += length;
        return taken <= kDrainByteLimit && std::chrono::steady_clock::now() < deadline;
    });
}

// As sendAndClose, and the rest of the body is drained after the answer.
void sendDrainAndClose(httplib::Response &res, const Reply &reply, const httplib::ContentReader &reader)
{
    res.status = reply.status;
    res.set_header("Connection", "close");
    auto body = std::make_shared<const std::string>(reply.body.empty() ? std::string("{}") : reply.body);
    const int status = reply.status;
    res.set_content_provider(body->size(), reply.contentType.empty() ? "application/json" : reply.contentType.c_str(),
        [body, reader, status, &res](size_t offset, size_t length, httplib::DataSink &sink) {
            sink.write(body->data() + offset, length);
            drainBody(reader);
            // A drain that stops early marks the answer as failed; it went out as it was.
            res.status = status;
            return false;
        });
}

// Reads the whole body into the request, as the library would, counting it
// against the route's limit: past the limit the rest is read and dropped.
// False when the body could not be read.
bool readBody(httplib::Request &req, const httplib::ContentReader &reader, size_t limit, bool &over)
{
    size_t size = 0;
    const auto fits = [&](size_t length) {
        size += length;
        over = over || size > limit;
        return !over;
    };
    if (!req.is_multipart_form_data()) {
        return reader([&](const char *data, size_t length) {
            if (fits(length))
                req.body.append(data, length);
            return true;
        });
    }
    httplib::MultipartFormDataItems parts;
    const bool read = reader(
        [&](const httplib::MultipartFormData &part) {
            if (fits(part.name.size()))
                parts.push_back(part);
            return true;
        },
        [&](const char *data, size_t length) {
            if (fits(length) && !parts.empty())
                parts.back().content.append(data, length);
            return true;
        });
    for (auto &part : parts)
        req.files.emplace(part.name, std::move(part));
    return read;
}

// A refusal decided before routing, for a request whose body is still to be
// drained by the route that takes it. A request is handled from start to end
// on one thread.
thread_local std::optional<Reply> t_earlyRefusal;

std::string lowerCase(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

size_t bodyLimitFor(const std::string &path)
{
    return path.rfind("/storage/", 0) == 0 ? kStorageBodyLimit : kSmallBodyLimit;
}

enum class LengthHeader { absent, clear, unclear };

// Every Content-Length the request carries must be a plain number, and all the
// same number: the library would take the first, a proxy in front perhaps another.
LengthHeader contentLength(const httplib::Request &req, std::uint64_t &length)
{
    const auto [first, last] = req.headers.equal_range("Content-Length");
    if (first == last)
        return LengthHeader::absent;
    std::optional<std::uint64_t> seen;
    for (auto it = first; it != last; ++it) {
        const std::string &text = it->second;
        std::uint64_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() || (seen && *seen != value))
            return LengthHeader::unclear;
        seen = value;
    }
    length = *seen;
    return LengthHeader::clear;
}

bool carriesBody(const httplib::Request &req)
{
    if (req.has_header("Transfer-Encoding"))
        return true;
    std::uint64_t length = 0;
    const LengthHeader state = contentLength(req, length);
    return state == LengthHeader::unclear || (state == LengthHeader::clear && length > 0);
}

Reply tooLarge(size_t limit)
{
    return jsonReply(413,
        Json { { "statusCode", "413" }, { "error", "Payload too large" },
            { "message", "The request body is larger than the " + std::to_string(limit / kMiB) + " MB allowed here" } });
}

// What a handler received: the body, or the contents of a multipart upload.
size_t receivedSize(const httplib::Request &req)
{
    size_t size = req.body.size();
    for (const auto &[name, part] : req.files)
        size += name.size() + part.content.size();
    return size;
}

// An upload sent as multipart/form-data (as browser clients send files) is
// taken when it holds exactly one file; other fields (such as a cache
// setting) are ignored.
const httplib::MultipartFormData *singleFilePart(const httplib::Request &req)
{
    const httplib::MultipartFormData *file = nullptr;
    for (const auto &[name, part] : req.files) {
        if (part.filename.empty())
            continue;
        if (file)
            return nullptr;
        file = &part;
    }
    return file;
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
    const Reply r = m_tables->insert(table, json, "resolution=merge-duplicates", Caller { Caller::Role::service, {} });
    if (r.status >= 200 && r.status < 300)
        return true;
    error = r.body;
    return false;
}

int BackendServer::bind(int port)
{
    int listener = -1;
    m_http->set_socket_options([&listener](int sock) {
        httplib::default_socket_options(sock);
        listener = sock;
    });
    const int bound = port == 0 ? m_http->bind_to_any_port("127.0.0.1") : (m_http->bind_to_port("127.0.0.1", port) ? port : -1);
    m_http->set_socket_options(httplib::default_socket_options);
    // The library listens with a backlog of five: of a burst of clients
    // connecting at once, some would be dropped and retry a second later.
    if (bound > 0 && listener >= 0)
        ::listen(listener, kListenBacklog);
    return bound;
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
        return Caller {};
    const std::string prefix = "bearer ";
    const std::string token = lowerCase(auth.substr(0, prefix.size())) == prefix ? auth.substr(prefix.size()) : auth;
    if (crypto::sameSecret(token, m_config.publishableKey))
        return Caller {};
    if (!m_config.serviceKey.empty() && crypto::sameSecret(token, m_config.serviceKey))
        return Caller { Caller::Role::service, {} };

    std::string userId;
    const auto state = m_auth->checkAccessToken(token, userId);
    if (state == AuthService::TokenState::valid)
        return Caller { Caller::Role::user, userId };
    const std::string message = state == AuthService::TokenState::expired ? "JWT expired" : "Invalid JWT";
    if (storage)
        refusal = jsonReply(401, Json { { "statusCode", "401" }, { "error", "Unauthorized" }, { "message", message } });
    else
        refusal = jsonReply(401,
            Json { { "code", state == AuthService::TokenState::expired ? "PGRST303" : "PGRST301" }, { "details", nullptr },
                { "hint", nullptr }, { "message", message } });
    return std::nullopt;
}

void BackendServer::installRoutes()
{
    httplib::Server &http = *m_http;
    http.new_task_queue = [] { return new httplib::ThreadPool(kThreadCount); };
    http.set_read_timeout(kReadTimeoutSeconds, 0);
    http.set_keep_alive_timeout(kKeepAliveSeconds);
    // Answers go out in more than one write; without this, each small request
    // on a kept-alive connection waits for the peer's delayed acknowledgement.
    http.set_tcp_nodelay(true);
    // The library's own limit, for bodies sent without a length; each route
    // family has its own smaller one below.
    http.set_payload_max_length(kStorageBodyLimit);

    // Runs before any body is read, so every refusal here closes a connection
    // that carries one.
    http.set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
        t_earlyRefusal.reset();
        const auto refuse = [&](const Reply &reply) {
            if (!carriesBody(req)) {
                send(res, reply);
            } else if (req.method == "POST") {
                // Answered by the route, which can drain what follows.
                t_earlyRefusal = reply;
                return httplib::Server::HandlerResponse::Unhandled;
            } else {
                sendAndClose(res, reply);
            }
            return httplib::Server::HandlerResponse::Handled;
        };
        std::uint64_t length = 0;
        if (contentLength(req, length) == LengthHeader::unclear) {
            // No length to drain by.
            sendAndClose(res, jsonReply(400, Json { { "message", "Conflicting or invalid Content-Length" } }));
            return httplib::Server::HandlerResponse::Handled;
        }
        // Every request must carry the project's key, as the platform's gateway demands.
        if (!req.has_header("apikey"))
            return refuse(jsonReply(401,
                Json { { "message", "No API key found in request" },
                    { "hint", "No `apikey` request header or url param was found." } }));
        if (!crypto::sameSecret(req.get_header_value("apikey"), m_config.publishableKey))
            return refuse(jsonReply(401,
                Json { { "message", "Invalid API key" },
                    { "hint", "Double check your Supabase `anon` or `service_role` API key." } }));
        // The library would inflate a compressed body past any limit.
        if (req.has_header("Content-Encoding"))
            return refuse(jsonReply(415, Json { { "message", "Compressed request bodies are not accepted" } }));
        if (length > bodyLimitFor(req.path))
            return refuse(tooLarge(bodyLimitFor(req.path)));
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // A request with a body is read here, counted against its route's limit
    // (bodies sent without a length are measured as they come), or drained
    // after the answer when it was refused before routing; one without a body
    // goes to the plain handler.
    const auto post = [&http](const std::string &pattern, std::function<Reply(const httplib::Request &)> handler) {
        http.Post(pattern, [handler](const httplib::Request &req, httplib::Response &res) {
            const size_t limit = bodyLimitFor(req.path);
            send(res, receivedSize(req) > limit ? tooLarge(limit) : handler(req));
        });
        http.Post(pattern, [handler](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
            if (t_earlyRefusal)
                return sendDrainAndClose(res, *std::exchange(t_earlyRefusal, std::nullopt), reader);
            const size_t limit = bodyLimitFor(req.path);
            httplib::Request whole = req;
            bool over = false;
            if (!readBody(whole, reader, limit, over)) {
                // The library has set the status of what went wrong.
                res.set_header("Connection", "close");
                return;
            }
            send(res, over ? tooLarge(limit) : handler(whole));
        });
    };

    post("/auth/v1/signup", [this](const httplib::Request &req) { return m_auth->signUp(req.body); });
    post("/auth/v1/token",
        [this](const httplib::Request &req) { return m_auth->token(req.get_param_value("grant_type"), req.body); });
    post("/auth/v1/recover", [this](const httplib::Request &req) { return m_auth->recover(req.body); });

    const std::string tablePath = R"(/rest/v1/([A-Za-z0-9_]+))";
    http.Get(tablePath, [this](const httplib::Request &req, httplib::Response &res) {
        Reply refusal;
        const auto caller = callerOf(req, refusal, false);
        send(res, caller ? m_tables->select(req.matches[1], req.params, *caller) : refusal);
    });
    post(tablePath, [this](const httplib::Request &req) {
        Reply refusal;
        const auto caller = callerOf(req, refusal, false);
        return caller ? m_tables->insert(req.matches[1], req.body, req.get_header_value("Prefer"), *caller) : refusal;
    });

    const std::string objectPath = R"(/storage/v1/object/([^/]+)/(.+))";
    http.Get(objectPath, [this](const httplib::Request &req, httplib::Response &res) {
        Reply refusal;
        const auto caller = callerOf(req, refusal, true);
        send(res, caller ? m_storage->download(req.matches[1], req.matches[2], *caller) : refusal);
    });
    post(objectPath, [this](const httplib::Request &req) {
        Reply refusal;
        const auto caller = callerOf(req, refusal, true);
        if (!caller)
            return refusal;
        const bool upsert = lowerCase(req.get_header_value("x-upsert")) == "true";
        if (!req.is_multipart_form_data())
            return m_storage->upload(
                req.matches[1], req.matches[2], req.body, req.get_header_value("Content-Type"), upsert, *caller);
        // The library has taken the parts out of the body; the file is stored, not the empty body.
        const httplib::MultipartFormData *file = singleFilePart(req);
        if (!file)
            return jsonReply(400,
                Json { { "statusCode", "400" }, { "error", "InvalidRequest" },
                    { "message", "A multipart upload must hold exactly one file" } });
        return m_storage->upload(req.matches[1], req.matches[2], file->content, file->content_type, upsert, *caller);
    });

    // Any other request with a body: drained, then refused or not found.
    http.Post(".*", [](const httplib::Request &, httplib::Response &res, const httplib::ContentReader &reader) {
        if (t_earlyRefusal)
            return sendDrainAndClose(res, *std::exchange(t_earlyRefusal, std::nullopt), reader);
        if (!drainBody(reader))
            res.set_header("Connection", "close");
        res.status = 404;
    });

    http.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        // A refusal that no route took (a body the library reads itself).
        if (t_earlyRefusal)
            sendAndClose(res, *std::exchange(t_earlyRefusal, std::nullopt));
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
        send(res, jsonReply(500, Json { { "message", "Internal server error" } }));
    });
    // Method, path and status only: headers (keys, tokens) and bodies (passwords) never reach the log.
    http.set_logger([](const httplib::Request &req, const httplib::Response &res) {
        std::fprintf(stderr, "kestova-backend: %s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });
}

} // namespace ksvbackend
