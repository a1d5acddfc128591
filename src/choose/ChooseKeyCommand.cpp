/*
 * Turns one key press and its context into a Choose command. It tries the cases in a fixed order
 * and returns the default pass command when none applies. of handles the guards, Delete and the
 * Ctrl shortcuts itself, then hands plain characters to ofCharacters. ofCharacters maps the
 * decision keys, F and the studio tags' keys.
 */
#include "ChooseKeyCommand.h"

#include "platform/KeyCharacters.h"

namespace {

using Action = ChooseKeyCommand::Action;

ChooseKeyCommand commandOf(Action action)
{
    ChooseKeyCommand c;
    c.action = action;
    return c;
}

} // namespace

ChooseKeyCommand ChooseKeyCommand::of(const ChooseKeyPress &press, const ChooseKeyContext &context)
{
    // Any guard makes the key pass before the key itself is looked at.
    if (!context.hasKeyWindow || context.keyWindowLevel != 0 || context.editingText)
        return {};
    const Qt::KeyboardModifiers mods = press.modifiers;
    const bool command = mods & Qt::ControlModifier;
    const bool optionOrControl = mods & (Qt::AltModifier | Qt::MetaModifier);
    // Delete counts only with a selection and no modifier other than Shift.
    if (keycharacters::isDeleteKey(press.key) && context.hasSelection && !command && !optionOrControl)
        return commandOf(Action::remove);
    const QString c = press.characters.toLower();
    if (command) {
        if (c == u"a")
            return commandOf(Action::selectAll);
        if (c == u"d")
            return commandOf(Action::selectNone);
        // Any other Ctrl key passes, even a letter that has a plain meaning.
        return {};
    }
    // Alt or Meta without Ctrl also passes.
    if (optionOrControl)
        return {};
    if (c == u"q" && context.hasSelection)
        return commandOf(Action::quickTag);
    return ofCharacters(press.characters, context);
}

ChooseKeyCommand ChooseKeyCommand::ofCharacters(const QString &characters, const ChooseKeyContext &context)
{
    if (!context.hasSelection)
        return {};
    const QString k = characters.toLower();
    ChooseKeyCommand c;
    if (k == u"1" || k == u"2" || k == u"3") {
        c.action = Action::decide;
        // 1 is yes, 2 maybe, 3 no.
        c.decision = k == u"1" ? Decision::yes : k == u"2" ? Decision::maybe : Decision::no;
        return c;
    }
    if (k == u"f")
        return commandOf(Action::favourite);
    // Tags are tried in stored order, so when two tags share a key the first wins; a tag with no
    // key never matches.
    for (const TagDef &tag : context.studioTags) {
        if (!tag.key.isEmpty() && tag.key.toLower() == k) {
            c.action = Action::tag;
            c.tag = tag;
            return c;
        }
    }
    return {};
}
