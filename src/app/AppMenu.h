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

// `quit` is what "Quit Kestova" (Ctrl+Q) does. Returns the menu's commands: a
// modal sheet keeps the menu's shortcuts from the window, so the sheets over
// it hand their keys to these actions.
QList<QAction *> install(QMenuBar &bar, FolioCommands &commands, std::function<void()> quit);

} // namespace appmenu
