// Fills the Show section's grid with 2,000 photos and measures, on the main
// thread, the time to the first painted grid, each step of a scroll from top
// to bottom (thumbnails decode in the background meanwhile), and the peak
// memory of the process. The 2,000 thumbnails (480-pixel JPEGs, as the import
// makes them) are generated once into a folder under the temporary location
// and reused by later runs.
//
//   cmake --build build --target bench_show_grid && QT_QPA_PLATFORM=offscreen build/bench/show/bench_show_grid

#include "platform/KeyMonitor.h"
#include "platform/Preferences.h"
#include "platform/Screens.h"
#include "show/ShowGrid.h"
#include "show/ShowView.h"
#include "store/ContentStore.h"
#include "store/ImageCache.h"
#include "store/ImageImport.h"
#include "store/StorageNames.h"
#include "store/StoragePaths.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int photoCount = 2000;

QString thumbnailFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/kestova-grid-bench-thumbs");
}

// A 480 × 320 thumbnail with some detail, so JPEG decoding is realistic.
void makeThumbnails(const QString &folder)
{
    QDir().mkpath(folder);
    QImage image(480, 320, QImage::Format_RGB32);
    for (int i = 0; i < photoCount; ++i) {
        const QString path = folder + QStringLiteral("/%1.jpg").arg(i);
        if (QFileInfo::exists(path))
            continue;
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x * 3 + i * 7) & 255, (y * 5 + i) & 255, ((x ^ y) + i * 13) & 255);
        }
        imageimport::writeJPEG(image, path, thumbnailJpegQuality);
    }
}

// CPU time of the calling thread, in milliseconds: on a busy machine the
// wall clock also counts the time other processes held the core.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString thumbs = thumbnailFolder();
    QElapsedTimer timer;
    timer.start();
    makeThumbnails(thumbs);
    std::printf("thumbnails ready in %.1f s (%s)\n", double(timer.elapsed()) / 1000, qPrintable(thumbs));

    QTemporaryDir dir;
    StoragePaths paths(dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/Documents"));
    Preferences preferences(dir.path() + QStringLiteral("/prefs.ini"));
    Screens screens;
    ContentStore store(StoreEnvironment { paths, preferences, {}, [&screens] { return screens.ids(); }, {} });
    std::vector<ImageItem> items;
    items.reserve(photoCount);
    for (int i = 0; i < photoCount; ++i) {
        ImageItem item;
        item.filename = QStringLiteral("IMG_%1.jpg").arg(i);
        item.thumbnailPath = thumbs + QStringLiteral("/%1.jpg").arg(i);
        item.displayPath = item.thumbnailPath;
        items.push_back(item);
    }
    store.setItems(items);

    KeyMonitor keys;
    ImageCache cache;
    FakeDialogs dialogs;
    timer.restart();
    ShowView view(store, screens, keys, cache, dialogs);
    view.resize(1280, 800);
    view.show();
    ShowGrid *grid = view.grid();
    grid->viewport()->repaint();
    const double firstPaint = double(timer.nsecsElapsed()) / 1e6;
    std::printf("first painted grid: %.1f ms (%d photos, cells %d px)\n", firstPaint, photoCount, grid->cellSide());

    // Scroll top to bottom in steps of a third of the view; each step counts
    // the main thread's whole turn: the scroll, the paint of what it exposed
    // and the repaints of cells whose thumbnails arrived.
    QScrollBar *bar = grid->verticalScrollBar();
    const int step = std::max(1, grid->viewport()->height() / 3);
    std::vector<double> steps;
    std::vector<double> cpu;
    for (int value = 0; value < bar->maximum();) {
        value = std::min(bar->maximum(), value + step);
        QElapsedTimer one;
        const double cpuStart = threadCpuMs();
        one.start();
        bar->setValue(value);
        // The paint of the scrolled view and the thumbnails that arrived.
        app.processEvents();
        steps.push_back(double(one.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    const auto report = [](const char *what, std::vector<double> values) {
        std::sort(values.begin(), values.end());
        double total = 0;
        for (double v : values)
            total += v;
        std::printf("scroll, %s: %zu steps, mean %.2f ms, median %.2f ms, 99th %.2f ms, worst %.2f ms per step\n", what,
            values.size(), total / double(values.size()), values[values.size() / 2], values[values.size() * 99 / 100],
            values.back());
    };
    report("wall clock", steps);
    report("main thread CPU", cpu);

    std::printf("image cache: %d of %d entries; peak memory %ld MB\n", cache.count(), cache.countLimit(), peakKilobytes() / 1024);
    return 0;
}
