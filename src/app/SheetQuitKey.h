#pragma once

#include <functional>

class QAction;
class QWidget;

// The Quit key in the sheets over the main window. A window-modal sheet keeps
// the window's menu shortcuts from the keyboard (Qt matches no shortcut of a
// window that a modal sheet blocks, not even an application-wide one), so
// every sheet carries a key of its own with the menu's Quit shortcuts: it
// closes the sheet and then triggers the menu's Quit, the program's one way to
// quit. Closing first lets the quit save what the sheet hands over as it
// closes, and leaves the window free for the saving sheet.
namespace sheetquitkey {

// Gives sheet the shortcuts of quit: the key runs close, then triggers quit.
// close must not delete the sheet at once (hide it, deleteLater or
// Qt::WA_DeleteOnClose): the key is the sheet's own child.
void install(QWidget &sheet, QAction &quit, std::function<void()> close);

// From now on every window-modal sheet that opens over window without a Quit
// key of its own gets one that closes it as Escape does (QDialog::reject):
// Cancel where the sheet has one, else its one way out. A sheet whose Done
// keeps what is being typed gets its key from install before it opens.
void installOnSheetsOf(QWidget &window, QAction &quit);

} // namespace sheetquitkey
