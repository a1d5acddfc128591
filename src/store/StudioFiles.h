#pragma once

#include "model/Result.h"

#include <QString>

#include <optional>
#include <vector>

// File steps of the studio's own files (songs, intro song, logo, welcome
// images, room photos, frame swatches). Their names arrive from settings that
// other computers sync, so every name is used only when it is one plain file
// name (see isPlainFileName).

// A file a studio import could not take, and why ("Not a regular file").
struct RefusedFile
{
    QString name; // the chosen file's own name
    QString reason;

    bool operator==(const RefusedFile &) const = default;
};
using RefusedFiles = std::vector<RefusedFile>;

namespace studiofiles {

// Copies source to target through a temporary file beside target that is
// renamed over it only once every byte is written, so an existing file of
// that name is replaced only by a complete copy (a link there is replaced
// too, never written through). Only a regular file is copied, and opening it
// never blocks (see RegularFile.h).
Result<void> copyFileReplacing(const QString &source, const QString &target);

// Deletes folder/name when name is a plain file name and the entry there is a
// regular file (or a link, which alone is removed); never a folder. True when
// something was deleted.
bool removeStudioFile(const QString &folder, const QString &name);

// True when both paths name the same existing file.
bool isSameFile(const QString &a, const QString &b);

} // namespace studiofiles
