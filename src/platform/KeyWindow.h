#pragma once

class QWidget;

// The window that receives typed keys, as the key handlers of the program see
// it: its stacking level (0 for the main window and ordinary dialogs, the
// level of a customer window otherwise) and whether text is being edited in it.
class KeyWindow
{
public:
    // The active window, or none.
    static QWidget *current();
    // WindowLevel::of the window; 0 for windows without a level.
    static int level(const QWidget &window);
    // True when the window's focused widget edits text: a line edit, text
    // edit, plain text edit, spin box or editable combo box (or a part of one).
    static bool isEditingText(const QWidget &window);
};
