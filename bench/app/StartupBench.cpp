// Start-up of the built program to its first window, with an empty data
// folder and with a session of many photos.
//
//   bench_startup [--photos N,N,...] [--runs R] [--app PATH[,PATH...]] [--keep]
//
// For each photo count (default 0 and 10,000) a data folder is made in a
// temporary folder: "library.json" with that many photos, each with a small
// real JPEG display copy and thumbnail in the cache folder. The program
// (default: the kestova built beside this benchmark) is launched R times
// (default 15, after one warm-up launch) with HOME and the XDG folders
// pointing there and the offscreen platform, and timed from the launch to
// its "kestova.startup" line saying that the first window is shown; it is
// then asked to quit (SIGTERM), and what its quit wrote is synced to the disk,
// before the next launch. Medians, minimum and
// maximum are printed, beside the program's own count from the start of
// main() and the main thread's processor time from the launch (which a busy
// machine hardly changes), and the difference of each to the empty start. Several
// programs (a build before and after a change) take turns launch by launch,
// so that a busy machine weighs on them alike. With --keep the home folders
// stay (their paths are printed), for a profiler's launch with the same data.
#include "BenchPhotos.h"

#include "model/JsonKit.h"
#include "store/FolioData.h"
#include "store/StoragePaths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

struct Launch
{
    double wallMs = 0; // from QProcess::start to the line
    double insideMs = 0; // the program's own count from main()
    double cpuMs = 0; // the main thread's processor time from the launch
};

// A home folder whose data folder holds a session of `photos` photos.
void prepare(const QString &home, int photos)
{
    const StoragePaths paths(home + QStringLiteral("/.local/share"), home + QStringLiteral("/Documents"));
    QDir().mkpath(paths.cacheFolder());
    if (photos == 0)
        return;
    const QByteArray jpeg = jpegBytes({ 160, 107 });
    FolioData session;
    session.items.reserve(std::size_t(photos));
    for (int i = 0; i < photos; ++i) {
        ImageItem item = benchPhoto(i, paths.cacheFolder());
        item.decision = i % 3 == 0 ? Decision::yes : (i % 3 == 1 ? Decision::no : Decision::maybe);
        item.isFavorite = i % 7 == 0;
        item.pixelWidth = 2560;
        item.pixelHeight = 1707;
        writeBytes(item.displayPath, jpeg);
        writeBytes(item.thumbnailPath, jpeg);
        session.shuffledOrder.push_back(item.id);
        session.items.push_back(std::move(item));
    }
    session.customerName = QStringLiteral("Bench");
    writeBytes(paths.libraryFile(), dumpJson(session.toJson()));
}

std::optional<Launch> launch(const QString &app, const QString &home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kestova.startup.debug=true"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setReadChannel(QProcess::StandardError);

    static const QRegularExpression shown(
        QStringLiteral("first window shown after (\\d+) ms(?: \\(main thread's processor time (\\d+) ms\\))?"));
    QElapsedTimer timer;
    timer.start();
    process.start(app, {});
    std::optional<Launch> result;
    QByteArray seen;
    while (!result && timer.elapsed() < 60'000) {
        if (!process.waitForReadyRead(60'000))
            break;
        seen += process.readAllStandardError();
        const auto match = shown.match(QString::fromUtf8(seen));
        if (match.hasMatch())
            result = Launch { double(timer.nsecsElapsed()) / 1e6, match.captured(1).toDouble(), match.captured(2).toDouble() };
    }
    process.terminate();
    if (!process.waitForFinished(20'000)) {
        process.kill();
        process.waitForFinished();
    }
    // What the quit wrote (a backup of the session) reaches the disk now, not
    // during the next launch.
    ::sync();
    if (!result)
        std::fprintf(stderr, "no first-window line; the program said:\n%s\n", seen.constData());
    return result;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList programs { QStringLiteral(KESTOVA_PROGRAM) };
    std::vector<int> counts { 0, 10'000 };
    int runs = 15;
    const QStringList args = app.arguments();
    const bool keep = args.contains(QLatin1String("--keep"));
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--photos")) {
            counts.clear();
            for (const QString &n : args[++i].split(QLatin1Char(',')))
                counts.push_back(n.toInt());
        } else if (args[i] == QLatin1String("--runs")) {
            runs = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--app")) {
            programs = args[++i].split(QLatin1Char(','));
        }
    }

    std::printf("Start-up to the first window, offscreen, %d runs after one warm-up", runs);
    if (programs.size() > 1)
        std::printf(", the programs' launches taking turns");
    std::printf("\n");
    for (int p = 0; p < int(programs.size()); ++p)
        std::printf("  program %d: %s\n", p + 1, qPrintable(programs[p]));
    std::printf("%8s %8s  %10s %10s %10s  %14s  %12s  %12s  %12s\n", "program", "photos", "median ms", "min ms", "max ms",
        "in main() ms", "over empty", "main CPU ms", "over empty");
    std::vector<std::optional<double>> empty(std::size_t(programs.size())), emptyCpu(empty.size());
    for (const int photos : counts) {
        QTemporaryDir dir;
        dir.setAutoRemove(!keep);
        const QString home = dir.path() + QStringLiteral("/home");
        prepare(home, photos);
        if (keep)
            std::printf("  %d photos: HOME=%s\n", photos, qPrintable(home));
        std::vector<std::vector<double>> wall(std::size_t(programs.size())), inside(wall.size()), cpu(wall.size());
        for (const QString &program : std::as_const(programs)) {
            if (!launch(program, home))
                return 1;
        }
        for (int r = 0; r < runs; ++r) {
            for (std::size_t p = 0; p < wall.size(); ++p) {
                const auto l = launch(programs[qsizetype(p)], home);
                if (!l)
                    return 1;
                wall[p].push_back(l->wallMs);
                inside[p].push_back(l->insideMs);
                cpu[p].push_back(l->cpuMs);
            }
        }
        for (std::size_t p = 0; p < wall.size(); ++p) {
            const double m = median(wall[p]);
            const double c = median(cpu[p]);
            if (photos == 0) {
                empty[p] = m;
                emptyCpu[p] = c;
            }
            const auto over = [](double value, std::optional<double> base) {
                return base ? QStringLiteral("%1 ms").arg(value - *base, 0, 'f', 1) : QStringLiteral("-");
            };
            std::printf("%8zu %8d  %10.1f %10.1f %10.1f  %14.1f  %12s  %12.1f  %12s\n", p + 1, photos, m,
                *std::min_element(wall[p].begin(), wall[p].end()), *std::max_element(wall[p].begin(), wall[p].end()),
                median(inside[p]), qPrintable(over(m, empty[p])), c, qPrintable(over(c, emptyCpu[p])));
        }
        std::fflush(stdout);
    }
    return 0;
}
