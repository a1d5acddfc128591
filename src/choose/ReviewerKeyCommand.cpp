/*
 * Maps one reviewer key press to a ReviewerKeyCommand by checking Ctrl combinations, then q, then
 * the navigation keys, and finally handing the characters to ChooseKeyCommand::ofCharacters, so
 * decisions, favourite and studio tag keys read as in the Choose grid.
 */
#include "ReviewerKeyCommand.h"

namespace {
ReviewerKeyCommand commandOf(ReviewerKeyCommand::Action action)
{
    ReviewerKeyCommand c;
    c.action = action;
    return c;
}
} // namespace

ReviewerKeyCommand ReviewerKeyCommand::of(
    const ChooseKeyPress &press, bool hasPhoto, bool quickTagActive, const std::vector<TagDef> &studioTags)
{
    if (!hasPhoto || quickTagActive)
        return {};
    // Any other Ctrl combination passes, so Ctrl with a digit or a tag key does nothing here.
    if (press.modifiers.testFlag(Qt::ControlModifier)) {
        if (press.characters == u"a")
            return commandOf(Action::markAll);
        if (press.characters == u"d")
            return commandOf(Action::markNone);
        return {};
    }
    if (press.characters == u"q")
        return commandOf(Action::quickTag);
    switch (press.key) {
    case Qt::Key_Left:
        return commandOf(Action::previous);
    case Qt::Key_Right:
        return commandOf(Action::next);
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return commandOf(Action::close);
    default:
        break;
    }
    // 1 2 3, F and the studio tags' keys read as in the Choose grid.
    ChooseKeyContext context;
    // hasSelection is set because the shown photo stands in for the selection; the hasPhoto check
    // above guarantees there is one.
    context.hasSelection = true;
    context.studioTags = studioTags;
    const ChooseKeyCommand single = ChooseKeyCommand::ofCharacters(press.characters, context);
    ReviewerKeyCommand c;
    switch (single.action) {
    case ChooseKeyCommand::Action::decide:
        c.action = Action::decide;
        c.decision = single.decision;
        break;
    case ChooseKeyCommand::Action::favourite:
        c.action = Action::favourite;
        break;
    case ChooseKeyCommand::Action::tag:
        c.action = Action::tag;
        c.tag = single.tag;
        break;
    // Any other Choose action leaves the command at pass.
    default:
        break;
    }
    return c;
}
