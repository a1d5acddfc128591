#pragma once

#include <QString>

class Dialogs;

namespace settingsconfirm {

// Asks before a step that cannot be undone: a modal alert with the title as
// its message and the message below it, and the buttons "Continue" and
// "Cancel". The step overwrites something, so "Cancel" is the default: true
// only when "Continue" was chosen; "Cancel", Return, Escape and closing the
// alert give false.
bool confirm(Dialogs &dialogs, const QString &title, const QString &message);

} // namespace settingsconfirm
