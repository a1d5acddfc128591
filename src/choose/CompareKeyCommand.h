#pragma once

#include "model/Decision.h"

#include <QString>

// What the interactive compare grid does with a key press: lower-case q opens
// the quick tag, Escape ends the comparison, and with a picked photo 1, 2, 3
// decide it and f or F toggles its favourite. Nothing while the quick-tag
// panel is shown (its field takes the keys).
struct CompareKeyCommand
{
    enum class Action { pass, quickTag, end, decide, favourite };

    Action action = Action::pass;
    Decision decision = Decision::undecided; // for decide

    bool handled() const { return action != Action::pass; }

    // `characters` as typed with every modifier but Shift ignored.
    static CompareKeyCommand of(int key, const QString &characters, bool quickTagActive, bool hasPick);
};
