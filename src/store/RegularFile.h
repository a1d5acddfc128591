#pragma once

#include "model/Result.h"

#include <QString>

// Opening a file from outside for reading without ever blocking: a FIFO, a
// device or a socket chosen in its place would hold the open (or the first
// read) for good. The file is opened non-blocking, refused unless it is a
// regular file, and only then switched to ordinary blocking reads.

namespace regularfile {

// The text a refusal carries.
QString notRegularFileText();

// A read-only descriptor (close-on-exec) of the regular file at path, which
// the caller closes, or the reason it cannot be had: the system's error text,
// or notRegularFileText().
Result<int> openRegularFile(const QString &path);

} // namespace regularfile
