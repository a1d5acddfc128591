/*
 * Checks keywindow against a real shown window. current() is the active window, and level() is 0
 * for an ordinary window or whatever windowlevel::set gave. isEditingText() is true only when
 * focus sits on a widget that takes typed text. It also checks that KeyMonitor's mouse handlers
 * see presses with their modifiers and, by returning true, keep them from the widget.
 */
#include "platform/KeyWindow.h"

#include "platform/KeyMonitor.h"
#include "platform/WindowLevel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(KeyWindow, LevelAndTextEditingOfTheActiveWindow)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *button = new QPushButton(QStringLiteral("OK"));
    auto *line = new QLineEdit;
    auto *readOnly = new QTextEdit;
    readOnly->setReadOnly(true);
    auto *spin = new QSpinBox;
    auto *fixedCombo = new QComboBox;
    auto *editableCombo = new QComboBox;
    editableCombo->setEditable(true);
    for (QWidget *w : std::initializer_list<QWidget *> { button, line, readOnly, spin, fixedCombo, editableCombo })
        layout->addWidget(w);
    window.show();
    window.activateWindow();
    // current() and the focus cases depend on the window system having made the window active,
    // which qWaitForWindowActive waits for.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(keywindow::current(), &window);
    EXPECT_EQ(keywindow::level(window), 0);

    const struct
    {
        QWidget *focus;
        bool editing;
    } cases[] = { { button, false }, { line, true }, { readOnly, false }, { spin, true }, { fixedCombo, false },
        { editableCombo, true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.focus->metaObject()->className());
        c.focus->setFocus();
        EXPECT_EQ(keywindow::isEditingText(window), c.editing);
    }

    QWidget raised;
    windowlevel::set(raised, windowlevel::Presentation);
    EXPECT_EQ(keywindow::level(raised), windowlevel::Presentation);
}

TEST(KeyMonitor, MouseHandlersSeePressesAndMayConsumeThem)
{
    KeyMonitor monitor;
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("Press"), &window);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    std::vector<Qt::KeyboardModifiers> seen;
    bool consume = false;
    monitor.add([](const QKeyEvent &) { return true; }); // key handlers see no mouse
    monitor.addMouse([&](const QMouseEvent &event) {
        seen.push_back(event.modifiers());
        return consume;
    });

    const QPoint centre = button->geometry().center();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::ShiftModifier, centre);
    EXPECT_EQ(clicks, 1);
    // Once the handler returns true the Ctrl click never reaches the button, so clicks stays at 1,
    // yet the handler still saw that press and its modifier.
    consume = true;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::ControlModifier, centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, (std::vector<Qt::KeyboardModifiers> { Qt::ShiftModifier, Qt::ControlModifier }));
}
