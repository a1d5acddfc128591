#pragma once

#include "model/Decision.h"
#include "model/TagDef.h"

#include <QString>
#include <Qt>

#include <vector>

// One key press as the Choose section reads it.
struct ChooseKeyPress
{
    int key = 0;
    // Typed with every modifier but Shift ignored (keyCharacters).
    QString characters;
    Qt::KeyboardModifiers modifiers;
};

// Where the key was typed and what the section holds at that moment.
struct ChooseKeyContext
{
    bool hasKeyWindow = true;
    // 0 for the main window and ordinary dialogs.
    int keyWindowLevel = 0;
    bool editingText = false;
    bool hasSelection = false;
    // The studio's tags in stored order; the Folio's own tags have no keys.
    std::vector<TagDef> studioTags;
};

// What the Choose section does with a key press. Everything but `pass`
// consumes the key; the action itself runs after the key has been consumed.
struct ChooseKeyCommand
{
    enum class Action { pass, remove, selectAll, selectNone, quickTag, decide, favourite, tag };

    Action action = Action::pass;
    Decision decision = Decision::undecided; // for decide
    TagDef tag; // for tag

    bool consumes() const { return action != Action::pass; }

    // The guards in their order (no key window, a raised window, text being
    // edited), then Delete, Ctrl-A and Ctrl-D, Q, 1 2 3, F and the studio
    // tags' keys. Ctrl stands for command, Alt for option, Meta for control.
    static ChooseKeyCommand of(const ChooseKeyPress &press, const ChooseKeyContext &context);
    // The single keys that act on the visible selection: 1, 2, 3, F and the
    // studio tags' keys, compared lower-cased.
    static ChooseKeyCommand ofCharacters(const QString &characters, const ChooseKeyContext &context);
};
