#pragma once

#include "store/StudioFiles.h"

class Dialogs;

namespace refusedfilesalert {

// Tells the user which chosen files a studio import refused and why (a FIFO
// chosen as a song reads "Not a regular file"); nothing when none was.
void alertRefusedFiles(Dialogs &dialogs, const RefusedFiles &refused);

} // namespace refusedfilesalert
