/*
 * Builds the application and File menus on the given bar, with each item tied to one FolioCommands
 * method through addCommand. It returns the actions grouped for the sheets that pass on the menu's
 * keys. The commands object is captured by reference, so it must outlive the menu's actions.
 */
#include "AppMenu.h"

#include "FolioCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

QAction *addCommand(QMenu &menu, const QString &title, const QKeySequence &keys, std::function<void()> run)
{
    QAction *action = menu.addAction(title);
    action->setShortcut(keys);
    // Application-wide, so the shortcut fires while any window of the program is active, not only
    // the one that holds the menu bar.
    action->setShortcutContext(Qt::ApplicationShortcut);
    // The action is the connection's context, so the connection ends when the action is deleted;
    // the moved-in function lives inside the lambda.
    QObject::connect(action, &QAction::triggered, action, [run = std::move(run)] { run(); });
    return action;
}

} // namespace

appmenu::Commands appmenu::install(QMenuBar &bar, FolioCommands &commands, std::function<void()> quit)
{
    QMenu *app = bar.addMenu(QStringLiteral("Kestova"));
    addCommand(*app, QStringLiteral("Check for Updates…"), {}, [&commands] { commands.checkForUpdates(); });
    app->addSeparator();
    QAction *settings = addCommand(
        *app, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), [&commands] { commands.openSettings(); });
    // With this role, Qt on macOS moves the item into the platform's application menu.
    settings->setMenuRole(QAction::PreferencesRole);
    app->addSeparator();
    QAction *quitAction = addCommand(*app, QStringLiteral("Quit Kestova"), QKeySequence(Qt::CTRL | Qt::Key_Q), std::move(quit));
    quitAction->setMenuRole(QAction::QuitRole);

    QMenu *file = bar.addMenu(QStringLiteral("File"));
    addCommand(
        *file, QStringLiteral("New Folio"), QKeySequence(Qt::CTRL | Qt::Key_N), [&commands] { commands.confirmNewFolio(); });
    addCommand(*file, QStringLiteral("Open Folio…"), QKeySequence(Qt::CTRL | Qt::Key_O), [&commands] { commands.openFolio(); });
    QAction *save = addCommand(
        *file, QStringLiteral("Save Folio"), QKeySequence(Qt::CTRL | Qt::Key_S), [&commands] { commands.saveFolio(); });
    QAction *saveAs = addCommand(*file, QStringLiteral("Save Folio As…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        [&commands] { commands.saveFolioAs(); });
    file->addSeparator();
    QAction *import = addCommand(
        *file, QStringLiteral("Import Images…"), QKeySequence(Qt::CTRL | Qt::Key_I), [&commands] { commands.importImages(); });
    // all also holds the separators, since actions() lists them as actions too.
    return { app->actions() + file->actions(), { save, saveAs }, quitAction, import };
}
