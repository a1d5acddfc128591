/*
 * Tests the decisions of safetynet::autosaveDue and safetynet::backupDue, plus the repeating
 * AutosaveTimer. working() builds a SafetyNetState in which both decisions hold, and each table
 * case changes one field of it. The expected columns read as the preconditions: bucketingStarted
 * gates both, while dirtiness, a current folio and positive minutes gate only autosave, and
 * content gates only backup. The timed tests pin the boundaries of each interval to the second.
 */
#include "store/SafetyNet.h"

#include "store/AutosaveTimer.h"

#include <QTest>

#include <chrono>

#include <gtest/gtest.h>

namespace {

QDateTime at(const char *hms)
{
    return QDateTime(QDate(2025, 3, 3), QTime::fromString(QString::fromLatin1(hms)), Qt::UTC);
}

// A time so far back that any backup interval has passed since it.
const QDateTime kDistantPast(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);

SafetyNetState working()
{
    SafetyNetState s;
    s.bucketingStarted = true;
    s.folioDirty = true;
    s.hasCurrentFolio = true;
    s.hasContent = true;
    s.autosaveMinutes = 2;
    s.lastAutosave = at("09:00:00");
    s.lastBackup = kDistantPast;
    return s;
}

} // namespace

TEST(SafetyNet, AutosaveComesOnTheFirstTickPastTheInterval)
{
    SafetyNetState state = working();
    // With a two-minute interval the first due tick is 09:59:00 plus two minutes, 10:01:00;
    // 10:00:59 is still one second short.
    state.lastAutosave = at("09:59:00"); // saved; a change at 10:00 made it dirty again
    for (const char *tick : { "10:00:00", "10:00:20", "10:00:59" })
        EXPECT_FALSE(safetynet::autosaveDue(state, at(tick))) << tick;
    EXPECT_TRUE(safetynet::autosaveDue(state, at("10:01:00")));
    // Fractional minutes count: 0.5 minutes is 30 seconds, so 09:59:30 is due and 09:59:29 is not.
    state.autosaveMinutes = 0.5;
    EXPECT_TRUE(safetynet::autosaveDue(state, at("09:59:30")));
    EXPECT_FALSE(safetynet::autosaveDue(state, at("09:59:29")));
}

TEST(SafetyNet, ConditionsTable)
{
    struct Case
    {
        const char *what;
        SafetyNetState state;
        bool autosave;
        bool backup;
    };
    auto with = [](auto change) {
        SafetyNetState s = working();
        change(s);
        return s;
    };
    // An invalid QDateTime as the last backup time counts as due, the same as the distant past.
    const Case cases[] = {
        { "all conditions hold", working(), true, true },
        { "no decision yet", with([](auto &s) { s.bucketingStarted = false; }), false, false },
        { "saved since the last change", with([](auto &s) { s.folioDirty = false; }), false, true },
        { "never saved to a file", with([](auto &s) { s.hasCurrentFolio = false; }), false, true },
        { "autosave off", with([](auto &s) { s.autosaveMinutes = 0; }), false, true },
        { "negative minutes", with([](auto &s) { s.autosaveMinutes = -1; }), false, true },
        { "no photos or cart lines", with([](auto &s) { s.hasContent = false; }), true, false },
        { "no backup time at all", with([](auto &s) { s.lastBackup = QDateTime(); }), true, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(safetynet::autosaveDue(c.state, at("10:00:00")), c.autosave);
        EXPECT_EQ(safetynet::backupDue(c.state, at("10:00:00")), c.backup);
    }
}

TEST(SafetyNet, BackupEveryTenMinutesAtMost)
{
    SafetyNetState state = working();
    state.lastBackup = at("10:00:00");
    EXPECT_FALSE(safetynet::backupDue(state, at("10:09:59")));
    // Exactly ten minutes after the last backup is already due; 10:09:59 is one second short.
    EXPECT_TRUE(safetynet::backupDue(state, at("10:10:00")));
    EXPECT_TRUE(safetynet::backupDue(state, at("10:10:20"))); // a failed backup leaves the time: tried again
}

TEST(AutosaveTimer, StartsOnceAndCallsTheTick)
{
    int ticks = 0;
    AutosaveTimer timer([&] { ++ticks; }, std::chrono::milliseconds(5));
    EXPECT_FALSE(timer.isStarted());
    timer.start();
    // A second start() is allowed and leaves the timer started.
    timer.start();
    EXPECT_TRUE(timer.isStarted());
    // Turns the event loop until two ticks of the 5 ms timer have come, or five seconds have
    // passed; a second tick shows it repeats rather than firing once.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 5000);
    EXPECT_TRUE(timer.isStarted()); // repeating
}
