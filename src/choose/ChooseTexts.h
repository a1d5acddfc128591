#pragma once

#include <QString>

// The Choose section's own texts that depend on a number.
namespace choosetexts {

// The removal alert's message for `count` photos (one or more).
QString removalMessage(qsizetype count);
QString removalInformativeText();
// The compare bar's text for a selection of `count` (one or more).
QString compareBarText(qsizetype count);
QString cellToolTip();
// A tag or file name as a menu entry's text: shown as it is, "&" included
// (which would otherwise mark a shortcut letter).
QString menuText(QString name);

} // namespace choosetexts
