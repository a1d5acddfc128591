#include "choose/ChooseMonitors.h"

#include "platform/KeyMonitor.h"
#include "support/FocusedField.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

using ksvtest::FocusedField;

namespace {

// Each owner's watchers are its own: they go onto the monitor with the first
// handler, answer for the section that filled the slot, and come off with
// the owner, so a window made again never finds a handler of the last one.
TEST(ChooseMonitors, EachOwnerKeepsItsOwnSlotAndModifiersAndTakesItsWatchersAway)
{
    KeyMonitor monitor;
    FocusedField ui;
    ASSERT_TRUE(ui.ready());
    QObject section;
    std::vector<int> seen;
    {
        ChooseMonitors first(monitor);
        EXPECT_EQ(monitor.count(), 0) << "nothing is watched before a section takes the keys";
        first.setKeyHandler(&section, [&](const QKeyEvent &key) {
            seen.push_back(key.key());
            return key.key() == Qt::Key_Y;
        });
        EXPECT_EQ(monitor.count(), 2);
        ChooseMonitors second(monitor);
        second.setKeyHandler(&section, {});

        // Delivered by the platform to the window, as the monitor sees clicks.
        QTest::mouseClick(ui.window.windowHandle(), Qt::LeftButton, Qt::ShiftModifier, ui.field->mapTo(&ui.window, QPoint(5, 5)));
        EXPECT_EQ(first.lastMouseDownModifiers(), Qt::ShiftModifier);
        EXPECT_EQ(second.lastMouseDownModifiers(), Qt::ShiftModifier);

        ui.press(Qt::Key_Y);
        ui.press(Qt::Key_A);
        EXPECT_EQ(seen, (std::vector<int> { Qt::Key_Y, Qt::Key_A }));
        EXPECT_EQ(ui.field->text(), "a") << "the handler's consumed key goes no further";

        QObject other;
        first.clearKeyHandler(&other); // not its slot: the handler stays
        ui.press(Qt::Key_B);
        first.clearKeyHandler(&section);
        ui.press(Qt::Key_C);
        EXPECT_EQ(seen, (std::vector<int> { Qt::Key_Y, Qt::Key_A, Qt::Key_B }));
    }
    EXPECT_EQ(monitor.count(), 0);
    ui.press(Qt::Key_Y);
    EXPECT_EQ(ui.field->text(), "abcy");
}

} // namespace
