#pragma once

#include "model/Result.h"

#include <QString>

namespace filecopy {

// Copies the regular file at source to target. The kernel copies the bytes
// where it can (a reflink on file systems that share blocks, else
// copy_file_range), otherwise they are streamed through one buffer; nothing
// is read whole into memory. The copy goes into a temporary file of the given
// kind beside target (see AtomicFile) and replaces target only once it is
// complete and on disk: a copy that fails part-way (disk full, no permission)
// leaves target as it was and no temporary file. A failure holds the
// system's reason.
Result<void> copyRegularFile(const QString &source, const QString &target, const QString &temporaryKind);

} // namespace filecopy
