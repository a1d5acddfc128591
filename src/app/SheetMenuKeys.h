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
//
// A key costs a sheet nothing for nothing: a command that is disabled or
// would do nothing leaves every sheet as it is. A sheet that stays up (the
// quit's saving sheet) lets no command through. The saving commands, which
// change nothing on screen, run under a sheet that would close as Escape
// does: a Ctrl+S from habit costs it nothing. A sheet that drops its work when
// closed (sheetwork::OnClose::dropped: a layout in the designer, a room's
// scale) lets through only those and Quit, which cancels it and quits; every
// other key does nothing there, as the menu's own items do while the sheet
// blocks the window.
namespace sheetmenukeys {

// The menu's keys close sheet as close does, instead of as Escape does.
// close must not delete the sheet at once (hide it, deleteLater or
// Qt::WA_DeleteOnClose).
void setClose(QWidget &sheet, std::function<void()> close);

struct Commands
{
    // The menu's commands; those with a shortcut are carried.
    QList<QAction *> all;
    // Run with a sheet left up that would close as Escape does.
    QList<QAction *> saving;
    // The one command that also closes a sheet that drops its work.
    QAction *quit = nullptr;
    // Whether the command would do anything now; every enabled one when empty.
    std::function<bool(const QAction &command)> wouldAct;
};

// From now on every window-modal sheet that opens over window carries the
// shortcuts of commands. Without a close of its own it closes as Escape does
// (QDialog::reject): Cancel where the sheet has one, else its one way out.
void installOnSheetsOf(QWidget &window, Commands commands);

} // namespace sheetmenukeys
