#pragma once

#include <QList>

#include <functional>

class QAction;
class QWidget;

// The menu's keys over the sheets of the main window. A window-modal sheet
// keeps the window's menu from the keyboard: Qt matches no shortcut of a
// window that a modal sheet blocks, not even an application-wide one, and
// drops the key, also one the window was sent before the sheet opened and
// reads only after (a click that opens the cart holds the main thread a
// moment). So every sheet over the window carries the menu's keys, matched
// whichever window has the keyboard: the key closes the sheet, then triggers
// the menu's command, which runs on the free window as it does from the menu.
// Closing first lets the command have what the sheet hands over as it closes
// (a price being typed is saved or quit with), and keeps a command that
// changes the window (a new Folio, the settings) from working under a sheet.
// A sheet that stays up when asked to close (the quit's saving sheet) lets no
// command through. The saving commands, which change nothing on screen, run
// under a sheet that would close as Escape does, which drops what is being
// made in it (a layout in the designer, a room's scale): a Ctrl+S from habit
// costs the photographer nothing.
namespace sheetmenukeys {

// The menu's keys close sheet as close does, instead of as Escape does.
// close must not delete the sheet at once (hide it, deleteLater or
// Qt::WA_DeleteOnClose).
void setClose(QWidget &sheet, std::function<void()> close);

// From now on every window-modal sheet that opens over window carries the
// shortcuts of commands. Without a close of its own it closes as Escape does
// (QDialog::reject): Cancel where the sheet has one, else its one way out;
// the commands among `saving` then run with the sheet left up.
void installOnSheetsOf(QWidget &window, const QList<QAction *> &commands, const QList<QAction *> &saving);

} // namespace sheetmenukeys
