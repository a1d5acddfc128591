#pragma once

class QObject;

// What becomes of the work in a sheet over the main window when something
// other than its own buttons closes it: a menu key typed in it, which closes
// the sheet before its command runs. Most sheets keep what was typed in them
// or hold nothing to lose; a sheet that makes something over several steps
// (a layout in the designer, a room's scale) drops it, as its Cancel does;
// the quit's saving sheet does not close at all.
namespace sheetwork {

enum class OnClose {
    kept,
    dropped,
    staysUp,
};

void setOnClose(QObject &sheet, OnClose onClose);
// kept unless set.
OnClose onClose(const QObject &sheet);

} // namespace sheetwork
