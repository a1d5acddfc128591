/*
 * Checks how ChooseKeyCommand turns one key press and a context into an Action, and that
 * consumes() is true exactly when that action is not pass. The context says whether anything is
 * selected and which studio tags exist; a fresh one is built for each case. The first test is a
 * table over modifiers, selection and tag keys. The second shows that a missing key window, a
 * raised window level or text editing each make a press pass, even one that is otherwise consumed.
 * The third checks ofCharacters for decisions and for picking a tag.
 */
#include "choose/ChooseKeyCommand.h"

#include <gtest/gtest.h>

namespace {

using Action = ChooseKeyCommand::Action;

// Sets only the name and key, so any other TagDef field keeps its default.
TagDef tag(const QString &name, const QString &key)
{
    TagDef t;
    t.name = name;
    t.key = key;
    return t;
}

// kTag and kLater share a letter in different case, which shows that the first tag in list order
// wins for either case. qTag shows that q opens the quick tag rather than a studio tag.
const TagDef kTag = tag(QStringLiteral("Keep"), QStringLiteral("k"));
const TagDef kLater = tag(QStringLiteral("Kitchen"), QStringLiteral("K"));
const TagDef qTag = tag(QStringLiteral("Quiet"), QStringLiteral("q"));
const TagDef noKey = tag(QStringLiteral("Plain"), QString());

ChooseKeyContext context(bool hasSelection)
{
    ChooseKeyContext c;
    c.hasSelection = hasSelection;
    // The order matters. noKey comes first to show that an empty key never matches, and kTag comes
    // before kLater so that "K" resolves to kTag.
    c.studioTags = { noKey, kTag, kLater, qTag };
    return c;
}

// One row of the table: the key code, the text it types, the modifiers, whether anything is
// selected, and the action expected.
struct KeyCase
{
    const char *name;
    int key;
    QString characters;
    Qt::KeyboardModifiers modifiers;
    bool hasSelection;
    Action action;
};

} // namespace

TEST(ChooseKeyCommand, KeyTable)
{
    const auto none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier,
               meta = Qt::MetaModifier;
    // Shift is ignored for delete and letters, but ctrl or alt make delete pass. Select all needs
    // no selection, while every other command does. The typed text decides, not the key code:
    // shift-1 types "!", so it passes, while keypad 3 still decides.
    const std::vector<KeyCase> cases = {
        { "backspace removes", Qt::Key_Backspace, "", none, true, Action::remove },
        { "forward delete removes", Qt::Key_Delete, "", none, true, Action::remove },
        { "shift-delete removes", Qt::Key_Backspace, "", shift, true, Action::remove },
        { "ctrl-delete passes", Qt::Key_Backspace, "", ctrl, true, Action::pass },
        { "alt-delete passes", Qt::Key_Delete, "", alt, true, Action::pass },
        { "delete with nothing selected passes", Qt::Key_Backspace, "", none, false, Action::pass },
        { "ctrl-a selects all", Qt::Key_A, "a", ctrl, false, Action::selectAll },
        { "ctrl-shift-a selects all", Qt::Key_A, "A", ctrl | shift, true, Action::selectAll },
        { "ctrl-d selects none", Qt::Key_D, "d", ctrl, true, Action::selectNone },
        { "ctrl-f passes", Qt::Key_F, "f", ctrl, true, Action::pass },
        { "ctrl-1 passes", Qt::Key_1, "1", ctrl, true, Action::pass },
        { "alt-1 passes", Qt::Key_1, "1", alt, true, Action::pass },
        { "meta-f passes", Qt::Key_F, "f", meta, true, Action::pass },
        { "q opens the quick tag over a q studio tag", Qt::Key_Q, "q", none, true, Action::quickTag },
        { "shift-q opens the quick tag", Qt::Key_Q, "Q", shift, true, Action::quickTag },
        { "q with nothing selected passes", Qt::Key_Q, "q", none, false, Action::pass },
        { "1 decides", Qt::Key_1, "1", none, true, Action::decide },
        { "keypad 3 decides", Qt::Key_3, "3", Qt::KeypadModifier, true, Action::decide },
        { "shift-1 types ! and passes", Qt::Key_Exclam, "!", shift, true, Action::pass },
        { "1 with nothing selected passes", Qt::Key_1, "1", none, false, Action::pass },
        { "f favourites", Qt::Key_F, "f", none, true, Action::favourite },
        { "shift-f favourites", Qt::Key_F, "F", shift, true, Action::favourite },
        { "f with nothing selected passes", Qt::Key_F, "f", none, false, Action::pass },
        { "a studio tag's key", Qt::Key_K, "k", none, true, Action::tag },
        { "shift with a studio tag's key", Qt::Key_K, "K", shift, true, Action::tag },
        { "tag key with nothing selected passes", Qt::Key_K, "k", none, false, Action::pass },
        { "a key without a command passes", Qt::Key_Z, "z", none, true, Action::pass },
        { "escape passes", Qt::Key_Escape, "\x1b", none, true, Action::pass },
        { "a key that types nothing passes", Qt::Key_Left, "", none, true, Action::pass },
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ChooseKeyCommand command = ChooseKeyCommand::of({ c.key, c.characters, c.modifiers }, context(c.hasSelection));
        EXPECT_EQ(command.action, c.action);
        // consumes() must mirror the action, so a passed key always goes on to the rest of the
        // window.
        EXPECT_EQ(command.consumes(), c.action != Action::pass);
    }
}

// Select all needs no selection and remove does, so both kinds are checked against each guard. The
// default context must still consume, which shows that its defaults pass every guard.
TEST(ChooseKeyCommand, GuardsComeFirst)
{
    const ChooseKeyPress selectAll { Qt::Key_A, QStringLiteral("a"), Qt::ControlModifier };
    const ChooseKeyPress remove { Qt::Key_Delete, QString(), Qt::NoModifier };
    for (const ChooseKeyPress &press : { selectAll, remove }) {
        ChooseKeyContext noWindow = context(true);
        noWindow.hasKeyWindow = false;
        ChooseKeyContext raised = context(true);
        raised.keyWindowLevel = 1000;
        ChooseKeyContext editing = context(true);
        editing.editingText = true;
        for (const ChooseKeyContext &c : { noWindow, raised, editing })
            EXPECT_FALSE(ChooseKeyCommand::of(press, c).consumes());
        EXPECT_TRUE(ChooseKeyCommand::of(press, context(true)).consumes());
    }
}

TEST(ChooseKeyCommand, DecisionsAndTheFirstStudioTagWithTheKey)
{
    const ChooseKeyContext c = context(true);
    // The three digits map in order to yes, maybe and no.
    EXPECT_EQ(ChooseKeyCommand::ofCharacters(QStringLiteral("1"), c).decision, Decision::yes);
    EXPECT_EQ(ChooseKeyCommand::ofCharacters(QStringLiteral("2"), c).decision, Decision::maybe);
    EXPECT_EQ(ChooseKeyCommand::ofCharacters(QStringLiteral("3"), c).decision, Decision::no);
    // "k" and "K" keys: the first in the settings wins, in either case.
    EXPECT_EQ(ChooseKeyCommand::ofCharacters(QStringLiteral("K"), c).tag, kTag);
    // The tag without a key is never reached, not even by an empty text.
    EXPECT_EQ(ChooseKeyCommand::ofCharacters(QString(), c).action, Action::pass);
    // A whole text is compared, not its first character.
    EXPECT_EQ(ChooseKeyCommand::ofCharacters(QStringLiteral("kk"), c).action, Action::pass);
}
