// Content store figures that matter during a client's viewing.
//
//   bench_store [--photos N] [--display-kb K]
//
// 1. Folio save of N photos (default 2,000; display copies of K KB, default
//    500, and 40 KB thumbnails of incompressible bytes): time, peak resident
//    memory and the longest stall of the main thread's event loop while the
//    save runs, beside "zip -0 -r" of the same files in the same run.
// 2. A decision (the persist steps: "globals.json" and "library.json") on
//    sessions of 2,000 and 10,000 photos, and the end of an import
//    (reshuffle, then the two saves) on 10,000.
// 3. An image cache miss on a 2560 x 1707 display copy, full size and at
//    1280, beside Qt's own reader.
#include "store/ContentStore.h"
#include "store/ImageCache.h"
#include "platform/Preferences.h"
#include "store/StoragePaths.h"
#include "model/TextFormat.h"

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

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QString ms(double seconds)
{
    return formatFixed(seconds * 1000.0, 1) + QStringLiteral(" ms");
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
        ImageItem item;
        item.id = QUuid::createUuid();
        const QString id = item.id.toString(QUuid::WithoutBraces).toUpper();
        item.filename = QStringLiteral("IMG_%1.JPG").arg(i + 1, 5, 10, QLatin1Char('0'));
        item.originalPath = QStringLiteral("/media/card/DCIM/") + item.filename;
        item.displayPath = cache + QLatin1Char('/') + id + QStringLiteral("_display.jpg");
        item.thumbnailPath = cache + QLatin1Char('/') + id + QStringLiteral("_thumb.jpg");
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

struct Session
{
    QTemporaryDir dir;
    StoragePaths paths{dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/Documents")};
    Preferences prefs{dir.path() + QStringLiteral("/prefs.ini")};
    ContentStore store{StoreEnvironment{paths, prefs, {}, [] { return std::vector<quint32>{1}; }, {}}};
};

void folioSave(int photos, qint64 displayBytes)
{
    Session s;
    QDir().mkpath(s.paths.cacheFolder());
    std::printf("Folio save: writing %d display copies of %lld KB and thumbnails ...\n", photos,
                qlonglong(displayBytes / 1024));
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
    zip.start(QStringLiteral("zip"), {QStringLiteral("-0"), QStringLiteral("-r"), QStringLiteral("-q"),
                                      s.dir.path() + QStringLiteral("/reference.zip"), QStringLiteral("cache")});
    zip.waitForFinished(-1);
    const double zipSeconds = double(zipTimer.nsecsElapsed()) / 1e9;

    std::printf("  saveFolio: %s in %s s, %s MB/s; longest main-thread stall %s; peak resident %s MB (%s MB "
                "before the save)\n",
                *result ? "written" : "FAILED", qPrintable(formatFixed(seconds, 2)),
                qPrintable(formatFixed(bytes / seconds / 1e6, 1)), qPrintable(ms(double(longestGap) / 1e9)),
                qPrintable(formatFixed(peakMegabytes(), 1)), qPrintable(formatFixed(memoryBefore, 1)));
    std::printf("  zip -0 -r: %s in %s s, %s MB/s; saveFolio at %s x its throughput\n",
                zip.exitCode() == 0 ? "written" : "FAILED", qPrintable(formatFixed(zipSeconds, 2)),
                qPrintable(formatFixed(bytes / zipSeconds / 1e6, 1)),
                qPrintable(formatFixed(zipSeconds / seconds, 2)));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void decisions(int photos)
{
    Session s;
    s.store.setItems(makeItems(photos, s.paths.cacheFolder(), false, 0));
    s.store.persist();
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const QUuid id = s.store.items()[std::size_t(i * 97) % s.store.items().size()].id;
        QElapsedTimer timer;
        timer.start();
        s.store.setDecision(i % 2 ? Decision::no : Decision::maybe, id);
        times.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    std::printf("  decision on %5d photos: median %s, slowest %s (library.json %lld KB)\n", photos,
                qPrintable(ms(median(times))), qPrintable(ms(*std::max_element(times.begin(), times.end()))),
                qlonglong(QFileInfo(s.paths.libraryFile()).size() / 1024));
    if (photos >= 10000) {
        QElapsedTimer timer;
        timer.start();
        s.store.reshuffle();
        s.store.persist();
        std::printf("  end of an import on %d photos (reshuffle and two saves): %s\n", photos,
                    qPrintable(ms(double(timer.nsecsElapsed()) / 1e9)));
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
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--photos"))
            photos = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--display-kb"))
            displayKB = args.at(i + 1).toLongLong();
    }
    cacheMiss();
    decisions(2000);
    decisions(10000);
    folioSave(photos, displayKB * 1024);
    return 0;
}
