// Make copy throughput against cp.
//
//   bench_make_copy [--count N] [--megabytes M] [--rounds R] [--dir PATH]
//
// Writes N originals of M MB each (default 300 of 9 MB, camera-sized JPEG
// files; the bytes are pseudo-random, so nothing is sparse) into a temporary
// folder under PATH (default the system temporary folder), then copies them
// into an order folder with three subfolders: every image at the root and
// into "Yes", "No" or "Maybe" by its decision (a third each), 2 × N copies.
// Each round times the copy engine (makerunner::run) and cp doing the same
// copies (one cp per folder, the files as arguments), in turn first, each
// into a fresh folder on the same file system, with the file system synced
// before each timing. Prints both throughputs, in MB/s of copied bytes, and
// their ratio: until the copies return (mostly the page cache, which the
// other work on the machine disturbs) and until they are on disk (syncfs).
#include "make/MakeRunner.h"
#include "make/SubfolderKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Options
{
    int count = 300;
    int megabytes = 9;
    int rounds = 5;
    QString dir;
};

Options parse(const QStringList &arguments)
{
    Options options;
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        const QString &key = arguments[i];
        const QString &value = arguments[i + 1];
        if (key == QLatin1String("--count"))
            options.count = value.toInt();
        else if (key == QLatin1String("--megabytes"))
            options.megabytes = value.toInt();
        else if (key == QLatin1String("--rounds"))
            options.rounds = value.toInt();
        else if (key == QLatin1String("--dir"))
            options.dir = value;
    }
    return options;
}

// Seconds until the copies returned, and until they were on disk.
struct Timing
{
    double copy = 0;
    double durable = 0;
};

void syncFileSystem(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

bool runCp(const QStringList &files, const QString &folder)
{
    QDir().mkpath(folder);
    QStringList arguments = files;
    arguments.append(folder);
    QProcess cp;
    cp.start(QStringLiteral("cp"), arguments);
    return cp.waitForFinished(-1) && cp.exitStatus() == QProcess::NormalExit && cp.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Options options = parse(app.arguments());
    QTemporaryDir root(options.dir.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench_make_copy-XXXXXX")
                                             : options.dir + QStringLiteral("/bench_make_copy-XXXXXX"));
    if (!root.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const QString source = root.filePath(QStringLiteral("originals"));
    QDir().mkpath(source);

    // The originals: one random block, each file marked with its index.
    const qint64 size = qint64(options.megabytes) * 1024 * 1024;
    QByteArray block(int(size), Qt::Uninitialized);
    quint64 state = 0x9E3779B97F4A7C15ull;
    for (qsizetype i = 0; i + 8 <= block.size(); i += 8) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        std::memcpy(block.data() + i, &state, 8);
    }
    std::vector<ImageItem> items;
    QStringList all;
    QStringList byDecision[3];
    const Decision decisions[] = { Decision::yes, Decision::no, Decision::maybe };
    for (int i = 0; i < options.count; ++i) {
        const QString name = QStringLiteral("IMG_%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0'));
        std::memcpy(block.data(), &i, sizeof i);
        QFile file(source + u'/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(block) != block.size()) {
            std::fprintf(stderr, "cannot write the originals\n");
            return 1;
        }
        ImageItem item;
        item.filename = name;
        item.decision = decisions[i % 3];
        items.push_back(item);
        all.append(file.fileName());
        byDecision[i % 3].append(file.fileName());
    }
    QSet<QUuid> ordered;
    for (const ImageItem &item : items)
        ordered.insert(item.id);
    makerunner::Options copyOptions;
    copyOptions.copyOrdered = true;
    copyOptions.subfolders = { subfolderkeys::yes, subfolderkeys::no, subfolderkeys::maybe };
    const double copiedMB = 2.0 * options.count * options.megabytes;
    std::printf("%d originals of %d MB, %d copies (%.0f MB) per run, %d rounds\n", options.count, options.megabytes,
        2 * options.count, copiedMB, options.rounds);

    std::vector<double> engineRates;
    std::vector<double> cpRates;
    const QString engineFolder = root.filePath(QStringLiteral("engine"));
    const QString cpFolder = root.filePath(QStringLiteral("cp"));
    const auto timeEngine = [&]() -> Timing {
        syncFileSystem(root.path());
        QElapsedTimer timer;
        timer.start();
        const auto result = makerunner::run(items, ordered, {}, source, engineFolder, copyOptions);
        Timing timing { timer.nsecsElapsed() / 1e9, 0 };
        syncFileSystem(root.path());
        timing.durable = timer.nsecsElapsed() / 1e9;
        return result && result->copied == 2 * options.count ? timing : Timing {};
    };
    const auto timeCp = [&]() -> Timing {
        syncFileSystem(root.path());
        QElapsedTimer timer;
        timer.start();
        const QString folders[] = { QStringLiteral("/Yes"), QStringLiteral("/No"), QStringLiteral("/Maybe") };
        bool ok = runCp(all, cpFolder);
        for (int d = 0; d < 3; ++d)
            ok = ok && runCp(byDecision[d], cpFolder + folders[d]);
        Timing timing { timer.nsecsElapsed() / 1e9, 0 };
        syncFileSystem(root.path());
        timing.durable = timer.nsecsElapsed() / 1e9;
        return ok ? timing : Timing {};
    };
    std::vector<double> engineDurable;
    std::vector<double> cpDurable;
    for (int round = 0; round < options.rounds; ++round) {
        // Turn about, so neither always runs behind the other's writeback.
        Timing engine;
        Timing cp;
        if (round % 2 == 0) {
            engine = timeEngine();
            cp = timeCp();
        } else {
            cp = timeCp();
            engine = timeEngine();
        }
        if (engine.copy <= 0 || cp.copy <= 0) {
            std::fprintf(stderr, engine.copy <= 0 ? "the copy engine failed\n" : "cp failed\n");
            return 1;
        }
        engineRates.push_back(copiedMB / engine.copy);
        cpRates.push_back(copiedMB / cp.copy);
        engineDurable.push_back(copiedMB / engine.durable);
        cpDurable.push_back(copiedMB / cp.durable);
        std::printf("round %d: copy engine %.2f s (%.0f MB/s), cp %.2f s (%.0f MB/s); with sync engine %.2f s (%.0f MB/s), "
                    "cp %.2f s (%.0f MB/s)\n",
            round + 1, engine.copy, engineRates.back(), cp.copy, cpRates.back(), engine.durable, engineDurable.back(), cp.durable,
            cpDurable.back());
        std::fflush(stdout);
        QDir(engineFolder).removeRecursively();
        QDir(cpFolder).removeRecursively();
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("median copy: engine %.0f MB/s, cp %.0f MB/s, engine/cp %.2f\n", median(engineRates), median(cpRates),
        median(engineRates) / median(cpRates));
    std::printf("median with sync: engine %.0f MB/s, cp %.0f MB/s, engine/cp %.2f\n", median(engineDurable), median(cpDurable),
        median(engineDurable) / median(cpDurable));
    return 0;
}
