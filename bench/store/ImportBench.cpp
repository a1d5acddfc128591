// Photo import throughput on camera-sized JPEGs.
//
//   bench_import [--count N] [--width W] [--height H] [--max D] [--threads T]
//
// Generates N photos (default 40 of 6000 x 4000: gradients, noise and shapes)
// in a temporary folder, then on the same files measures the floor (a plain
// reduced-size decode of each file through QImageReader, one after the other)
// and the real import (ImageImporter: display copy, thumbnail, items handed
// back in order) beside a plain reference pipeline doing the same work with
// Qt's reader, scaler and writer, at 1, 2, 4 and 8 threads, the process
// pinned to as many cores each time.
// The photos are generated in a child process so that the peak resident
// memory reported is that of decoding and importing alone.
#include "model/TextFormat.h"
#include "store/ImageDecode.h"
#include "store/ImageImporter.h"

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

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>
#include <sched.h>
#include <sys/resource.h>

namespace {

// Command-line defaults. A `threads` value of 0 makes main measure one row each for 1, 2, 4 and 8
// threads; any positive value measures only that count.
struct Options
{
    int count = 40;
    int width = 6000;
    int height = 4000;
    // Longest side of the display copies. It is passed to fitWithin, the reference pipeline and
    // ImageImporter alike, so all three aim at the same size.
    int maxDimension = 2560;
    int threads = 0;
};

// Builds the same pixels for the same index on every run, because its only randomness comes from
// `state`, seeded from the index. Red climbs along x, green along y and blue in diagonal bands
// shifted per photo, all with per-pixel noise, and 24 translucent shapes are painted on top.
QImage makePhoto(int index, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Seeding from index + 1 keeps the state non-zero for index 0; a zero state would stay zero
    // under the shift-and-xor steps below and give no noise.
    quint32 state = 0x9E3779B9u * quint32(index + 1);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const int g = y * 200 / height + 20;
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // `state & 31` is 0..31, so the noise spans -16..15.
            const int noise = int(state & 31) - 16;
            const int r = x * 220 / width + 10 + noise;
            // Bands 16 pixels wide along the diagonal. For example, photo 1 at x = y = 0 gives (0
            // + 37) % 200 + 20 = 57, plus half the noise.
            const int b = ((x + y) / 16 + index * 37) % 200 + 20 + noise / 2;
            // qBound is needed because the noise can leave 0..255. For example, red at x = 0 is 10
            // + noise, which can reach -6.
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g + noise, 255), qBound(0, b, 255));
        }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int s = 0; s < 24; ++s) {
        // The shape state continues from wherever the pixel noise left it. Position, size and
        // colours then read different bit ranges of the one value.
        state = state * 1664525u + 1013904223u;
        const int x = int(state % quint32(width));
        const int y = int((state >> 8) % quint32(height));
        // Width ranges from width/20 to width/20 + width/5 - 1, so 300..1499 px for a 6000-px
        // photo. Shapes are centred on (x, y) and may run past the edge, where the painter clips
        // them.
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

// Child-process entry (`--generate`). It writes IMG_0001.JPG onwards, numbering from i + 1 padded
// to four digits, at quality 92.
int generate(const QString &folder, int count, int width, int height)
{
    QList<int> indexes;
    for (int i = 0; i < count; ++i)
        indexes.append(i);
    // Caps the shared pool used by blockingMap at four workers. This limits how many full-size
    // images, 96 MB each at 6000 × 4000 RGB32, exist at once.
    QThreadPool::globalInstance()->setMaxThreadCount(4);
    QtConcurrent::blockingMap(indexes, [&](int i) {
        QImageWriter writer(folder + QStringLiteral("/IMG_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0')), "jpeg");
        writer.setQuality(92);
        // A failed write is only reported. The parent learns the outcome by counting the files it
        // finds afterwards.
        if (!writer.write(makePhoto(i, width, height)))
            std::fprintf(stderr, "could not write photo %d: %s\n", i, qPrintable(writer.errorString()));
    });
    return 0;
}

// Collects only upper-case .JPG files directly in the folder, the names generate writes.
QStringList photosIn(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, { QStringLiteral("*.JPG") }, QDir::Files);
    while (it.hasNext())
        out.append(it.next());
    // Sorted so that every pass sees the files in the same order, whatever order the directory
    // iterator returns.
    out.sort();
    return out;
}

// Restricts the process (and the threads it starts later) to the first n CPUs
// it may use.
void pinToCores(int n)
{
    // The CPUs allowed at the first call, before any pinning.
    static const cpu_set_t allowed = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        return set;
    }();
    // Takes the lowest-numbered allowed CPUs. With allowed {0, 2, 3, 5} and n = 2 it chooses {0,
    // 2}; if n exceeds the allowed count, every allowed CPU is chosen.
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < n; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    }
    // Process id 0 is the calling thread. Threads created afterwards inherit its mask, so this
    // must run before any pool starts a worker.
    sched_setaffinity(0, sizeof chosen, &chosen);
}

// Wall-clock seconds of one pass. The per-photo figures divide by the photos that succeeded.
struct Run
{
    double seconds = 0;
    int photos = 0;
    double faultsPerPhoto = 0;
    double cpuPerPhoto = 0;
};

// Minor faults of the whole process so far. Callers take the difference across a pass, which
// counts pages it freshly touched.
long minorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Processor time of the whole process (user and system), seconds: the work
// done, whatever else runs on the machine.
double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Adds user and system time, whole seconds and microseconds separately.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs `work` on every file with `threads` workers of a private pool.
Run parallel(const QStringList &files, int threads, const std::function<bool(const QString &, int)> &work)
{
    // A private pool lets each pass choose its thread count, and waitForDone waits for this pass's
    // tasks only.
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    // Atomic because the workers increment it concurrently.
    std::atomic<int> done { 0 };
    const long faults = minorFaults();
    const double cpu = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < files.size(); ++i) {
        const QString file = files.at(i);
        // Each task gets its own copy of the path. `work` and `done` are taken by reference and
        // stay alive because waitForDone returns only after every task has ended.
        pool.start([&work, &done, file, i] {
            if (work(file, i))
                ++done;
        });
    }
    pool.waitForDone();
    Run run;
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.photos = done.load();
    // max(1, …) avoids dividing by zero when no photo succeeded.
    run.faultsPerPhoto = double(minorFaults() - faults) / std::max(1, run.photos);
    run.cpuPerPhoto = (cpuSeconds() - cpu) / std::max(1, run.photos);
    return run;
}

// One libjpeg decode at the smallest DCT scale M/8 that covers the target,
// rows into a single reused line: nothing but the decode itself.
bool bareDecodeFile(const QString &file, int maxDimension)
{
    std::FILE *f = std::fopen(QFile::encodeName(file).constData(), "rb");
    if (!f)
        return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    const QSize full(int(cinfo.image_width), int(cinfo.image_height));
    const QSize target = imagedecode::fitWithin(full, maxDimension);
    cinfo.scale_denom = 8;
    cinfo.scale_num = 8;
    // Picks the smallest m in 1..7 whose m/8 scale still covers the target in both sides;
    // otherwise it stays at 8/8. For 6000 × 4000 and a 2560 × 1707 target, m = 3 gives 2250 <
    // 2560, so m = 4 is chosen and decodes to 3000 × 2000.
    for (unsigned int m = 1; m < 8; ++m) {
        // The products are 64-bit so large dimensions times 8 cannot overflow int.
        if (full.width() * qint64(m) >= target.width() * qint64(8) && full.height() * qint64(m) >= target.height() * qint64(8)) {
            cinfo.scale_num = m;
            break;
        }
    }
    // Four bytes per pixel, which is why the line buffer is output_width × 4.
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    std::vector<uchar> line(std::size_t(cinfo.output_width) * 4);
    // Every row overwrites the same buffer and the pixels are discarded, so only decoding is
    // timed.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = line.data();
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return true;
}

// The bare floor: a reduced-size decode of each file.
Run bareDecode(const QStringList &files, int threads, int maxDimension)
{
    return parallel(files, threads, [maxDimension](const QString &file, int) { return bareDecodeFile(file, maxDimension); });
}

// A plain pipeline doing the same work as the import: reduced-size decode,
// resize, the display copy and the thumbnail written as JPEGs.
Run reference(const QStringList &files, int threads, int maxDimension, const QString &out)
{
    // The index `i` makes the output names unique across parallel tasks.
    return parallel(files, threads, [maxDimension, out](const QString &file, int i) {
        QImageReader reader(file);
        // Setting the scaled size before read lets the reader decode at reduced size;
        // reader.size() comes from the file header.
        reader.setScaledSize(imagedecode::fitWithin(reader.size(), maxDimension));
        const QImage display = reader.read();
        if (display.isNull())
            return false;
        const QImage thumb
            = display.scaled(imagedecode::fitWithin(display.size(), 480), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImageWriter d(out + QStringLiteral("/%1_display.jpg").arg(i), "jpeg");
        d.setQuality(90);
        QImageWriter t(out + QStringLiteral("/%1_thumb.jpg").arg(i), "jpeg");
        // Display copies are written at quality 90 and thumbnails at 80.
        t.setQuality(80);
        return d.write(display) && t.write(thumb);
    });
}

// Counts imageImported signals and leaves the loop on an importFinished that arrives while the
// importer no longer reports work in progress. If importImages returns 0, the loop is never
// entered and the run reports zero photos.
Run importOnce(const QString &folder, const QString &cache, int maxDimension, int threads)
{
    ImageImporter importer(threads);
    Run run;
    QEventLoop loop;
    // Using the loop as context disconnects these lambdas when it goes out of scope.
    QObject::connect(&importer, &ImageImporter::imageImported, &loop, [&] { ++run.photos; });
    QObject::connect(&importer, &ImageImporter::importFinished, &loop, [&] {
        if (!importer.isImporting())
            loop.quit();
    });
    const long faults = minorFaults();
    const double cpu = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    if (importer.importImages({ QUrl::fromLocalFile(folder) }, cache, maxDimension, {}) > 0)
        loop.exec();
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.faultsPerPhoto = double(minorFaults() - faults) / std::max(1, run.photos);
    run.cpuPerPhoto = (cpuSeconds() - cpu) / std::max(1, run.photos);
    // Removes this pass's display copies and thumbnails so they do not pile up in the temporary
    // folder.
    QDir(cache).removeRecursively();
    return run;
}

void printRun(const char *label, const Run &run, const Run &bare, const Run &ref)
{
    // Every ratio compares per-photo time, so the bare row prints 1.00 against itself. For
    // example, an import at 0.5 s/photo against bare at 0.2 prints 2.50 x bare.
    const double perPhoto = run.seconds / std::max(1, run.photos);
    const double barePerPhoto = bare.seconds / std::max(1, bare.photos);
    const double refPerPhoto = ref.seconds / std::max(1, ref.photos);
    // The 1e-9 floor keeps the rate finite when a pass takes no measurable time.
    std::printf("  %-10s %3d photos in %6s s  %6s photos/s  %s x bare  %s x reference  %6s page faults/photo"
                "  cpu %s ms/photo (%s x bare, %s x reference)\n",
        label, run.photos, qPrintable(textformat::formatFixed(run.seconds, 2)),
        qPrintable(textformat::formatFixed(run.photos / std::max(1e-9, run.seconds), 2)),
        qPrintable(textformat::formatFixed(perPhoto / barePerPhoto, 2)),
        qPrintable(textformat::formatFixed(perPhoto / refPerPhoto, 2)),
        qPrintable(textformat::formatFixed(run.faultsPerPhoto, 0)),
        qPrintable(textformat::formatFixed(run.cpuPerPhoto * 1000, 1)),
        qPrintable(textformat::formatFixed(run.cpuPerPhoto / bare.cpuPerPhoto, 2)),
        qPrintable(textformat::formatFixed(run.cpuPerPhoto / ref.cpuPerPhoto, 2)));
}

// Child-process entry (`--measure`). Pinning and capping come before any pool starts, then the
// bare, reference and import passes run on the same files. ru_maxrss is in kilobytes on Linux, and
// since it is the peak since the process began, it covers all three passes.
int measure(int n, const QString &photos, const QString &work, int maxDimension)
{
    pinToCores(n);
    // The shared pool is capped to n as well, so work run there cannot use more workers than cores
    // pinned.
    QThreadPool::globalInstance()->setMaxThreadCount(n);
    const QStringList files = photosIn(photos);
    const QString cache = work + QStringLiteral("/cache-%1").arg(n);
    const QString referenceOut = work + QStringLiteral("/reference-%1").arg(n);
    QDir().mkpath(referenceOut);
    std::printf("%d thread%s on %d core%s:\n", n, n == 1 ? "" : "s", n, n == 1 ? "" : "s");
    const Run bare = bareDecode(files, n, maxDimension);
    const Run ref = reference(files, n, maxDimension, referenceOut);
    const Run imp = importOnce(photos, cache, maxDimension, n);
    QDir(referenceOut).removeRecursively();
    printRun("bare", bare, bare, ref);
    printRun("reference", ref, bare, ref);
    printRun("import", imp, bare, ref);
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("  peak resident memory of this process: %s MB\n",
        qPrintable(textformat::formatFixed(double(usage.ru_maxrss) / 1024.0, 1)));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Defaults to offscreen so the program runs without a display. It is set before
    // QGuiApplication, and the child processes inherit it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();

    // The child modes take exactly five arguments after the program name.
    if (args.size() == 6 && args.at(1) == QLatin1String("--generate"))
        return generate(args.at(2), args.at(3).toInt(), args.at(4).toInt(), args.at(5).toInt());
    if (args.size() == 6 && args.at(1) == QLatin1String("--measure"))
        return measure(args.at(2).toInt(), args.at(3), args.at(4), args.at(5).toInt());

    Options o;
    // Arguments come in key-value pairs. An unknown key prints the usage and exits with 2, a
    // trailing lone argument is ignored, and a non-numeric value becomes 0.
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
    QDir().mkpath(photos);
    std::printf("generating %d photos of %d x %d ...\n", o.count, o.width, o.height);
    std::fflush(stdout);
    QElapsedTimer generation;
    generation.start();
    // execute blocks until the child ends. Any non-zero result, including a crash or a failure to
    // start, stops the bench.
    if (QProcess::execute(app.applicationFilePath(),
            { QStringLiteral("--generate"), photos, QString::number(o.count), QString::number(o.width),
                QString::number(o.height) })
        != 0)
        return 1;
    const QStringList files = photosIn(photos);
    qint64 bytes = 0;
    for (const QString &f : files)
        bytes += QFileInfo(f).size();
    // The average size is taken over the files actually found, which may be fewer than requested.
    std::printf("generated %lld files, %s MB each on average, in %s s\n", qlonglong(files.size()),
        qPrintable(textformat::formatFixed(double(bytes) / std::max<qsizetype>(1, files.size()) / 1e6, 1)),
        qPrintable(textformat::formatFixed(generation.elapsed() / 1000.0, 1)));
    // No photos means nothing to measure.
    if (files.isEmpty())
        return 1;

    std::printf("display copies of %d px, thumbnails of 480 px; each row pinned to that many cores\n", o.maxDimension);
    std::printf("the app imports with %d threads here (every core but one)\n\n", ImageImporter().maxThreadCount());
    // The default, `threads` = 0, produces four rows.
    const QList<int> threadCounts = o.threads > 0 ? QList<int> { o.threads } : QList<int> { 1, 2, 4, 8 };
    // Each thread count in a process of its own, pinned before any thread
    // starts (threads keep the cores they started on) and with its own peak.
    for (const int n : threadCounts) {
        // The temporary folder serves as the child's working folder for its cache and reference
        // output.
        if (QProcess::execute(app.applicationFilePath(),
                { QStringLiteral("--measure"), QString::number(n), photos, temp.path(), QString::number(o.maxDimension) })
            != 0)
            return 1;
    }
    return 0;
}
