#pragma once

#include "platform/Dialogs.h"
#include "platform/InstanceLock.h"

// A start on a data folder whose lock names another computer, which this one
// cannot ask whether Kestova still runs there. Two copies on one folder save
// over each other's changes, so the photographer decides: open here anyway,
// which takes the lock over, or quit without touching the folder.
namespace othercomputerlock {

// The question, naming the computer.
AlertRequest question(const QString &computer);

// Asks after acquire() gave HeldOnAnotherComputer. Held: "Open Anyway" took
// the lock and this start goes on. HeldOnAnotherComputer: the photographer
// chose "Quit"; the folder is as it was. HeldElsewhere or Unlockable as
// InstanceLock::takeOver() gives them.
InstanceLock::Outcome askToOpenAnyway(InstanceLock &lock, Dialogs &dialogs);

} // namespace othercomputerlock
