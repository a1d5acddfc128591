// How long Settings → Frames holds the main thread with camera-size swatches
// (a photographer who picked the wrong folder).
//
//   QT_QPA_PLATFORM=offscreen bench_frame_list [--swatches 50] [--runs 10]
//                                              [--width 6000] [--height 4000]
//
// Makes one camera-size JPEG of noisy content, imports `swatches` copies of
// it as frames and opens the Products tab of the settings pane. With a timer
// ticking every millisecond on the main thread it prints the longest gap
// between two ticks (median and slowest of the runs) from the action until
// every swatch of the list is shown and the event loop has been idle for a
// while: opening the tab, deleting one frame (its delete button, as a person
// presses it) and adding one (an import of one more camera-size swatch).
// Beside each, the time until the last swatch showed, and first the timer's
// own gaps with no action (the floor the machine's other work sets).
#include "platform/Dialogs.h"
#include "platform/Preferences.h"
#include "settings/RowList.h"
#include "settings/SettingsContext.h"
#include "settings/SettingsTab.h"
#include "settings/SettingsView.h"
#include "store/ContentStore.h"
#include "store/JpegFileWriter.h"
#include "store/StoragePaths.h"

#include <QApplication>
#include <QColorSpace>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Answers every dialog with a cancel.
class NoDialogs : public Dialogs
{
public:
    int alert(const AlertRequest &) override { return -1; }
    QStringList openPanel(const OpenPanelRequest &) override { return {}; }
    std::optional<QString> savePanel(const SavePanelRequest &) override { return std::nullopt; }
};

int argValue(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
}

// A camera-size JPEG whose content costs what a photo's does to decode:
// noise over a gradient, at the quality cameras write.
bool writeCameraPicture(const QString &path, QSize size)
{
    JpegFileWriter writer(path);
    if (!writer.open(size, 90, QColorSpace()))
        return false;
    std::vector<QRgb> row(size_t(size.width()));
    QRandomGenerator random(1);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(random.bounded(48));
            row[size_t(x)] = qRgb((x * 255 / size.width() + noise) & 255, (y * 255 / size.height() + noise) & 255, noise * 4);
        }
        if (!writer.writeRow(reinterpret_cast<const uchar *>(row.data())))
            return false;
    }
    return writer.finish();
}

void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Measured
{
    double longestGapMs = 0;
    double untilDoneMs = 0;
};

// The longest gap of a 1 ms timer from `act` until `done` holds and 150 ms
// more have passed, and the time until `done` held (to within 10 ms).
Measured measure(const std::function<void()> &act, const std::function<bool()> &done)
{
    idle(100);
    QEventLoop loop;
    QElapsedTimer sinceTick;
    QElapsedTimer total;
    QElapsedTimer settled;
    qint64 longest = 0;
    int ticks = 0;
    double untilDone = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
        if (total.elapsed() > 300000) {
            std::printf("    (gave up waiting)\n");
            loop.quit();
            return;
        }
        if (!settled.isValid()) {
            // Looked at every 10 ms only, so that the looking adds little to the gaps.
            if (++ticks % 10 != 0 || !done())
                return;
            untilDone = double(total.nsecsElapsed()) / 1e6;
            settled.start();
        }
        if (settled.elapsed() >= 150)
            loop.quit();
    });
    sinceTick.start();
    total.start();
    ticker.start();
    act();
    loop.exec();
    longest = std::max(longest, sinceTick.nsecsElapsed());
    return { double(longest) / 1e6, untilDone };
}

void print(const char *what, std::vector<Measured> runs)
{
    std::vector<double> gaps;
    std::vector<double> untils;
    for (const Measured &run : runs) {
        gaps.push_back(run.longestGapMs);
        untils.push_back(run.untilDoneMs);
    }
    std::sort(gaps.begin(), gaps.end());
    std::sort(untils.begin(), untils.end());
    std::printf("  %-34s longest main-thread gap: median %8.1f ms, slowest %8.1f ms;"
                " all swatches shown after: median %8.1f ms\n",
        what, gaps[gaps.size() / 2], gaps.back(), untils[untils.size() / 2]);
    std::fflush(stdout);
}

// Runs an import of those files and waits for it.
void importSwatches(ContentStore &store, const QList<QUrl> &files)
{
    QEventLoop loop;
    bool done = false;
    store.importFrameSwatches(files, [&](RefusedFiles) {
        done = true;
        loop.quit();
    });
    if (!done)
        loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int swatches = std::max(2, argValue(args, QStringLiteral("--swatches"), 50));
    const int runs = std::max(1, argValue(args, QStringLiteral("--runs"), 10));
    const QSize size(argValue(args, QStringLiteral("--width"), 6000), argValue(args, QStringLiteral("--height"), 4000));

    QTemporaryDir dir;
    StoragePaths paths(dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/Documents"));
    Preferences prefs(dir.path() + QStringLiteral("/prefs.ini"));
    ContentStore store(StoreEnvironment { paths, prefs, {}, [] { return std::vector<quint32> { 1 }; }, {} });

    std::printf("Writing a %d x %d swatch and importing %d copies ...\n", size.width(), size.height(), swatches);
    std::fflush(stdout);
    const QString source = dir.path() + QStringLiteral("/chosen");
    QDir().mkpath(source);
    const QString first = source + QStringLiteral("/Frame_000_1in.jpg");
    if (!writeCameraPicture(first, size)) {
        std::printf("could not write %s\n", qPrintable(first));
        return 1;
    }
    QList<QUrl> files { QUrl::fromLocalFile(first) };
    // One more per run, for the additions.
    for (int i = 1; i < swatches + runs; ++i) {
        const QString copy = source + QStringLiteral("/Frame_%1_1in.jpg").arg(i, 3, 10, QLatin1Char('0'));
        QFile::copy(first, copy);
        files << QUrl::fromLocalFile(copy);
    }
    std::printf("  %lld KB each\n", qlonglong(QFile(first).size() / 1024));
    importSwatches(store, files.mid(0, swatches));

    NoDialogs dialogs;
    const SettingsContext context { store, dialogs, {}, {} };
    std::optional<SettingsView> view;
    const auto rows = [&view]() -> RowList * {
        QWidget *frames = view ? view->section(QStringLiteral("Frames")) : nullptr;
        return frames ? frames->findChild<RowList *>() : nullptr;
    };
    const auto allShown = [&store, &rows] {
        RowList *list = rows();
        if (!list || list->rows().size() != store.frames().size())
            return false;
        return std::all_of(list->rows().begin(), list->rows().end(), [](QWidget *row) {
            auto *swatch = row->findChild<QLabel *>(QStringLiteral("swatch"));
            return swatch && !swatch->pixmap().isNull();
        });
    };

    std::printf("Settings → Frames with %d swatches of %d x %d (%d runs):\n", swatches, size.width(), size.height(), runs);
    std::vector<Measured> nothing;
    for (int run = 0; run < runs; ++run)
        nothing.push_back(measure([] {}, [] { return true; }));
    print("nothing (the timer's own gaps)", nothing);
    std::vector<Measured> opened;
    for (int run = 0; run < runs; ++run) {
        view.reset();
        idle(50);
        opened.push_back(measure(
            [&] {
                view.emplace(context, SettingsTab::products, std::nullopt);
                view->resize(900, 800);
                view->show();
            },
            allShown));
    }
    print("opening the Products tab", opened);

    std::vector<Measured> deleted;
    std::vector<Measured> added;
    for (int run = 0; run < runs; ++run) {
        // The second row's delete button, pressed and released.
        deleted.push_back(measure(
            [&] {
                auto *trash = rows()->rows()[1]->findChild<QToolButton *>(QStringLiteral("trash"));
                QTest::mouseClick(trash, Qt::LeftButton);
            },
            allShown));
        const QUrl more = files[swatches + run];
        bool landed = false;
        added.push_back(measure([&] { store.importFrameSwatches({ more }, [&landed](RefusedFiles) { landed = true; }); },
            [&] { return landed && allShown(); }));
    }
    print("deleting one frame", deleted);
    print("adding one frame", added);
    view.reset();
    return 0;
}
