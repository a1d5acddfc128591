#pragma once

#include <functional>

class FolioCommands;
class QAction;
class QMenuBar;
class QObject;

// The menu bar: the application menu ("Check for Updates…", "Settings…",
// quitting) and the File menu with the Folio commands and "Import Images…".
// None of the commands is ever disabled.
namespace appmenu {

// `quit` is what "Quit Kestova" (Ctrl+Q) does. Returns the Quit action: a
// modal sheet keeps the menu's shortcuts from the window, so a sheet that lets
// the keyboard quit hands its key to this action.
QAction *install(QMenuBar &bar, FolioCommands &commands, std::function<void()> quit);

} // namespace appmenu
