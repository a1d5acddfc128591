#pragma once

#include <QFlags>
#include <QMetaType>

// The store's two saved files. A change marks the file it touches, and only
// marked files are written: a decision or a cart change writes "library.json"
// alone, a settings, frame or layout change "globals.json" alone.
enum class SavedFile {
    globals = 0x1, // "globals.json": the studio data, shared with the studio's other computers
    library = 0x2, // "library.json": the session
};
Q_DECLARE_FLAGS(SavedFiles, SavedFile)
Q_DECLARE_OPERATORS_FOR_FLAGS(SavedFiles)
Q_DECLARE_METATYPE(SavedFiles)
