#pragma once

#include <QList>

#include <functional>

class FolioCommands;
class QAction;
class QMenuBar;

// The menu bar: the application menu ("Check for Updates…", "Settings…",
// quitting) and the File menu with the Folio commands and "Import Images…".
// None of the commands is ever disabled.
namespace appmenu {

// The menu's commands: a modal sheet keeps the menu's shortcuts from the
// window, so the sheets over it hand their keys to these actions.
struct Commands
{
    QList<QAction *> all;
    // Those that only write the session and change nothing on screen:
    // "Save Folio" and "Save Folio As…".
    QList<QAction *> saving;
    // "Quit Kestova" and "Import Images…".
    QAction *quit = nullptr;
    QAction *importImages = nullptr;
};

// `quit` is what "Quit Kestova" (Ctrl+Q) does.
Commands install(QMenuBar &bar, FolioCommands &commands, std::function<void()> quit);

} // namespace appmenu
