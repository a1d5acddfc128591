#pragma once

#include <QString>

// The Choose section's own texts that depend on a number.
class ChooseTexts
{
public:
    // The removal alert's message for `count` photos (one or more).
    static QString removalMessage(qsizetype count);
    static QString removalInformativeText();
    // The compare bar's text for a selection of `count` (one or more).
    static QString compareBarText(qsizetype count);
    static QString cellToolTip();
    // A tag or file name as a menu entry's text: shown as it is, "&" included
    // (which would otherwise mark a shortcut letter).
    static QString menuText(QString name);
};
