// Load on the local backend: many clients at once, each on its own kept-alive
// connection, with a mix of reads and writes.
//
//   bench_localbackend [--clients N] [--requests M]
//
// Runs the server in this process on a free port of 127.0.0.1 with a fresh
// data folder, signs up one account per client (not timed), then every client
// sends M requests as fast as it gets answers: of every ten, four reads of the
// release row, two reads of its profile, one error report insert, one profile
// upsert, one 16 KB upload into its folder and one download of it (uploaded
// once before the run, so that it exists). Prints the
// requests per second over the whole run and the latency percentiles of single
// requests. Then one client sends small reads one after the other on one
// connection, which shows the per-request delay of the connection itself.
#include "localbackend/BackendServer.h"

#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace {

using Clock = std::chrono::steady_clock;
using ksvbackend::Json;

const std::string kKey = "sb_publishable_benchmarkKeyForTheLocalBackend";

struct Options
{
    int clients = 50;
    int requests = 200;
};

struct Account
{
    std::string userId;
    std::string accessToken;
};

httplib::Headers headers(const std::string &bearer)
{
    return { { "apikey", kKey }, { "Authorization", "Bearer " + (bearer.empty() ? kKey : bearer) } };
}

Account signUp(httplib::Client &client, int index)
{
    const Json body { { "email", "client" + std::to_string(index) + "@example.com" }, { "password", "bench-password" } };
    const auto res = client.Post("/auth/v1/signup", httplib::Headers { { "apikey", kKey } }, body.dump(), "application/json");
    if (!res || res->status != 200)
        return {};
    const Json j = Json::parse(res->body, nullptr, false);
    if (!j.is_object() || !j.contains("access_token"))
        return {};
    return { j["user"]["id"].get<std::string>(), j["access_token"].get<std::string>() };
}

// One request of the mix.
httplib::Result mixedRequest(httplib::Client &client, const Account &account, int i, const std::string &file)
{
    const std::string object = "/storage/v1/object/kestovaviewer-assets/" + account.userId + "/bench/file.bin";
    switch (i % 10) {
    case 0:
    case 1:
    case 2:
    case 3:
        return client.Get("/rest/v1/app_releases?id=eq.kestovaviewer", headers({}));
    case 4:
    case 5:
        return client.Get("/rest/v1/profiles?id=eq." + account.userId + "&select=*", headers(account.accessToken));
    case 6:
        return client.Post("/rest/v1/app_errors", headers({}),
            Json { { "kind", "bench" }, { "message", "request " + std::to_string(i) } }.dump(), "application/json");
    case 7: {
        auto h = headers(account.accessToken);
        h.emplace("Prefer", "resolution=merge-duplicates,return=minimal");
        return client.Post("/rest/v1/profiles", h,
            Json { { "id", account.userId }, { "first_name", "Client" }, { "company", std::to_string(i) } }.dump(),
            "application/json");
    }
    case 8: {
        auto h = headers(account.accessToken);
        h.emplace("x-upsert", "true");
        return client.Post(object, h, file, "application/octet-stream");
    }
    default:
        return client.Get(object, headers(account.accessToken));
    }
}

bool isWrite(int i)
{
    return i % 10 >= 6 && i % 10 <= 8;
}

double percentile(std::vector<double> sorted, double p)
{
    if (sorted.empty())
        return 0;
    const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5));
    return sorted[at];
}

bool parse(int argc, char **argv, Options &o)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const int value = std::atoi(argv[i + 1]);
        if (value <= 0)
            return false;
        if (std::strcmp(argv[i], "--clients") == 0)
            o.clients = value;
        else if (std::strcmp(argv[i], "--requests") == 0)
            o.requests = value;
        else
            return false;
    }
    return argc % 2 == 1;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: bench_localbackend [--clients N] [--requests M]\n");
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // The server's request log would drown the figures.
    std::fflush(stderr);
    if (!std::freopen("/dev/null", "w", stderr))
        return 1;

    ksvbackend::BackendServer server(ksvbackend::BackendConfig { dir.path().toStdString(), kKey, {}, {} });
    std::string error;
    if (!server.seedRow("app_releases", R"({"id":"kestovaviewer","latest_version":"1.5","min_version":"1.0"})", error))
        return 1;
    const int port = server.bind(0);
    if (port <= 0)
        return 1;
    std::thread serving([&server] { server.run(); });

    std::vector<Account> accounts(static_cast<size_t>(options.clients));
    {
        std::vector<std::thread> signing;
        for (int c = 0; c < options.clients; ++c)
            signing.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", port);
                client.set_read_timeout(120, 0);
                accounts[static_cast<size_t>(c)] = signUp(client, c);
            });
        for (auto &t : signing)
            t.join();
    }
    // Each client's file exists before the timed run downloads it.
    const std::string file(16 * 1024, 'k');
    for (Account &a : accounts) {
        if (a.accessToken.empty())
            continue;
        httplib::Client client("127.0.0.1", port);
        const auto res = mixedRequest(client, a, 8, file);
        if (!res || res->status != 200)
            a = {};
    }
    if (std::any_of(accounts.begin(), accounts.end(), [](const Account &a) { return a.accessToken.empty(); })) {
        std::printf("setting up the accounts failed\n");
        server.stop();
        serving.join();
        return 1;
    }

    // Per client, the latency of each request, and of writes and uploads apart.
    std::vector<std::vector<double>> latencies(static_cast<size_t>(options.clients));
    std::vector<std::vector<double>> writeLatencies(static_cast<size_t>(options.clients));
    std::atomic<int> failures { 0 };
    std::atomic<int> ready { 0 };
    std::atomic<bool> go { false };
    std::vector<std::thread> clients;
    for (int c = 0; c < options.clients; ++c)
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(60, 0);
            auto &mine = latencies[static_cast<size_t>(c)];
            mine.reserve(static_cast<size_t>(options.requests));
            ++ready;
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < options.requests; ++i) {
                const auto start = Clock::now();
                const auto res = mixedRequest(client, accounts[static_cast<size_t>(c)], i + c, file);
                if (!res || res->status < 200 || res->status > 299)
                    ++failures;
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                mine.push_back(ms);
                if (isWrite(i + c))
                    writeLatencies[static_cast<size_t>(c)].push_back(ms);
            }
        });
    while (ready < options.clients)
        std::this_thread::yield();
    const auto started = Clock::now();
    go = true;
    for (auto &t : clients)
        t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    std::vector<double> all;
    for (const auto &l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    std::printf("mixed load: %d clients x %d requests = %zu requests, %d failed\n", options.clients, options.requests, all.size(),
        failures.load());
    std::printf("  %.2f s, %.0f requests/s\n", seconds, static_cast<double>(all.size()) / seconds);
    std::printf("  latency ms: p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", percentile(all, 0.50), percentile(all, 0.90),
        percentile(all, 0.99), all.empty() ? 0.0 : all.back());

    std::vector<double> writes;
    for (const auto &l : writeLatencies)
        writes.insert(writes.end(), l.begin(), l.end());
    std::sort(writes.begin(), writes.end());
    std::printf("  of which %zu writes, latency ms: p50 %.2f  p99 %.2f\n", writes.size(), percentile(writes, 0.50),
        percentile(writes, 0.99));

    // Small requests one after another on one kept-alive connection.
    std::vector<double> serial;
    {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        for (int i = 0; i < 200; ++i) {
            const auto start = Clock::now();
            client.Get("/rest/v1/app_releases?id=eq.kestovaviewer", headers({}));
            serial.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    std::sort(serial.begin(), serial.end());
    std::printf("one kept-alive connection, 200 small reads in a row: p50 %.2f ms  p99 %.2f ms\n", percentile(serial, 0.50),
        percentile(serial, 0.99));

    server.stop();
    serving.join();
    return failures == 0 ? 0 : 1;
}
