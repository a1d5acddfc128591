#pragma once

#include <QKeyEvent>
#include <Qt>

#include <functional>

class QObject;

class KeyMonitor;

// The Choose section's process-wide watchers: one key handler slot that the
// section shown fills (and empties when hidden), and the modifiers held at
// the latest left mouse-button press, which decide what a click on a cell
// means even once the click is told later. Installed once on the program's
// key monitor and never removed.
namespace choosemonitors {

using KeyHandler = std::function<bool(const QKeyEvent &)>;

// Installs both watchers unless they are installed on this monitor already.
void install(KeyMonitor &monitor);
// The handler of the section shown; `owner` is the section.
void setKeyHandler(const QObject *owner, KeyHandler handler);
// Empties the slot when `owner` filled it; with no handler every key
// passes on.
void clearKeyHandler(const QObject *owner);
Qt::KeyboardModifiers lastMouseDownModifiers();

} // namespace choosemonitors
