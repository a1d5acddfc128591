// kestova-backend: a local stand-in for the hosted backend, so that Kestova
// and its tests run without any hosted service. Listens on 127.0.0.1 only.
#include "BackendServer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <signal.h>

namespace {

// Settings filled by parse(). A port of 0 lets the OS pick a free one, and a maxObjectBytes of 0
// is the "no limit" default.
struct Options
{
    std::string dataDir;
    int port = 0;
    std::string publishableKey;
    std::string serviceKey;
    std::string portFile;
    std::vector<std::string> releases;
    std::size_t maxObjectBytes = 0;
};

void usage()
{
    std::fprintf(stderr,
        "usage: kestova-backend --data-dir DIR --publishable-key KEY [--port N] [--port-file FILE]\n"
        "                       [--service-key KEY] [--release JSON]... [--max-object-bytes N]\n"
        "  --data-dir DIR         database and stored objects (created when missing)\n"
        "  --publishable-key KEY  the key every request must carry in `apikey`\n"
        "  --port N               port on 127.0.0.1; 0 (default) picks a free one\n"
        "  --port-file FILE       written with the port once the server accepts connections\n"
        "  --service-key KEY      bearer token that passes every access rule (tests only)\n"
        "  --release JSON         stores one app_releases row at start (repeatable)\n"
        "  --max-object-bytes N   largest file an upload may store (default: no limit)\n");
}

// Every option takes exactly one following value. --release may repeat, while for the other
// options the last value given wins. Returns false for --help as well, so main() prints usage and
// exits with 2.
bool parse(int argc, char **argv, Options &o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return false;
        // A value-taking option in last position, such as a trailing "--port", is rejected here.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "kestova-backend: %s needs a value\n", arg.c_str());
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--data-dir") {
            o.dataDir = value;
        } else if (arg == "--port") {
            char *end = nullptr;
            const long p = std::strtol(value.c_str(), &end, 10);
            // The end pointer rejects trailing text such as "80x". The range check rejects "-1"
            // and "70000".
            if (value.empty() || *end != '\0' || p < 0 || p > 65535) {
                std::fprintf(stderr, "kestova-backend: bad port %s\n", value.c_str());
                return false;
            }
            o.port = static_cast<int>(p);
        } else if (arg == "--publishable-key") {
            o.publishableKey = value;
        } else if (arg == "--service-key") {
            o.serviceKey = value;
        } else if (arg == "--port-file") {
            o.portFile = value;
        } else if (arg == "--release") {
            o.releases.push_back(value);
        } else if (arg == "--max-object-bytes") {
            char *end = nullptr;
            const unsigned long long n = std::strtoull(value.c_str(), &end, 10);
            // strtoull accepts a leading '-' and wraps it to a huge value, so the sign is refused
            // explicitly.
            if (value.empty() || value[0] == '-' || *end != '\0') {
                std::fprintf(stderr, "kestova-backend: bad size %s\n", value.c_str());
                return false;
            }
            o.maxObjectBytes = static_cast<std::size_t>(n);
        } else {
            std::fprintf(stderr, "kestova-backend: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    // Both are needed before anything is started.
    if (o.dataDir.empty() || o.publishableKey.empty()) {
        std::fprintf(stderr, "kestova-backend: --data-dir and --publishable-key are required\n");
        return false;
    }
    return true;
}

// Written under a temporary name and renamed, so a waiting caller never reads half a number.
bool writePortFile(const std::string &path, int port)
{
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << port << '\n';
        if (!out.flush())
            return false;
    }
    // rename() replaces an existing file in one step, so the reader sees either no file or the
    // whole number.
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

} // namespace

// Exit code 2 means bad arguments or a refused --release row. Code 1 means a bind, port-file or
// run failure, or an exception. Code 0 means run() ended cleanly.
int main(int argc, char **argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }

    // SIGINT and SIGTERM are taken by one thread that stops the server; the
    // mask is set before any other thread exists so they all inherit it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // With SIGPIPE ignored, writing to a client that has disconnected returns an error instead of
    // ending the process.
    signal(SIGPIPE, SIG_IGN);

    try {
        ksvbackend::BackendServer server(ksvbackend::BackendConfig {
            options.dataDir, options.publishableKey, options.serviceKey, {}, options.maxObjectBytes });
        // Rows are seeded before bind(), so they exist before the port file or any connection can
        // appear.
        for (const auto &row : options.releases) {
            std::string error;
            if (!server.seedRow("app_releases", row, error)) {
                std::fprintf(stderr, "kestova-backend: --release refused: %s\n", error.c_str());
                return 2;
            }
        }
        // bind() returns the port actually used, which is the chosen free one when 0 was asked
        // for. A value of 0 or less means failure.
        const int port = server.bind(options.port);
        if (port <= 0) {
            std::fprintf(stderr, "kestova-backend: cannot listen on 127.0.0.1:%d\n", options.port);
            return 1;
        }
        if (!options.portFile.empty() && !writePortFile(options.portFile, port)) {
            std::fprintf(stderr, "kestova-backend: cannot write %s\n", options.portFile.c_str());
            return 1;
        }
        // This thread blocks in sigwait() until SIGINT or SIGTERM arrives and then calls stop(),
        // which lets run() return. It is detached because main() never joins it.
        std::thread([&server, stopSignals] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            server.stop();
        }).detach();

        std::printf("kestova-backend listening on http://127.0.0.1:%d\n", port);
        // Flushing makes the line visible at once even when stdout is a pipe, as when a test
        // helper reads it.
        std::fflush(stdout);
        // run() blocks and serves until stop() is called.
        return server.run() ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kestova-backend: %s\n", e.what());
        return 1;
    }
}
