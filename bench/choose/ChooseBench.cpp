// The Choose grid with a studio-sized Folio: 2,000 photos and 20 tags.
//
//   bench_choose [--count N] [--runs R]
//
// Measures, as the median and the slowest of R runs:
// - visibleItems: sort by file name and apply the filters (a bucket and two
//   tags), with the name keys warm as they are after the first showing, and
//   once cold;
// - a selection change: a click that selects 500 photos (a shift-click
//   range) and the grid model working out which cells to redraw.
#include "choose/ChooseFilter.h"
#include "choose/ChooseGridModel.h"
#include "choose/ChooseSelection.h"
#include "choose/CompareSession.h"
#include "choose/FileNameOrder.h"
#include "platform/Preferences.h"
#include "store/ContentStore.h"
#include "store/StoragePaths.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Figures
{
    double median = 0;
    double slowest = 0;
};

Figures measure(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return { ms[ms.size() / 2], ms.back() };
}

void print(const char *what, const Figures &f)
{
    std::printf("%-44s median %7.3f ms   slowest %7.3f ms\n", what, f.median, f.slowest);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    int count = 2000;
    int runs = 50;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--count")
            count = args[i + 1].toInt();
        if (args[i] == u"--runs")
            runs = std::max(1, args[i + 1].toInt());
    }

    QRandomGenerator random(7);
    std::vector<QUuid> tags;
    for (int t = 0; t < 20; ++t)
        tags.push_back(QUuid::createUuid());
    std::vector<ImageItem> items;
    for (int i = 0; i < count; ++i) {
        ImageItem item;
        item.filename = QStringLiteral("DSC_%1.jpg").arg(random.bounded(100000));
        item.decision = Decision(random.bounded(4));
        item.isFavorite = random.bounded(3) == 0;
        for (const QUuid &tag : tags) {
            if (random.bounded(3) == 0)
                item.tagIDs.push_back(tag);
        }
        items.push_back(item);
    }
    QSet<QUuid> ordered;
    for (int i = 0; i < count; i += 10)
        ordered.insert(items[size_t(i)].id);
    ChooseFilter filter;
    filter.bucket = Decision::yes;
    filter.tags = { tags[0], tags[1] };

    std::printf("%d photos, 20 tags, %d runs\n", count, runs);
    print("visibleItems, cold name keys", measure(std::max(1, runs / 10), [&] {
        FileNameOrder order;
        choosefilter::visibleChooseItems(items, ordered, filter, order);
    }));
    FileNameOrder order;
    choosefilter::visibleChooseItems(items, ordered, filter, order);
    print("visibleItems, warm (filters on)",
        measure(runs, [&] { choosefilter::visibleChooseItems(items, ordered, filter, order); }));
    print("visibleItems, warm (no filters)", measure(runs, [&] { choosefilter::visibleChooseItems(items, ordered, {}, order); }));

    QTemporaryDir tmp;
    StoragePaths paths(tmp.path() + QStringLiteral("/data"), tmp.path() + QStringLiteral("/Documents"));
    Preferences prefs(tmp.path() + QStringLiteral("/prefs.ini"));
    ContentStore store(StoreEnvironment { paths, prefs, {}, [] { return std::vector<quint32> {}; }, {} });
    store.setItems(items);
    CompareSession session;
    ChooseGridModel model(store, session);
    const QList<QUuid> visible = model.visibleIDs();
    bool flip = false;
    print("selection change (shift-click, 500 photos)", measure(runs, [&] {
        flip = !flip;
        const int from = flip ? 100 : 900;
        const ChooseSelection anchored { { visible[from] }, visible[from] };
        const ChooseSelection next = anchored.click(visible[from + 499], Qt::ShiftModifier, visible);
        session.setIds(next.ids);
    }));
    print("selection change (click, one photo)", measure(runs, [&] {
        flip = !flip;
        session.setIds({ visible[flip ? 3 : 1500] });
    }));
    return 0;
}
