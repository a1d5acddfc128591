// How long the whole program's main thread is blocked by what a photographer
// does with a large session: the main window with Choose open, as a user has
// it, over a data folder on a real disk.
//
//   bench_app [--photos 2000,10000] [--runs 15] [--cart-lines 30] [--dir FOLDER]
//   bench_app --add-all 10,30 [--runs 5] [--dir FOLDER]
//
// For each session size, every action runs `runs` times with a timer ticking
// every millisecond on the main thread; an action's figure is the longest gap
// between two ticks from the action until its work is done and the event loop
// has been idle for a while (deferred saves and repaints included). Printed
// as the median and the slowest of the runs. The data folder is made inside
// FOLDER (default: the current folder), which must not be a RAM disk for the
// saves' figures to mean anything.
//
// With --add-all, only "Add all “Print”-tagged" is timed, over that many
// photos of 6000 x 4000 pixels whose display copies are 2560 pixels wide,
// each run in a program started afresh (its image cache empty, no copy
// decoded before): the click itself on the main thread (and how much of it
// the thread ran rather than waited for a processor), the longest the main
// thread was held from the click until every line had its picture, and the
// time until then; and the PNG encoding of one such picture, at Qt's default
// and at quality 80.
#include "BenchPhotos.h"

#include "app/AppNotifications.h"
#include "app/AppSection.h"
#include "app/ContentViewState.h"
#include "app/DetailPane.h"
#include "app/FolioCommands.h"
#include "app/MainWindow.h"
#include "app/StoreFolioSession.h"
#include "buy/BuyModel.h"
#include "buy/CartLines.h"
#include "choose/ChooseView.h"
#include "cloud/AuthManager.h"
#include "cloud/BackendClient.h"
#include "cloud/BackendConfig.h"
#include "cloud/FeedbackSender.h"
#include "cloud/FileTokenStore.h"
#include "cloud/SettingsSync.h"
#include "cloud/UpdateChecker.h"
#include "cloud/UserProfile.h"
#include "model/JsonKit.h"
#include "order/CartView.h"
#include "order/OrderHandoff.h"
#include "platform/KeyMonitor.h"
#include "platform/LabeledTextField.h"
#include "platform/Preferences.h"
#include "platform/QtDialogs.h"
#include "platform/Screens.h"
#include "show/ShowView.h"
#include "store/ContentStore.h"
#include "store/ImageCache.h"
#include "store/OutsidePicture.h"
#include "store/StoragePaths.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int photosPerImport = 40;

std::vector<ImageItem> makeItems(int count, const QString &cache, const QUuid &tag)
{
    QDir().mkpath(cache);
    const QByteArray picture = jpegBytes({ 320, 213 });
    std::vector<ImageItem> items;
    items.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        ImageItem item = benchPhoto(i, cache);
        item.pixelWidth = 320;
        item.pixelHeight = 213;
        item.decision = i % 3 == 0 ? Decision::maybe : Decision::yes;
        if (i % 5 == 0)
            item.tagIDs.push_back(tag);
        writeBytes(item.displayPath, picture);
        writeBytes(item.thumbnailPath, picture);
        items.push_back(item);
    }
    return items;
}

// Closes the cart sheet as Done does, if it is open.
void closeCart(MainWindow &window)
{
    if (CartView *sheet = window.cartSheet())
        sheet->closeAsDone();
}

struct Figures
{
    double median = 0;
    double slowest = 0;
};

// The main thread's event loop with a timer ticking every millisecond.
class GapMeter
{
public:
    GapMeter()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed());
            m_sinceTick.restart();
        });
    }

    // Lets the event loop run for `ms` without measuring.
    static void idle(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // The longest gap, in milliseconds, from `act` until `done` holds and
    // `settleMs` more have passed.
    double measure(const std::function<void()> &act, const std::function<bool()> &done = {}, int settleMs = 150)
    {
        return measure(act, done, settleMs, nullptr);
    }

    // The same, also giving when `done` first held, in milliseconds from `act`.
    double measure(const std::function<void()> &act, const std::function<bool()> &done, int settleMs, double *doneMs)
    {
        idle(60);
        QEventLoop loop;
        QElapsedTimer settled;
        QElapsedTimer total;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (total.elapsed() > 120000) {
                std::printf("    (gave up waiting)\n");
                loop.quit();
                return;
            }
            if (done && !done())
                return;
            if (!settled.isValid()) {
                settled.start();
                if (doneMs)
                    *doneMs = double(total.nsecsElapsed()) / 1e6;
            }
            if (settled.elapsed() >= settleMs)
                loop.quit();
        });
        m_longest = 0;
        m_sinceTick.start();
        m_ticker.start();
        total.start();
        act();
        poll.start();
        loop.exec();
        m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed());
        m_ticker.stop();
        return double(m_longest) / 1e6;
    }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

Figures figuresOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return { ms[ms.size() / 2], ms.back() };
}

void print(const char *what, const Figures &f)
{
    std::printf("  %-52s median %7.1f ms   slowest %7.1f ms\n", what, f.median, f.slowest);
    std::fflush(stdout);
}

BackendConfig noBackend()
{
    BackendConfig config;
    config.problem = QStringLiteral("no backend in the benchmark");
    return config;
}

// The program as main.cpp assembles it, over a data folder of its own.
struct App
{
    explicit App(const QString &folder)
        : paths(folder + QStringLiteral("/data"), folder + QStringLiteral("/Documents"))
        , preferences(folder + QStringLiteral("/prefs.ini"))
        , store(StoreEnvironment { paths, preferences, {}, [this] { return screens.ids(); }, {} })
        , tokens(folder + QStringLiteral("/tokens.json"))
        , backend(noBackend())
        , auth(backend, preferences, tokens)
        , updater(backend)
        , sync(SettingsSync::Services { store, backend, auth, preferences, {}, nullptr })
        , folios(store)
        , dialogs(nullptr, &preferences)
        , commands(folios, dialogs, notifications, [](std::function<void(UpdateChecker::Outcome)>) {})
        , handoff(store, backend, auth)
        , feedback(backend)
    {
    }

    MainWindow &window()
    {
        if (!m_window) {
            m_window = std::make_unique<MainWindow>(MainWindowServices { store, folios, commands, screens, preferences,
                notifications, auth, updater, sync, keys, images, dialogs, handoff, feedback });
            m_window->resize(1280, 800);
        }
        return *m_window;
    }

    Screens screens;
    StoragePaths paths;
    Preferences preferences;
    ContentStore store;
    FileTokenStore tokens;
    BackendClient backend;
    AuthManager auth;
    UpdateChecker updater;
    SettingsSync sync;
    StoreFolioSession folios;
    AppNotifications notifications;
    QtDialogs dialogs;
    FolioCommands commands;
    OrderHandoff handoff;
    FeedbackSender feedback;
    KeyMonitor keys;
    ImageCache images;

private:
    std::unique_ptr<MainWindow> m_window;
};

// Signed in, as the photographer at work is: otherwise the account gate
// covers the screens and nothing on them is drawn.
void signIn(App &app)
{
    app.tokens.write({ QStringLiteral("access"), QStringLiteral("refresh") });
    const UserProfile profile { QStringLiteral("6f1c2a7e-3b4d-4e5f-8a9b-0c1d2e3f4a5b"), QStringLiteral("Anna"),
        QStringLiteral("Berg"), QStringLiteral("anna@studio.example"), QStringLiteral("Studio") };
    app.preferences.setValue(AuthManager::profileKey, QString::fromUtf8(jsonkit::dumpJson(profile.toJson())));
    app.auth.restoreSession();
    if (!QTest::qWaitFor([&] { return app.auth.state() == AuthManager::State::authenticated; }, 5000))
        std::printf("  (not signed in: the account gate covers the screens)\n");
}

// A photo-like picture: smooth colour with grain, which PNG and JPEG do not
// squeeze to nothing.
QImage grainyPicture(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 27) - 16;
            line[x] = qRgb(std::clamp(x * 255 / size.width() + grain, 0, 255),
                std::clamp(y * 255 / size.height() + grain, 0, 255), std::clamp(128 + grain, 0, 255));
        }
    }
    return image;
}

// The cart with `lines` lines whose pictures are of the size the program
// writes (a 20 × 16 print: 1576 × 1272 pixels): opening the cart sheet, and
// "Add to Cart" of a print on the Buy screen over a photo whose display copy
// is 2560 pixels wide, until the new line has its picture (its file written,
// then the sheet opened, as a click does).
void cartWithPictures(App &app, GapMeter &meter, int runs, int lines, const QString &folder)
{
    ContentStore &store = app.store;
    MainWindow &window = app.window();
    closeCart(window);
    store.clearOrder();
    QDir().mkpath(app.paths.cartFolder());
    std::vector<CartItem> cart;
    for (int i = 0; i < lines; ++i) {
        CartItem line;
        line.title = QStringLiteral("Print %1").arg(i);
        line.price = 40;
        line.thumbnailPath = app.paths.cartFolder() + QStringLiteral("/bench-%1.png").arg(i);
        grainyPicture({ 1576, 1272 }, i).save(line.thumbnailPath, "PNG");
        cart.push_back(line);
    }
    store.setCart(cart);
    GapMeter::idle(300);
    std::printf("  with %d cart lines whose pictures are 1576 x 1272 PNG files\n", lines);

    auto repeat = [&](const std::function<double(int)> &one) {
        std::vector<double> ms;
        for (int r = 0; r < runs; ++r)
            ms.push_back(one(r));
        return figuresOf(ms);
    };
    print("opening the cart sheet", repeat([&](int) {
        const double ms = meter.measure([&] { window.openCart(); });
        closeCart(window);
        return ms;
    }));

    // The print design over a photo with a camera-size display copy.
    ImageItem photo = store.items().front();
    const QString display = folder + QStringLiteral("/display-2560.jpg");
    grainyPicture({ 2560, 1707 }, 7).save(display, "JPEG", 90);
    photo.displayPath = display;
    photo.pixelWidth = 6000;
    photo.pixelHeight = 4000;
    std::vector<ImageItem> items = store.items();
    items.front() = photo;
    store.setItems(items);
    window.state().chooseSection(AppSection::buy);
    GapMeter::idle(800);
    window.buyModel().edit([&](BuyState &s) {
        s.designs.category = ProductCategory::print;
        s.designs.printDesign.placement.imageID = photo.id;
    });
    GapMeter::idle(1500); // the display copy read for the preview
    QPushButton *add = nullptr;
    for (QPushButton *button : window.findChildren<QPushButton *>(QStringLiteral("addToCart"))) {
        if (button->isVisible())
            add = button;
    }
    if (!add) {
        std::printf("  (no Add to Cart on the Buy screen)\n");
        return;
    }
    print("Add to Cart (a print) and its picture", repeat([&](int) {
        const size_t before = store.cart().size();
        const double ms = meter.measure([&] { QTest::mouseClick(add, Qt::LeftButton); },
            [&] { return store.cart().size() > before && !store.cart().back().thumbnailPath.isEmpty(); }, 300);
        closeCart(window);
        store.removeCartLine(store.cart().back().id);
        GapMeter::idle(100);
        return ms;
    }));
}

// The processor time the calling thread has run, in milliseconds: what sets
// apart its own work from its waiting for a processor.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The visible button of that name in the window, if any.
QPushButton *visibleButton(MainWindow &window, const QString &name)
{
    for (QPushButton *button : window.findChildren<QPushButton *>(name)) {
        if (button->isVisible())
            return button;
    }
    return nullptr;
}

// "Add all “Print”-tagged" over `count` camera photos, each run in a program
// of its own, started afresh over a new data folder: its image cache is empty
// and no display copy has been decoded (the files themselves may be in the
// system's file cache, as the copies just made by an import are).
void addAllPrintTagged(int count, int runs, const QString &base)
{
    QTemporaryDir dir(base + QStringLiteral("/bench_app-XXXXXX"));
    if (!dir.isValid()) {
        std::printf("cannot make a folder in %s\n", qPrintable(base));
        return;
    }
    std::printf("\"Add all “Print”-tagged\" over %d photos of 6000 x 4000, display copies 2560 x 1707 (in %s)\n", count,
        qPrintable(dir.path()));
    std::fflush(stdout);
    const QString copies = dir.path() + QStringLiteral("/copies");
    QDir().mkpath(copies);
    QStringList displays;
    for (int i = 0; i < count; ++i) {
        displays << copies + QStringLiteral("/%1.jpg").arg(i);
        grainyPicture({ 2560, 1707 }, i).save(displays.back(), "JPEG", 90);
    }
    const QByteArray thumbnail = jpegBytes({ 320, 213 });

    std::vector<double> clicks;
    std::vector<double> clickCpus;
    std::vector<double> held;
    std::vector<double> landed;
    for (int r = 0; r < runs; ++r) {
        App app(dir.path() + QStringLiteral("/run-%1").arg(r));
        ContentStore &store = app.store;
        AppSettings settings = store.settings();
        // The studio's own "Print" tag, which a new data folder may already have.
        TagDef print;
        print.name = QStringLiteral("Print");
        if (const std::optional<TagDef> existing = cartlines::studioTagNamed(settings, print.name))
            print = *existing;
        else
            settings.tags.push_back(print);
        store.setSettings(settings);
        QDir().mkpath(app.paths.cacheFolder());
        std::vector<ImageItem> items;
        for (int i = 0; i < count; ++i) {
            ImageItem item = benchPhoto(i, app.paths.cacheFolder());
            item.pixelWidth = 6000;
            item.pixelHeight = 4000;
            item.tagIDs = { print.id };
            QFile::copy(displays[i], item.displayPath);
            writeBytes(item.thumbnailPath, thumbnail);
            items.push_back(item);
        }
        store.setItems(items);
        signIn(app);
        MainWindow &window = app.window();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::printf("  (the window was not exposed)\n");
        window.state().chooseSection(AppSection::buy);
        GapMeter::idle(1500); // start-up tasks and the photos' thumbnails
        window.buyModel().edit([](BuyState &s) { s.designs.category = ProductCategory::print; });
        GapMeter::idle(300);
        QPushButton *addAll = visibleButton(window, QStringLiteral("addAllButton"));
        if (!addAll) {
            std::printf("  (no \"Add all “Print”-tagged\" on the Buy screen)\n");
            return;
        }

        GapMeter meter;
        double click = 0;
        double clickCpu = 0;
        double done = 0;
        const auto allLanded = [&] {
            return int(store.cart().size()) == count
                && std::all_of(
                    store.cart().begin(), store.cart().end(), [](const CartItem &line) { return !line.thumbnailPath.isEmpty(); });
        };
        held.push_back(meter.measure(
            [&] {
                QElapsedTimer timer;
                timer.start();
                const double cpuBefore = threadCpuMs();
                QTest::mouseClick(addAll, Qt::LeftButton);
                click = double(timer.nsecsElapsed()) / 1e6;
                clickCpu = threadCpuMs() - cpuBefore;
            },
            allLanded, 300, &done));
        clicks.push_back(click);
        clickCpus.push_back(clickCpu);
        landed.push_back(done);
        if (!window.cartSheet())
            std::printf("  (the cart did not open)\n");
        closeCart(window);
        window.close();
    }
    print("the click on the main thread", figuresOf(clicks));
    print("  of which the main thread ran", figuresOf(clickCpus));
    print("the longest hold of the main thread until all landed", figuresOf(held));
    print("from the click until every picture landed", figuresOf(landed));
}

// One line's picture as "Add all “Print”-tagged" draws it (a 10 x 8 print of
// a 2560-pixel display copy), encoded as the PNG the cart folder keeps.
void cartPictureEncoding(int runs, const QString &base)
{
    QTemporaryDir dir(base + QStringLiteral("/bench_app-XXXXXX"));
    const QString display = dir.path() + QStringLiteral("/display.jpg");
    grainyPicture({ 2560, 1707 }, 3).save(display, "JPEG", 90);
    FlatProductDrawing flat { 10, 8, QImage(), Placement {}, cartlines::thumbnailPointsPerInch(QSizeF(10, 8)) };
    flat.image = outsidepicture::readOutsidePicture(display, cartlines::thumbnailPhotoPixels(flat, QSizeF(6000, 4000)))
                     .valueOr(QImage());
    const Result<QImage> picture = cartlines::drawCartThumbnail(flat);
    if (!picture) {
        std::printf("  (no cart picture: %s)\n", qPrintable(picture.error()));
        return;
    }
    std::printf("one cart picture of %d x %d as PNG\n", picture->width(), picture->height());
    for (const int quality : { -1, 80 }) {
        std::vector<double> ms;
        qsizetype bytes = 0;
        for (int r = 0; r < runs; ++r) {
            QByteArray encoded;
            QBuffer buffer(&encoded);
            buffer.open(QIODevice::WriteOnly);
            QElapsedTimer timer;
            timer.start();
            picture->save(&buffer, "PNG", quality);
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            bytes = encoded.size();
        }
        const QString what = (quality < 0 ? QStringLiteral("encoding at Qt's default") : QStringLiteral("encoding at quality 80"))
            + QStringLiteral(" (%1 KB)").arg(bytes / 1024);
        print(qPrintable(what), figuresOf(ms));
    }
}

void run(int photos, int runs, int cartLines, const QString &base)
{
    QTemporaryDir dir(base + QStringLiteral("/bench_app-XXXXXX"));
    if (!dir.isValid()) {
        std::printf("cannot make a folder in %s\n", qPrintable(base));
        return;
    }
    std::printf("%d photos (data folder in %s)\n", photos, qPrintable(dir.path()));
    std::fflush(stdout);
    App app(dir.path());
    ContentStore &store = app.store;

    AppSettings settings = store.settings();
    TagDef tag;
    tag.name = QStringLiteral("Album");
    settings.tags.push_back(tag);
    store.setSettings(settings);
    store.setItems(makeItems(photos, app.paths.cacheFolder(), tag.id));
    store.reshuffle();
    store.addDigitalOption(QStringLiteral("Digital file"), 25);
    CartItem firstLine;
    firstLine.title = QStringLiteral("Print");
    firstLine.price = 40;
    firstLine.imageIDs = { store.items()[1].id };
    store.addCartLine(firstLine);

    // Fresh photos for each import.
    const QByteArray original = jpegBytes({ 1200, 800 });
    QStringList importFolders;
    for (int r = 0; r < runs; ++r) {
        const QString folder = dir.path() + QStringLiteral("/incoming/%1").arg(r);
        QDir().mkpath(folder);
        for (int i = 0; i < photosPerImport; ++i)
            writeBytes(folder + QStringLiteral("/DSC_%1.jpg").arg(i, 4, 10, QLatin1Char('0')), original);
        importFolders << folder;
    }

    signIn(app);

    MainWindow &window = app.window();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("  (the window was not exposed)\n");
    window.state().chooseSection(AppSection::choose);
    GapMeter::idle(1500); // start-up tasks and the first thumbnails

    GapMeter meter;
    auto photoID = [&](int r) { return store.items()[std::size_t(r * 97 + 13) % store.items().size()].id; };
    auto repeat = [&](const std::function<double(int)> &one) {
        std::vector<double> ms;
        for (int r = 0; r < runs; ++r)
            ms.push_back(one(r));
        return figuresOf(ms);
    };

    print("a decision", repeat([&](int r) {
        const Decision decision = r % 2 ? Decision::maybe : Decision::no;
        return meter.measure([&] { store.setDecision(decision, photoID(r)); });
    }));
    print("a tag", repeat([&](int r) { return meter.measure([&] { store.toggleTag(tag.id, photoID(r)); }); }));
    print("a favourite", repeat([&](int r) { return meter.measure([&] { store.toggleFavorite(photoID(r)); }); }));

    // Opening the cart sheet over Choose, then closing it unmeasured.
    print("opening the cart sheet", repeat([&](int) {
        const double ms = meter.measure([&] { window.openCart(); });
        closeCart(window);
        return ms;
    }));

    // The cart's operations with the sheet open, as they are made.
    window.openCart();
    GapMeter::idle(300);
    const QUuid line = store.cart().front().id;
    print(
        "a cart quantity change", repeat([&](int r) { return meter.measure([&] { store.setCartQuantity(line, 2 + r % 3); }); }));
    print("adding a cart line", repeat([&](int r) {
        CartItem added;
        added.title = QStringLiteral("Print %1").arg(r);
        added.price = 12;
        added.imageIDs = { photoID(r) };
        return meter.measure([&] { store.addCartLine(added); });
    }));
    QLineEdit *name = window.cartSheet()->findChild<LabeledTextField *>(QStringLiteral("customerNameField"))->field();
    name->setFocus();
    print("one typed character of the customer name",
        repeat([&](int r) { return meter.measure([&] { QTest::keyClick(name, char('a' + r % 26)); }); }));
    closeCart(window);
    GapMeter::idle(300);

    print("a 40-photo import into the session", repeat([&](int r) {
        int changes = 0;
        const QMetaObject::Connection counting = QObject::connect(&store, &ContentStore::isImportingChanged, [&] { ++changes; });
        const double ms = meter.measure([&] { store.importImages({ QUrl::fromLocalFile(importFolders[r]) }); },
            [&] { return changes >= 2 && !store.isImporting(); }, 300);
        QObject::disconnect(counting);
        return ms;
    }));

    // From Show to Choose; going to Show is not measured.
    print("opening Choose", repeat([&](int) {
        window.state().chooseSection(AppSection::show);
        GapMeter::idle(400);
        return meter.measure([&] { window.state().chooseSection(AppSection::choose); },
            [&] { return qobject_cast<ChooseView *>(window.detail()->content()) != nullptr; }, 300);
    }));

    print("a Folio save (until written)", repeat([&](int r) {
        bool written = false;
        const QUrl file = QUrl::fromLocalFile(dir.path() + QStringLiteral("/Client-%1.qfo").arg(r));
        const double ms = meter.measure([&] { store.saveFolio(file, [&](bool) { written = true; }); }, [&] { return written; });
        QFile::remove(file.toLocalFile());
        return ms;
    }));

    cartWithPictures(app, meter, runs, cartLines, dir.path());
    window.close();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QList<int> sizes { 2000, 10000 };
    int runs = 15;
    int cartLines = 30;
    QList<int> addAllCounts;
    QString base = QDir::currentPath();
    const QStringList args = application.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--photos")) {
            sizes.clear();
            for (const QString &n : args.at(i + 1).split(u','))
                sizes << n.toInt();
        } else if (args.at(i) == QLatin1String("--runs")) {
            runs = std::max(1, args.at(i + 1).toInt());
        } else if (args.at(i) == QLatin1String("--cart-lines")) {
            cartLines = std::max(1, args.at(i + 1).toInt());
        } else if (args.at(i) == QLatin1String("--add-all")) {
            for (const QString &n : args.at(i + 1).split(u','))
                addAllCounts << std::max(1, n.toInt());
        } else if (args.at(i) == QLatin1String("--dir")) {
            base = args.at(i + 1);
        }
    }
    if (!addAllCounts.isEmpty()) {
        for (const int count : addAllCounts)
            addAllPrintTagged(count, runs, base);
        cartPictureEncoding(runs, base);
        return 0;
    }
    for (const int photos : sizes)
        run(photos, runs, cartLines, base);
    return 0;
}
