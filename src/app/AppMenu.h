#pragma once

class FolioCommands;
class QMenuBar;
class QObject;

// The menu bar: the application menu ("Check for Updates…", "Settings…",
// quitting) and the File menu with the Folio commands and "Import Images…".
// None of the commands is ever disabled.
namespace appmenu {

void install(QMenuBar &bar, FolioCommands &commands);

} // namespace appmenu
