#pragma once

#include <functional>

class FolioCommands;
class QMenuBar;
class QObject;

// The menu bar: the application menu ("Check for Updates…", "Settings…",
// quitting) and the File menu with the Folio commands and "Import Images…".
// None of the commands is ever disabled.
namespace appmenu {

// `quit` is what "Quit Kestova" (Ctrl+Q) does.
void install(QMenuBar &bar, FolioCommands &commands, std::function<void()> quit);

} // namespace appmenu
