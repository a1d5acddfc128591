#pragma once

#include "ChooseKeyCommand.h"

// What the interactive reviewer does with a key press, the first rule that
// applies deciding: nothing without a photo shown or while the quick-tag
// panel is up; with Ctrl held only Ctrl-A (mark all) and Ctrl-D (mark none);
// otherwise lower-case q, 1 2 3 (decide and go on), f or F, the arrows,
// Escape and Return (close), then the studio tags' keys.
struct ReviewerKeyCommand
{
    enum class Action { pass, markAll, markNone, quickTag, decide, favourite, previous, next, close, tag };

    Action action = Action::pass;
    Decision decision = Decision::undecided; // for decide
    TagDef tag; // for tag

    bool handled() const { return action != Action::pass; }

    // Ctrl stands for command. `studioTags` are the studio's tags only.
    static ReviewerKeyCommand of(
        const ChooseKeyPress &press, bool hasPhoto, bool quickTagActive, const std::vector<TagDef> &studioTags);
};
