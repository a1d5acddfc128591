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
};
