/*
 * Tests the reviewer's two pieces: ReviewerSession, which holds the photo list, the current index
 * and a set of marked IDs, and ReviewerKeyCommand::of, which turns one key press plus the view's
 * state and the studio's tags into an action. The session tests build photos with fresh UUIDs and
 * step, mark and unmark them. The key test runs a table of presses through the same call, then
 * checks the payload a command carries: the decision for a fixed key, or the matched tag.
 */
#include "choose/ReviewerKeyCommand.h"
#include "choose/ReviewerSession.h"

#include <gtest/gtest.h>

namespace {

using Action = ReviewerKeyCommand::Action;

// Builds n photos with fresh random IDs and the filenames p0.jpg, p1.jpg and so on; n of zero
// gives an empty list.
std::vector<ImageItem> photos(int n)
{
    std::vector<ImageItem> out;
    for (int i = 0; i < n; ++i) {
        ImageItem item;
        item.id = QUuid::createUuid();
        item.filename = QStringLiteral("p%1.jpg").arg(i);
        out.push_back(item);
    }
    return out;
}

TEST(ReviewerSessionTest, StartsAtTheGivenPhotoElseTheFirst)
{
    const std::vector<ImageItem> items = photos(3);
    // An ID found in the list selects its index; a fresh UUID matches no photo, so the session
    // falls back to index 0.
    EXPECT_EQ(ReviewerSession(items, items[2].id).index(), 2);
    EXPECT_EQ(ReviewerSession(items, QUuid::createUuid()).index(), 0);
}

TEST(ReviewerSessionTest, StepsStayInsideTheList)
{
    const std::vector<ImageItem> items = photos(2);
    ReviewerSession session(items, items[0].id);
    // previous() on the first photo leaves the index at 0 rather than wrapping round to the end.
    session.previous();
    EXPECT_EQ(session.index(), 0);
    // next() returns true when it moved; with two photos it goes from 0 to 1, which is the last.
    EXPECT_TRUE(session.next());
    EXPECT_TRUE(session.isLast());
    // On the last photo the reviewer closes instead.
    EXPECT_FALSE(session.next());
    EXPECT_EQ(session.index(), 1);
}

TEST(ReviewerSessionTest, MarksToggleAndCoverEveryPhoto)
{
    const std::vector<ImageItem> items = photos(3);
    ReviewerSession session(items, items[0].id);
    // Toggling the same ID twice leaves the set empty again; markAll then puts in every photo's
    // ID, three here.
    session.toggleMark(items[1].id);
    EXPECT_EQ(session.markedIDs(), QSet<QUuid> { items[1].id });
    session.toggleMark(items[1].id);
    EXPECT_TRUE(session.markedIDs().isEmpty());
    session.markAll();
    EXPECT_EQ(session.markedIDs().size(), 3);
    session.clearMarks();
    EXPECT_TRUE(session.markedIDs().isEmpty());
}

// One row of the key table: the key code and its text as the key event carries them, the held
// modifiers, whether a photo is on screen, whether the quick tag is active, and the action
// expected.
struct ReviewerKeyCase
{
    const char *name;
    int key;
    const char *characters;
    Qt::KeyboardModifiers modifiers;
    bool hasPhoto;
    bool quickTagActive;
    Action action;
};

TEST(ReviewerKeyCommandTest, KeysInTheirOrder)
{
    // Two studio tags: one whose key P has no fixed meaning, and one whose key 1 is also a fixed
    // key, so the table can show which of them wins.
    TagDef print;
    print.id = QUuid::createUuid();
    print.name = QStringLiteral("Print");
    print.key = QStringLiteral("P");
    TagDef shadowed;
    shadowed.id = QUuid::createUuid();
    shadowed.name = QStringLiteral("One");
    shadowed.key = QStringLiteral("1");
    const std::vector<TagDef> studio { print, shadowed };
    const Qt::KeyboardModifiers none;
    // What the rows pin down: Control with A or D marks all or none only without Shift, and
    // Control with any other key passes. Without a photo even arrows and Escape pass, and while
    // the quick tag is active the digit passes. Shift with F still favours, Shift with Q does not
    // start the quick tag, and a tag key matches in either case.
    const ReviewerKeyCase cases[] = {
        { "Ctrl-A marks all", Qt::Key_A, "a", Qt::ControlModifier, true, false, Action::markAll },
        { "Ctrl-Shift-A is no mark", Qt::Key_A, "A", Qt::ControlModifier | Qt::ShiftModifier, true, false, Action::pass },
        { "Ctrl-D marks none", Qt::Key_D, "d", Qt::ControlModifier, true, false, Action::markNone },
        { "Ctrl with a tag key", Qt::Key_P, "p", Qt::ControlModifier, true, false, Action::pass },
        { "Ctrl-1", Qt::Key_1, "1", Qt::ControlModifier, true, false, Action::pass },
        { "q", Qt::Key_Q, "q", none, true, false, Action::quickTag },
        { "Q", Qt::Key_Q, "Q", Qt::ShiftModifier, true, false, Action::pass },
        { "1", Qt::Key_1, "1", none, true, false, Action::decide },
        { "f", Qt::Key_F, "f", none, true, false, Action::favourite },
        { "F", Qt::Key_F, "F", Qt::ShiftModifier, true, false, Action::favourite },
        { "left", Qt::Key_Left, "", none, true, false, Action::previous },
        { "right", Qt::Key_Right, "", none, true, false, Action::next },
        { "Escape", Qt::Key_Escape, "", none, true, false, Action::close },
        { "Return", Qt::Key_Return, "\r", none, true, false, Action::close },
        { "studio tag key", Qt::Key_P, "p", none, true, false, Action::tag },
        { "studio tag key upper case", Qt::Key_P, "P", Qt::ShiftModifier, true, false, Action::tag },
        { "unknown key", Qt::Key_X, "x", none, true, false, Action::pass },
        { "no photo shown", Qt::Key_Right, "", none, false, false, Action::pass },
        { "no photo shown, Escape", Qt::Key_Escape, "", none, false, false, Action::pass },
        { "quick tag shown", Qt::Key_1, "1", none, true, true, Action::pass },
    };
    // Each row goes through of() with the studio tags; the row's name is streamed into the failure
    // message, so a failing row names itself.
    for (const ReviewerKeyCase &c : cases) {
        const ReviewerKeyCommand command = ReviewerKeyCommand::of(
            { c.key, QString::fromLatin1(c.characters), c.modifiers }, c.hasPhoto, c.quickTagActive, studio);
        EXPECT_EQ(command.action, c.action) << c.name;
    }
    // The fixed key wins over a tag with the same key.
    const ReviewerKeyCommand one = ReviewerKeyCommand::of({ Qt::Key_1, QStringLiteral("1"), none }, true, false, studio);
    // Key 1 yields the yes decision even though a studio tag also uses 1.
    EXPECT_EQ(one.decision, Decision::yes);
    const ReviewerKeyCommand tag = ReviewerKeyCommand::of({ Qt::Key_P, QStringLiteral("p"), none }, true, false, studio);
    // The tag action carries the whole matched TagDef, so its id is the Print tag's.
    EXPECT_EQ(tag.tag.id, print.id);
}

TEST(ReviewerKeyCommandTest, FolioTagsHaveNoKeys)
{
    // Only the studio's tags are given; a key of a Folio tag finds nothing.
    const ReviewerKeyCommand command
        = ReviewerKeyCommand::of({ Qt::Key_W, QStringLiteral("w"), Qt::KeyboardModifiers() }, true, false, {});
    // With an empty tag list, a letter with no fixed meaning finds no tag and passes.
    EXPECT_EQ(command.action, Action::pass);
}

} // namespace
