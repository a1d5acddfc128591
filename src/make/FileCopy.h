#pragma once

#include <QString>

// Copies the regular file at source to a new file at target (nothing may
// exist there yet). The kernel copies the bytes where it can (a reflink on
// file systems that share blocks, else copy_file_range), otherwise they are
// streamed through one buffer; nothing is read whole into memory. A copy
// that fails part-way (disk full, no permission) leaves no file at target.
// On failure, error (when given) holds the system's reason.
bool copyRegularFile(const QString &source, const QString &target, QString *error = nullptr);
