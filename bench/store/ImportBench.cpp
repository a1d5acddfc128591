// Photo import throughput on camera-sized JPEGs.
//
//   bench_import [--count N] [--width W] [--height H] [--max D] [--threads T]
//
// Generates N photos (default 40 of 6000 x 4000: gradients, noise and shapes)
// in a temporary folder, then on the same files measures the floor (a plain
// reduced-size decode of each file through QImageReader, one after the other)
// and the real import (ImageImporter: display copy, thumbnail, items handed
// back in order), once on one thread and once with the default threads.
// The photos are generated in a child process so that the peak resident
// memory reported is that of decoding and importing alone.
#include "ImageDecode.h"
#include "ImageImporter.h"
#include "TextFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Options
{
    int count = 40;
    int width = 6000;
    int height = 4000;
    int maxDimension = 2560;
    int threads = 0;
};

QImage makePhoto(int index, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = 0x9E3779B9u * quint32(index + 1);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const int g = y * 200 / height + 20;
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int noise = int(state & 31) - 16;
            const int r = x * 220 / width + 10 + noise;
            const int b = ((x + y) / 16 + index * 37) % 200 + 20 + noise / 2;
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g + noise, 255), qBound(0, b, 255));
        }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int s = 0; s < 24; ++s) {
        state = state * 1664525u + 1013904223u;
        const int x = int(state % quint32(width));
        const int y = int((state >> 8) % quint32(height));
        const int w = width / 20 + int((state >> 4) % quint32(width / 5));
        const int h = height / 20 + int((state >> 12) % quint32(height / 5));
        p.setPen(QPen(QColor::fromHsv(int(state % 360), 200, 230), 12));
        p.setBrush(QColor::fromHsv(int((state >> 3) % 360), 160, 200, 150));
        if (s % 2)
            p.drawEllipse(QRect(x - w / 2, y - h / 2, w, h));
        else
            p.drawRect(QRect(x - w / 2, y - h / 2, w, h));
    }
    return image;
}

int generate(const QString &folder, int count, int width, int height)
{
    QList<int> indexes;
    for (int i = 0; i < count; ++i)
        indexes.append(i);
    QThreadPool::globalInstance()->setMaxThreadCount(4);
    QtConcurrent::blockingMap(indexes, [&](int i) {
        QImageWriter writer(folder + QStringLiteral("/IMG_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0')), "jpeg");
        writer.setQuality(92);
        if (!writer.write(makePhoto(i, width, height)))
            std::fprintf(stderr, "could not write photo %d: %s\n", i, qPrintable(writer.errorString()));
    });
    return 0;
}

QStringList photosIn(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, {QStringLiteral("*.JPG")}, QDir::Files);
    while (it.hasNext())
        out.append(it.next());
    out.sort();
    return out;
}

double floorSeconds(const QStringList &files, int maxDimension)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString &file : files) {
        QImageReader reader(file);
        reader.setScaledSize(fitWithin(reader.size(), maxDimension));
        if (reader.read().isNull())
            std::fprintf(stderr, "floor decode failed: %s\n", qPrintable(file));
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

struct ImportRun
{
    double seconds = 0;
    int items = 0;
};

ImportRun importOnce(const QString &folder, const QString &cache, int maxDimension, int threads)
{
    ImageImporter importer(threads);
    ImportRun run;
    QEventLoop loop;
    QObject::connect(&importer, &ImageImporter::imageImported, &loop, [&] { ++run.items; });
    QObject::connect(&importer, &ImageImporter::importFinished, &loop, [&] {
        if (!importer.isImporting())
            loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    if (importer.importImages({QUrl::fromLocalFile(folder)}, cache, maxDimension, {}) > 0)
        loop.exec();
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    QDir(cache).removeRecursively();
    return run;
}

void printRun(const char *label, const ImportRun &run, double floorPerPhoto)
{
    const double perPhoto = run.seconds / std::max(1, run.items);
    std::printf("%-28s %3d photos in %s s: %s photos/s, %s s/photo (%s x floor)\n", label, run.items,
                qPrintable(formatFixed(run.seconds, 2)), qPrintable(formatFixed(run.items / run.seconds, 2)),
                qPrintable(formatFixed(perPhoto, 3)), qPrintable(formatFixed(perPhoto / floorPerPhoto, 2)));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();

    if (args.size() == 6 && args.at(1) == QLatin1String("--generate"))
        return generate(args.at(2), args.at(3).toInt(), args.at(4).toInt(), args.at(5).toInt());

    Options o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString key = args.at(i);
        const int value = args.at(i + 1).toInt();
        if (key == QLatin1String("--count"))
            o.count = value;
        else if (key == QLatin1String("--width"))
            o.width = value;
        else if (key == QLatin1String("--height"))
            o.height = value;
        else if (key == QLatin1String("--max"))
            o.maxDimension = value;
        else if (key == QLatin1String("--threads"))
            o.threads = value;
        else {
            std::fprintf(stderr, "usage: bench_import [--count N] [--width W] [--height H] [--max D] [--threads T]\n");
            return 2;
        }
    }

    QTemporaryDir temp;
    const QString photos = temp.path() + QStringLiteral("/photos");
    const QString cache = temp.path() + QStringLiteral("/cache");
    QDir().mkpath(photos);
    std::printf("generating %d photos of %d x %d ...\n", o.count, o.width, o.height);
    std::fflush(stdout);
    QElapsedTimer generation;
    generation.start();
    if (QProcess::execute(app.applicationFilePath(),
                          {QStringLiteral("--generate"), photos, QString::number(o.count), QString::number(o.width),
                           QString::number(o.height)})
        != 0)
        return 1;
    const QStringList files = photosIn(photos);
    qint64 bytes = 0;
    for (const QString &f : files)
        bytes += QFileInfo(f).size();
    std::printf("generated %lld files, %s MB each on average, in %s s\n", qlonglong(files.size()),
                qPrintable(formatFixed(double(bytes) / std::max<qsizetype>(1, files.size()) / 1e6, 1)),
                qPrintable(formatFixed(generation.elapsed() / 1000.0, 1)));
    if (files.isEmpty())
        return 1;

    const int defaultThreads = o.threads > 0 ? o.threads : ImageImporter().maxThreadCount();
    std::printf("display copies of %d px, thumbnails of 480 px\n\n", o.maxDimension);

    const double floor = floorSeconds(files, o.maxDimension);
    const double floorPerPhoto = floor / double(files.size());
    std::printf("%-28s %3lld photos in %s s: %s photos/s, %s s/photo\n", "floor (reduced-size decode)",
                qlonglong(files.size()), qPrintable(formatFixed(floor, 2)),
                qPrintable(formatFixed(double(files.size()) / floor, 2)), qPrintable(formatFixed(floorPerPhoto, 3)));

    printRun("import, 1 thread", importOnce(photos, cache, o.maxDimension, 1), floorPerPhoto);
    const QByteArray label = QStringLiteral("import, %1 threads").arg(defaultThreads).toUtf8();
    printRun(label.constData(), importOnce(photos, cache, o.maxDimension, o.threads), floorPerPhoto);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak resident memory: %s MB\n", qPrintable(formatFixed(double(usage.ru_maxrss) / 1024.0, 1)));
    return 0;
}
