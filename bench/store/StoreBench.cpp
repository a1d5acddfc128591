// Content store figures that matter during a client's viewing.
//
//   bench_store [--photos N] [--display-kb K] [--reps R] [--dir FOLDER]
//               [--only cache,blocks,folio]
//
// 1. Folio save of N photos (default 2,000; display copies of K KB, default
//    500, and 40 KB thumbnails of incompressible bytes): time, peak resident
//    memory and the longest stall of the main thread's event loop while the
//    save runs, beside "zip -0 -r" of the same files in the same run.
// 2. How long the main thread is blocked (median and max of R, default 15)
//    by a decision, a tag, a favourite, a cart quantity change, adding a cart
//    line, one typed character of the customer name, a reshuffle of the show
//    order, a Folio save's start and the end of a 40-photo import, then the
//    first decision and a 40-photo import in a session just loaded, on
//    sessions of 2,000 and 10,000 photos kept in FOLDER (default the
//    temporary folder; use one on a real disk, not tmpfs, so that the saves
//    wait for it as they do for a user), beside the timer's own gaps with no
//    action (the floor the machine's other work sets).
// 3. An image cache miss on a 2560 x 1707 display copy, full size and at
//    1280, beside Qt's own reader.
#include "BenchPhotos.h"

#include "model/TextFormat.h"
#include "platform/Preferences.h"
#include "store/ContentStore.h"
#include "store/ImageCache.h"
#include "store/StoragePaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/vfs.h>

namespace {

bool onTmpfs(const QString &folder)
{
    struct statfs info
    {
    };
    return ::statfs(QFile::encodeName(folder).constData(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QString ms(double seconds)
{
    return textformat::formatFixed(seconds * 1000.0, 1) + QStringLiteral(" ms");
}

void writeNoise(const QString &path, qint64 bytes, QRandomGenerator &random)
{
    static std::vector<quint32> block(64 * 1024 / 4);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    for (qint64 left = bytes; left > 0;) {
        random.fillRange(block.data(), qsizetype(block.size()));
        const qint64 n = std::min<qint64>(left, qint64(block.size() * 4));
        f.write(reinterpret_cast<const char *>(block.data()), n);
        left -= n;
    }
}

std::vector<ImageItem> makeItems(int count, const QString &cache, bool withFiles, qint64 displayBytes)
{
    QRandomGenerator random(42);
    std::vector<ImageItem> items;
    items.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        ImageItem item = benchPhoto(i, cache);
        item.pixelWidth = 2560;
        item.pixelHeight = 1707;
        if (withFiles) {
            writeNoise(item.displayPath, displayBytes, random);
            writeNoise(item.thumbnailPath, 40 * 1024, random);
        }
        items.push_back(item);
    }
    return items;
}

// `folders` folders of `photos` JPEG photos each, of one small picture
// under different names: an import takes a file the session does not hold.
QStringList importFolders(const QString &parent, int folders, int photos)
{
    QImage picture(1200, 800, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor(40, 90, 140));
    painter.fillRect(QRect(200, 150, 600, 400), QColor(220, 180, 60));
    painter.end();
    QStringList out;
    for (int f = 0; f < folders; ++f) {
        const QString folder = parent + QStringLiteral("/import-%1").arg(f + 1);
        QDir().mkpath(folder);
        for (int i = 0; i < photos; ++i)
            picture.save(folder + QStringLiteral("/P%1_%2.jpg").arg(f + 1).arg(i + 1, 3, 10, QLatin1Char('0')), "JPEG", 80);
        out.append(folder);
    }
    return out;
}

struct Session
{
    QTemporaryDir dir;
    StoragePaths paths { dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/Documents") };
    Preferences prefs { dir.path() + QStringLiteral("/prefs.ini") };
    ContentStore store { StoreEnvironment { paths, prefs, {}, [] { return std::vector<quint32> { 1 }; }, {} } };
};

void folioSave(int photos, qint64 displayBytes)
{
    Session s;
    QDir().mkpath(s.paths.cacheFolder());
    std::printf("Folio save: writing %d display copies of %lld KB and thumbnails ...\n", photos, qlonglong(displayBytes / 1024));
    std::fflush(stdout);
    s.store.setItems(makeItems(photos, s.paths.cacheFolder(), true, displayBytes));
    const double bytes = double(photos) * double(displayBytes + 40 * 1024);
    const double memoryBefore = peakMegabytes();

    // The main thread's event loop ticks every millisecond; the longest gap
    // between two ticks is the longest stall a viewer would feel.
    QEventLoop loop;
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    std::optional<bool> result;
    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    ticker.start();
    s.store.saveFolio(QUrl::fromLocalFile(s.dir.path() + QStringLiteral("/Client.qfo")), [&](bool ok) {
        result = ok;
        loop.quit();
    });
    // The call itself (taking the snapshot) counts as a stall too.
    longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
    sinceTick.restart();
    loop.exec();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    ticker.stop();

    QElapsedTimer zipTimer;
    zipTimer.start();
    QProcess zip;
    zip.setWorkingDirectory(QFileInfo(s.paths.cacheFolder()).absolutePath());
    zip.start(QStringLiteral("zip"),
        { QStringLiteral("-0"), QStringLiteral("-r"), QStringLiteral("-q"), s.dir.path() + QStringLiteral("/reference.zip"),
            QStringLiteral("cache") });
    zip.waitForFinished(-1);
    const double zipSeconds = double(zipTimer.nsecsElapsed()) / 1e9;

    std::printf("  saveFolio: %s in %s s, %s MB/s; longest main-thread stall %s; peak resident %s MB (%s MB "
                "before the save)\n",
        *result ? "written" : "FAILED", qPrintable(textformat::formatFixed(seconds, 2)),
        qPrintable(textformat::formatFixed(bytes / seconds / 1e6, 1)), qPrintable(ms(double(longestGap) / 1e9)),
        qPrintable(textformat::formatFixed(peakMegabytes(), 1)), qPrintable(textformat::formatFixed(memoryBefore, 1)));
    std::printf("  zip -0 -r: %s in %s s, %s MB/s; saveFolio at %s x its throughput\n",
        zip.exitCode() == 0 ? "written" : "FAILED", qPrintable(textformat::formatFixed(zipSeconds, 2)),
        qPrintable(textformat::formatFixed(bytes / zipSeconds / 1e6, 1)),
        qPrintable(textformat::formatFixed(zipSeconds / seconds, 2)));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The longest time the main thread's event loop is kept from running while
// one action and what it sets off (the save at the next pass, the hand-over
// to the writer, the completion coming back) run: a 1 ms timer ticks
// throughout, and the longest gap between two ticks, the action's own call
// included, is the block a viewer would feel. The action calls `settled` once
// all it set off has finished; the loop runs until then and at least 100 ms.
double blockedSeconds(const std::function<void(std::function<void()> settled)> &action)
{
    QEventLoop loop;
    QElapsedTimer sinceTick;
    QElapsedTimer sinceAction;
    qint64 longestGap = 0;
    int ticks = 0;
    bool settled = false;
    QTimer ticker;
    ticker.setInterval(1);
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        ++ticks;
        if (ticks > 3)
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
        sinceTick.restart();
        if (ticks == 3) {
            sinceAction.start();
            action([&settled] { settled = true; });
        } else if (ticks > 3 && settled && sinceAction.elapsed() >= 100) {
            loop.quit();
        }
    });
    sinceTick.start();
    ticker.start();
    loop.exec();
    return double(longestGap) / 1e9;
}

struct Figures
{
    double median = 0;
    double slowest = 0;
};

Figures figuresOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], times.back() };
}

void printFigures(const char *name, std::vector<double> times)
{
    const Figures f = figuresOf(std::move(times));
    std::printf("    %-40s median %8s, max %8s\n", name, qPrintable(ms(f.median)), qPrintable(ms(f.slowest)));
    std::fflush(stdout);
}

// Imports a folder into the store and calls `settled` once the session is
// saved with its photos.
void importThenSaved(ContentStore &store, const QString &folder, std::function<void()> settled)
{
    auto finished = std::make_shared<QMetaObject::Connection>();
    *finished = QObject::connect(&store, &ContentStore::isImportingChanged, &store, [&store, finished, settled] {
        if (store.isImporting())
            return;
        QObject::disconnect(*finished);
        store.whenSaved(settled);
    });
    store.importImages({ QUrl::fromLocalFile(folder) });
}

// The actions of a viewing, each repeated `reps` times on a session of
// `photos` photos kept in `folder` (a real disk: on tmpfs nothing waits for
// the disk).
void mainThreadBlocks(int photos, int reps, const QString &folder)
{
    QTemporaryDir dir(folder + QStringLiteral("/bench_store-XXXXXX"));
    StoragePaths paths { dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/Documents") };
    Preferences prefs { dir.path() + QStringLiteral("/prefs.ini") };
    ContentStore store { StoreEnvironment { paths, prefs, {}, [] { return std::vector<quint32> { 1 }; }, {} } };
    // Small display copies and thumbnails: the Folio save's start does not
    // depend on their size, and the archives written between its repeats
    // stay quick.
    QDir().mkpath(paths.cacheFolder());
    store.setItems(makeItems(photos, paths.cacheFolder(), true, 1024));
    CartItem print;
    print.title = QStringLiteral("Print 8x10");
    print.price = 25;
    store.addCartLine(print);
    const QUuid line = store.cart().front().id;
    const QUuid tag = QUuid::createUuid();
    // Every store action has settled once the saves it handed over are written.
    auto saved = [&store](const std::function<void()> &change) {
        return [&store, change](std::function<void()> settled) {
            change();
            store.whenSaved(std::move(settled));
        };
    };
    blockedSeconds(saved([] {})); // the setup's own saves

    auto photo = [&store](int i) { return store.items()[std::size_t(i * 97) % store.items().size()].id; };
    int round = 0;
    const QUrl folio = QUrl::fromLocalFile(dir.path() + QStringLiteral("/Client.qfo"));
    const QStringList imports = importFolders(dir.path(), reps, 40);
    const std::vector<std::pair<const char *, std::function<void(std::function<void()>)>>> actions {
        // The floor: what the timer and the machine's other work give alone.
        { "nothing (the timer's own gaps)", saved([] {}) },
        { "a decision", saved([&] { store.setDecision(round % 2 ? Decision::no : Decision::maybe, photo(round)); }) },
        { "a tag", saved([&] { store.toggleTag(tag, photo(round)); }) },
        { "a favourite", saved([&] { store.toggleFavorite(photo(round)); }) },
        { "a cart quantity change", saved([&] { store.setCartQuantity(line, 2 + round % 5); }) },
        { "adding a cart line", saved([&] { store.addCartLine(print); }) },
        { "a typed character of the customer name",
            saved([&] { store.setCustomerName(store.customerName() + QChar(u'a' + round % 26)); }) },
        { "a reshuffle of the show order", saved([&] { store.reshuffle(); }) },
        // The start alone: the archive is written on the Folio thread, and
        // waited for after the measurement.
        { "a Folio save's start",
            [&](std::function<void()> settled) {
                store.saveFolio(folio);
                settled();
            } },
        // Last: each adds 40 photos to the session. From the call until the
        // session is saved with them, the end (the new show order and the
        // save) included.
        { "the end of a 40-photo import",
            [&](std::function<void()> settled) { importThenSaved(store, imports.at(round), std::move(settled)); } },
    };
    std::printf("  %d photos (library.json %lld KB):\n", photos, qlonglong(QFileInfo(paths.libraryFile()).size() / 1024));
    for (const auto &[name, action] : actions) {
        std::vector<double> times;
        for (round = 0; round < reps; ++round) {
            times.push_back(blockedSeconds(action));
            store.waitForFolioWrites();
        }
        printFigures(name, times);
    }

    // A session just loaded, as at start-up or from a Folio: its first save
    // meets every photo for the first time. Each repeat loads the session
    // anew, unmeasured, beside the store above, which is idle by then.
    store.waitForSaves();
    const QStringList laterImports = importFolders(dir.path() + QStringLiteral("/after-load"), reps, 40);
    const std::vector<std::pair<const char *, std::function<void(ContentStore &, std::function<void()>)>>> afterLoad {
        { "the first decision after a load",
            [&](ContentStore &loaded, std::function<void()> settled) {
                const std::vector<ImageItem> &items = loaded.items();
                loaded.setDecision(round % 2 ? Decision::no : Decision::maybe, items[std::size_t(round * 97) % items.size()].id);
                loaded.whenSaved(std::move(settled));
            } },
        { "a 40-photo import after a load",
            [&](ContentStore &loaded, std::function<void()> settled) {
                importThenSaved(loaded, laterImports.at(round), std::move(settled));
            } },
    };
    for (const auto &[name, action] : afterLoad) {
        std::vector<double> times;
        for (round = 0; round < reps; ++round) {
            ContentStore loaded { StoreEnvironment { paths, prefs, {}, [] { return std::vector<quint32> { 1 }; }, {} } };
            times.push_back(blockedSeconds([&](std::function<void()> settled) { action(loaded, std::move(settled)); }));
        }
        printFigures(name, times);
    }
}

void cacheMiss()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/display.jpg");
    QImage picture(2560, 1707, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, 2560, 1707);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    p.fillRect(picture.rect(), gradient);
    for (int i = 0; i < 200; ++i)
        p.fillRect(QRect((i * 131) % 2500, (i * 71) % 1650, 60, 40), QColor::fromHsv((i * 37) % 360, 200, 220));
    p.end();
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    writer.write(picture);

    auto timeIt = [](const std::function<void()> &work) {
        std::vector<double> times;
        for (int i = 0; i < 11; ++i) {
            QElapsedTimer timer;
            timer.start();
            work();
            times.push_back(double(timer.nsecsElapsed()) / 1e9);
        }
        return median(times);
    };
    const double full = timeIt([&] { ImageCache().image(path); });
    const double half = timeIt([&] { ImageCache().image(path, 1280); });
    const double qt = timeIt([&] {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        reader.read();
    });
    std::printf("  cache miss on a 2560 x 1707 display copy: full size %s, at 1280 %s (Qt's reader, full size: %s)\n",
        qPrintable(ms(full)), qPrintable(ms(half)), qPrintable(ms(qt)));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int photos = 2000;
    qint64 displayKB = 500;
    int reps = 15;
    QString folder = QDir::tempPath();
    QStringList parts = { QStringLiteral("cache"), QStringLiteral("blocks"), QStringLiteral("folio") };
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--photos"))
            photos = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--display-kb"))
            displayKB = args.at(i + 1).toLongLong();
        else if (args.at(i) == QLatin1String("--reps"))
            reps = std::max(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--dir"))
            folder = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--only"))
            parts = args.at(i + 1).split(QLatin1Char(','));
    }
    if (parts.contains(QLatin1String("cache")))
        cacheMiss();
    if (parts.contains(QLatin1String("blocks"))) {
        std::printf("Main thread blocked by one action (the longest gap of a 1 ms timer; %d repeats) in %s%s:\n", reps,
            qPrintable(folder), onTmpfs(folder) ? " (tmpfs: no disk waits)" : "");
        mainThreadBlocks(2000, reps, folder);
        mainThreadBlocks(10000, reps, folder);
    }
    if (parts.contains(QLatin1String("folio")))
        folioSave(photos, displayKB * 1024);
    return 0;
}
