#pragma once

#include <QString>

#include <optional>

// Studio records keep bare file names that are joined onto one of the data
// folder's subfolders. Those names arrive from other computers through the
// settings sync, so a name is used only when it is one plain path component;
// anything else ("", ".", "..", a name holding "/" or "\") names no file.

namespace filenames {

// True when name is one plain component: not empty, not "." or "..", and
// without "/", "\" or a NUL character.
bool isPlainFileName(const QString &name);

// folder + "/" + name when name is plain; otherwise none.
std::optional<QString> filePathInFolder(const QString &folder, const QString &name);

// The last component of a path ("a/b/song.mp3" gives "song.mp3"); trailing
// slashes are ignored; a path of slashes only gives "".
QString lastPathComponent(const QString &path);

} // namespace filenames
