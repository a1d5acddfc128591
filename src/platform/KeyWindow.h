#pragma once

class QWidget;

// The window that receives typed keys, as the key handlers of the program see
// it: its stacking level (0 for the main window and ordinary dialogs, the
// level of a customer window otherwise) and whether text is being edited in it.
namespace keywindow {

// The active window, or none.
QWidget *current();
// windowlevel::of the window; 0 for windows without a level.
int level(const QWidget &window);
// True when the window's focused widget edits text: a line edit, text
// edit, plain text edit, spin box or editable combo box (or a part of one).
bool isEditingText(const QWidget &window);

} // namespace keywindow
