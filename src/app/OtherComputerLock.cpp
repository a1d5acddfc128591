/*
 * Asks the photographer whether to open a data folder whose lock names another computer. question
 * builds the warning naming that computer; askToOpenAnyway logs the situation, shows that warning
 * through Dialogs, and then either takes the lock over or ends the start with the lock untouched.
 */
#include "OtherComputerLock.h"

#include "model/SystemLog.h"

namespace othercomputerlock {

AlertRequest question(const QString &computer)
{
    // "Open Anyway" is the one that can lose work: Return and Escape quit.
    return dialogs::destructiveQuestion(QStringLiteral("Kestova may be open on another computer."),
        QStringLiteral("Your Kestova library was last opened on \u201c%1\u201d, and it may still be open there. If you open it "
                       "here while it is open there, the two computers save over each other's changes.\n\n"
                       "Open it here only if Kestova is closed on \u201c%1\u201d.")
            .arg(computer),
        QStringLiteral("Open Anyway"), QStringLiteral("Quit"));
}

InstanceLock::Outcome askToOpenAnyway(InstanceLock &lock, Dialogs &dialogs)
{
    const QString computer = lock.holderComputer();
    systemlog::logSystem(
        QStringLiteral("the data folder's lock names another computer, \u201c%1\u201d; asking whether to open anyway")
            .arg(computer));
    // Only answer 0, "Open Anyway", goes on; any other answer, Quit included, leaves the folder
    // and its lock as they were.
    if (dialogs.alert(question(computer)) != 0) {
        systemlog::logSystem(QStringLiteral("left to \u201c%1\u201d; this start ends").arg(computer));
        return InstanceLock::Outcome::HeldOnAnotherComputer;
    }
    // The takeover's own outcome is passed back unchanged, so a failed takeover reaches the caller
    // too.
    return lock.takeOver();
}

} // namespace othercomputerlock
