/*
 * Tests AutosaveSchedule and AutosaveTimer. AutosaveSchedule decides from a SafetyNetState and an
 * injected clock whether an autosave or a backup is due. AutosaveTimer calls a tick function
 * repeatedly once started. Saves and backups are noted on the schedule, and later due checks
 * measure from those noted times.
 */
#include "AutosaveSchedule.h"
#include "AutosaveTimer.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {

const QDateTime kStart(QDate(2025, 3, 3), QTime(9, 0), Qt::UTC);

struct FakeClock
{
    QDateTime now = kStart;
    // The returned function captures this FakeClock, so the clock must outlive any schedule given
    // it. Each test declares the clock first so it is destroyed last. Assigning now moves the
    // schedule's time.
    AutosaveSchedule::Clock clock()
    {
        return [this] { return now; };
    }
    void at(const char *hms) { now = QDateTime(kStart.date(), QTime::fromString(QString::fromLatin1(hms)), Qt::UTC); }
};

// A state in which both an autosave and a backup are due. Each table row changes one field of it.
SafetyNetState working()
{
    SafetyNetState s;
    s.bucketingStarted = true;
    s.folioDirty = true;
    s.hasCurrentFolio = true;
    s.hasContent = true;
    s.autosaveMinutes = 2;
    return s;
}

} // namespace

TEST(AutosaveSchedule, AutosaveComesOnTheFirstTickPastTheInterval)
{
    FakeClock clock;
    AutosaveSchedule schedule(clock.clock());
    clock.at("09:59:00");
    // With a two-minute interval measured from this save, the first due tick is 10:01:00, even
    // though the change came at 10:00:00.
    schedule.noteFolioSaved();
    clock.at("10:00:00"); // a change: the Folio is dirty again
    const SafetyNetState state = working();
    for (const char *tick : {"10:00:20", "10:00:40", "10:00:59"}) {
        clock.at(tick);
        EXPECT_FALSE(schedule.autosaveDue(state)) << tick;
    }
    clock.at("10:01:00");
    EXPECT_TRUE(schedule.autosaveDue(state));
    schedule.noteFolioSaved();
    SafetyNetState saved = state;
    saved.folioDirty = false;
    clock.at("10:05:00");
    EXPECT_FALSE(schedule.autosaveDue(saved));
    EXPECT_TRUE(schedule.autosaveDue(state)); // dirty again: due once the interval has passed
}

TEST(AutosaveSchedule, ConditionsTable)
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
    const Case cases[] = {
        {"all conditions hold", working(), true, true},
        {"no decision yet", with([](auto &s) { s.bucketingStarted = false; }), false, false},
        {"nothing changed", with([](auto &s) { s.folioDirty = false; }), false, true},
        {"never saved to a file", with([](auto &s) { s.hasCurrentFolio = false; }), false, true},
        {"autosave off", with([](auto &s) { s.autosaveMinutes = 0; }), false, true},
        {"negative minutes", with([](auto &s) { s.autosaveMinutes = -1; }), false, true},
        {"no photos or cart lines", with([](auto &s) { s.hasContent = false; }), true, false},
    };
    FakeClock clock;
    AutosaveSchedule schedule(clock.clock());
    // No save is noted here and the clock is an hour past kStart, so only the state fields decide
    // each row. Autosave needs a started session, a dirty Folio, a current file and positive
    // minutes. Backup needs only a started session and content.
    clock.now = kStart.addSecs(3600);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(schedule.autosaveDue(c.state), c.autosave);
        EXPECT_EQ(schedule.backupDue(c.state), c.backup);
    }
}

TEST(AutosaveSchedule, BackupAtOnceThenEveryTenMinutes)
{
    FakeClock clock;
    AutosaveSchedule schedule(clock.clock());
    const SafetyNetState state = working();
    EXPECT_FALSE(schedule.lastBackup());
    EXPECT_TRUE(schedule.backupDue(state)); // no backup yet in this run
    schedule.noteBackupWritten();
    EXPECT_EQ(schedule.lastBackup(), kStart);
    // Backups fall due 600 s after the last one, so 599 s is one second too soon.
    clock.now = kStart.addSecs(599);
    EXPECT_FALSE(schedule.backupDue(state));
    clock.now = kStart.addSecs(600);
    EXPECT_TRUE(schedule.backupDue(state));
    // A failed backup does not note a time: the next tick tries again.
    clock.now = kStart.addSecs(620);
    EXPECT_TRUE(schedule.backupDue(state));
}

TEST(AutosaveTimer, StartsOnceAndCallsTheTick)
{
    int ticks = 0;
    AutosaveTimer timer([&] { ++ticks; }, std::chrono::milliseconds(5));
    EXPECT_FALSE(timer.isStarted());
    timer.start();
    timer.start();
    EXPECT_TRUE(timer.isStarted());
    // The macro spins the event loop for up to 5 s. Two counted ticks from the 5 ms timer show it
    // fires more than once after the doubled start.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 5000);
    EXPECT_TRUE(timer.isStarted()); // repeating
}
