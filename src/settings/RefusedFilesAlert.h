#pragma once

#include "store/StudioFiles.h"

#include <functional>

class Dialogs;
class QObject;

namespace refusedfilesalert {

// Tells the user which chosen files a studio import refused and why (a FIFO
// chosen as a song reads "Not a regular file"); nothing when none was.
void alertRefusedFiles(Dialogs &dialogs, const RefusedFiles &refused);

// What a studio import calls back with once its copies are in place: the
// alert above, unless `from` (the widget the import was asked from) has gone
// meanwhile.
std::function<void(RefusedFiles)> alertWhenDone(Dialogs &dialogs, QObject *from);

} // namespace refusedfilesalert
