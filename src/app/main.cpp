#include "AppNotifications.h"
#include "FirstShowLog.h"
#include "FolioCommands.h"
#include "MainWindow.h"
#include "OtherComputerLock.h"
#include "StoreFolioSession.h"
#include "WindowPlacement.h"

#include "cloud/AuthManager.h"
#include "cloud/BackendClient.h"
#include "cloud/BackendConfig.h"
#include "cloud/CrashMarkers.h"
#include "cloud/ErrorReporter.h"
#include "cloud/FeedbackSender.h"
#include "cloud/FileTokenStore.h"
#include "cloud/KeychainTokenStore.h"
#include "cloud/SettingsSync.h"
#include "cloud/UpdateChecker.h"
#include "make/SlideshowExporter.h"
#include "model/SystemLog.h"
#include "order/OrderHandoff.h"
#include "platform/AppIcon.h"
#include "platform/InstanceLock.h"
#include "platform/KeyMonitor.h"
#include "platform/Preferences.h"
#include "platform/QtDialogs.h"
#include "platform/QuitSignals.h"
#include "platform/Screens.h"
#include "show/QtSongPlayer.h"
#include "store/ContentStore.h"
#include "store/FolioArchive.h"
#include "store/ImageCache.h"
#include "store/StoragePaths.h"
#include "store/StoreEnvironment.h"
#include "store/TemporaryLeftovers.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

// How long a second start's notice stays up before that start ends by itself.
constexpr int secondStartNoticeMs = 4000;

// A second start on a data folder that a running copy holds: the running
// copy's window comes forward, the photographer is told, and this start ends
// without having touched the folder.
int endSecondStart(QApplication &app, InstanceLock &instance)
{
    systemlog::logSystem(QStringLiteral("already open on this data folder; this start ends"));
    instance.knock([] {});
    QMessageBox notice(
        QMessageBox::Information, QStringLiteral("Kestova"), QStringLiteral("Kestova is already open."), QMessageBox::Ok);
    notice.setInformativeText(QStringLiteral("Its window is brought to the front; this one closes by itself."));
    QObject::connect(&notice, &QMessageBox::finished, &app, [] { QCoreApplication::exit(0); });
    QTimer::singleShot(secondStartNoticeMs, &notice, [&notice] { notice.done(QMessageBox::Ok); });
    notice.show();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Before any media object: the show's music plays through FFmpeg.
    QtSongPlayer::selectMediaBackend();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestova"));
    QApplication::setOrganizationName(QStringLiteral("Kestova"));
    QApplication::setApplicationVersion(QStringLiteral(KESTOVA_VERSION));
    QApplication::setWindowIcon(appicon::icon());
    // Closing the main window ends the program (below), also while a
    // customer-display window is up.
    QApplication::setQuitOnLastWindowClosed(false);

    // One copy per data folder: two copies would each save over the other's
    // changes. Before anything reads or writes the folder.
    InstanceLock instance(StoragePaths::forCurrentUser().libraryFolder());
    InstanceLock::Outcome outcome = instance.acquire();
    // A lock that another computer holds: the photographer decides, and
    // "Quit" ends this start untouched, as a second start ends.
    if (outcome == InstanceLock::Outcome::HeldOnAnotherComputer) {
        QtDialogs startDialogs;
        outcome = othercomputerlock::askToOpenAnyway(instance, startDialogs);
        if (outcome == InstanceLock::Outcome::HeldOnAnotherComputer)
            return 0;
    }
    if (outcome == InstanceLock::Outcome::HeldElsewhere)
        return endSecondStart(app, instance);

    // Logout and shutdown end the event loop at once; the window's end step
    // (aboutToQuit) then gives the last saves one deadline, as every wait
    // after it does.
    QuitSignals quitSignals;

    // What a killed run left in the temporary folder holds the customer's
    // order and photos.
    const QDateTime launched = QDateTime::currentDateTime();
    OrderHandoff::removeLeftovers(QDir::tempPath(), launched);
    SlideshowExporter::removeLeftovers(QDir::tempPath(), launched);
    FolioArchive::removeLeftovers(QDir::tempPath(), launched);

    Screens screens;
    StoragePaths paths = StoragePaths::forCurrentUser();
    // Saves that a kill cut short left their temporary files beside
    // "globals.json" and "library.json", the preferences and the token file,
    // and in the studio's and the cart's folders (a backup sweeps its own).
    QStringList savedFolders { paths.musicFolder(), paths.framesFolder(), paths.brandingFolder(), paths.albumSwatchesFolder(),
        paths.roomsFolder(), paths.cartFolder() };
    for (const QString &file :
        { paths.globalsFile(), paths.libraryFile(), Preferences::defaultFilePath(), FileTokenStore::defaultFilePath() })
        savedFolders << QFileInfo(file).absolutePath();
    savedFolders.removeDuplicates();
    for (const QString &folder : std::as_const(savedFolders))
        temporaryleftovers::removeAtomicLeftovers(folder, launched);
    Preferences preferences(Preferences::defaultFilePath());
    BackendClient backend(BackendConfig::load());
    ErrorReporter reporter(backend);

    // The store loads the saved state here, before the window exists.
    ContentStore store(StoreEnvironment {
        paths,
        preferences,
        [&reporter](const QString &message, const QString &context) { reporter.reportError(message, context); },
        [&screens] { return screens.ids(); },
        {},
    });

    KeychainTokenStore tokens;
    AuthManager auth(backend, preferences, tokens);
    UpdateChecker updater(backend);
    SettingsSync sync(SettingsSync::Services { store, backend, auth, preferences, {}, nullptr });
    StoreFolioSession folios(store);
    AppNotifications notifications;
    QtDialogs dialogs(nullptr, &preferences);
    FolioCommands commands(folios, dialogs, notifications,
        [&updater](std::function<void(UpdateChecker::Outcome)> answer) { updater.check(std::move(answer)); });

    OrderHandoff handoff(store, backend, auth);

    FeedbackSender feedback(backend);

    // Key presses of every window, for the slideshow's Escape.
    KeyMonitor keys;
    // Never destroyed: a read left behind by a thumbnail loader (see
    // platform/DetachableWorkers.h) may still use it while the program exits.
    static ImageCache *const images = new ImageCache;
    MainWindow window(MainWindowServices { store, folios, commands, screens, preferences, notifications, auth, updater, sync,
        keys, *images, dialogs, handoff, feedback });

    // Launch finished: the crash markers, then the marker's removal at quit.
    const CrashMarkers markers(paths.libraryFolder());
    QTimer::singleShot(0, &app, [&markers, &reporter] { markers.checkUncleanShutdown(reporter); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&markers] { markers.removeSessionLock(); });

    // Where it was last time, else fitted to the screen it opens on; the
    // window remembers where it is when the program quits.
    windowplacement::place(window, QGuiApplication::primaryScreen(), preferences);
    QObject::connect(&instance, &InstanceLock::anotherStartKnocked, &window, [&window] {
        systemlog::logSystem(QStringLiteral("another start on this data folder; the window comes forward"));
        if (window.isMinimized())
            window.showNormal();
        window.raise();
        window.activateWindow();
    });
    window.show();
    firstshowlog::logFirstShow(window, sinceStart);
    return app.exec();
}
