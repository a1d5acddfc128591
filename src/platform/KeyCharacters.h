#pragma once

#include <QString>

class QKeyEvent;

namespace keycharacters {

// What a key press types when every modifier but Shift is ignored, taken from
// the keyboard layout: Shift-1 gives "!", Shift-F gives "F", Ctrl-A gives "a".
// Empty for keys that type nothing (arrows, function keys, Delete, Escape).
QString keyCharacters(const QKeyEvent &event);

// The two delete keys, told apart from the characters by key: Backspace (the
// key labelled Delete on some keyboards) and Delete (forward delete).
bool isDeleteKey(int key);

} // namespace keycharacters
