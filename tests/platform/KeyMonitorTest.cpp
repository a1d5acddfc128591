/*
 * Checks KeyMonitor, whose handlers see each key press before the focused field of
 * ksvtest::FocusedField does. A handler that returns true consumes the press. Handlers are asked
 * newest first until one consumes. add returns a nonzero token that remove and contains take, and
 * a handler may remove itself and others while it runs.
 */
#include "platform/KeyMonitor.h"

#include "support/FocusedField.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using ksvtest::FocusedField;

TEST(KeyMonitor, ConsumedEscapeNeverReachesTheFocusedField)
{
    KeyMonitor monitor;
    FocusedField ui;
    ASSERT_TRUE(ui.ready());
    int escapes = 0;
    std::vector<int> seen;
    monitor.add([&](const QKeyEvent &key) {
        seen.push_back(key.key());
        if (key.key() != Qt::Key_Escape)
            return false;
        ++escapes;
        return true;
    });

    ui.press(Qt::Key_A);
    ui.press(Qt::Key_Escape);
    ui.press(Qt::Key_B);

    EXPECT_EQ(ui.field->text(), "ab");
    EXPECT_EQ(escapes, 1);
    // Each press is seen once, however far it travels afterwards.
    EXPECT_EQ(seen, (std::vector<int> { Qt::Key_A, Qt::Key_Escape, Qt::Key_B }));
}

TEST(KeyMonitor, NewestHandlerFirstAndRemovalByToken)
{
    KeyMonitor monitor;
    FocusedField ui;
    ASSERT_TRUE(ui.ready());
    std::vector<std::string> calls;
    const auto older = monitor.add([&](const QKeyEvent &) {
        calls.push_back("older");
        return false;
    });
    const auto newer = monitor.add([&](const QKeyEvent &) {
        calls.push_back("newer");
        return true;
    });
    EXPECT_NE(older, 0u);
    EXPECT_NE(older, newer);

    ui.press(Qt::Key_X);
    // The newer handler consumed the press, so the older one was never asked and the field got no
    // x.
    EXPECT_EQ(calls, (std::vector<std::string> { "newer" }));
    EXPECT_EQ(ui.field->text(), "");

    calls.clear();
    monitor.remove(newer);
    monitor.remove(newer); // twice is harmless
    EXPECT_FALSE(monitor.contains(newer));
    ui.press(Qt::Key_X);
    EXPECT_EQ(calls, (std::vector<std::string> { "older" }));
    EXPECT_EQ(ui.field->text(), "x");
}

TEST(KeyMonitor, HandlerMayRemoveItselfAndOthersWhileRunning)
{
    KeyMonitor monitor;
    FocusedField ui;
    ASSERT_TRUE(ui.ready());
    int olderCalls = 0;
    // self is captured by reference so the handler reads its own token, which is assigned only
    // after add has returned.
    KeyMonitor::Token self = 0;
    const auto older = monitor.add([&](const QKeyEvent &) {
        ++olderCalls;
        return false;
    });
    self = monitor.add([&, older](const QKeyEvent &key) {
        monitor.remove(self);
        monitor.remove(older);
        return key.key() == Qt::Key_Escape;
    });

    // During this press the newest handler removes itself and the older one, so the older one is
    // never called and count drops to 0.
    ui.press(Qt::Key_Escape);
    EXPECT_EQ(monitor.count(), 0);
    EXPECT_EQ(olderCalls, 0);
    ui.press(Qt::Key_Q);
    // With no handlers left, the next press goes straight to the field.
    EXPECT_EQ(ui.field->text(), "q");
}
