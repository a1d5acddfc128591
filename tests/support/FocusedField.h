#pragma once

// A shown, active window whose text field has the keyboard focus: the usual
// receiver of typed keys in key-handling tests (widgets test mains only).

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace ksvtest {

struct FocusedField
{
    QWidget window;
    QLineEdit *field = new QLineEdit(&window);

    FocusedField()
    {
        (new QVBoxLayout(&window))->addWidget(field);
        window.setGeometry(100, 100, 400, 200);
        window.show();
        window.activateWindow();
        field->setFocus();
    }
    // True once the window is active and the field has the focus.
    bool ready() { return QTest::qWaitForWindowActive(&window) && field->hasFocus(); }
    // A key press and release delivered by the platform to the window.
    void press(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }
};

} // namespace ksvtest
