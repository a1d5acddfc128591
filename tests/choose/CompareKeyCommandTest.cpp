/*
 * Tests CompareKeyCommand::of, which turns a key, its typed text, whether the quick tag panel is
 * active and whether a photo is picked into an action with a decision. It also tests
 * compareactions::decide and end on a session of three photos over an observed store. decide keeps
 * a photo that is already in the chosen bucket; it drops a photo whose bucket changes, or that the
 * store does not hold, and clears the pick in those cases. end empties the session.
 */
#include "choose/CompareKeyCommand.h"

#include "choose/CompareActions.h"
#include "choose/CompareSession.h"
#include "store/ContentStore.h"
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

using Action = CompareKeyCommand::Action;

// One key press per row, with the expected action and decision.
struct CompareKeyCase
{
    int key;
    const char *characters;
    bool quickTagActive;
    bool hasPick;
    Action action;
    Decision decision;
};

TEST(CompareKeyCommandTest, KeysWithAndWithoutAPick)
{
    // Lowercase q opens the quick tag with or without a pick, but "Q" passes; Escape ends the
    // comparison unless the panel is active; 1, 2 and 3 decide yes, maybe and no only with a pick
    // and no panel; f in either case needs a pick; 4 and Return pass; and every action other than
    // decide carries undecided.
    const CompareKeyCase cases[] = {
        { Qt::Key_Q, "q", false, false, Action::quickTag, Decision::undecided },
        { Qt::Key_Q, "q", false, true, Action::quickTag, Decision::undecided },
        { Qt::Key_Q, "Q", false, true, Action::pass, Decision::undecided },
        { Qt::Key_Escape, "", false, false, Action::end, Decision::undecided },
        { Qt::Key_Escape, "", true, false, Action::pass, Decision::undecided },
        { Qt::Key_1, "1", false, false, Action::pass, Decision::undecided },
        { Qt::Key_1, "1", false, true, Action::decide, Decision::yes },
        { Qt::Key_2, "2", false, true, Action::decide, Decision::maybe },
        { Qt::Key_3, "3", false, true, Action::decide, Decision::no },
        { Qt::Key_3, "3", true, true, Action::pass, Decision::undecided },
        { Qt::Key_F, "f", false, true, Action::favourite, Decision::undecided },
        { Qt::Key_F, "F", false, true, Action::favourite, Decision::undecided },
        { Qt::Key_F, "f", false, false, Action::pass, Decision::undecided },
        { Qt::Key_4, "4", false, true, Action::pass, Decision::undecided },
        { Qt::Key_Return, "\r", false, true, Action::pass, Decision::undecided },
    };
    for (const CompareKeyCase &c : cases) {
        const CompareKeyCommand command
            = CompareKeyCommand::of(c.key, QString::fromLatin1(c.characters), c.quickTagActive, c.hasPick);
        // The typed text and pick flag name the failing row.
        EXPECT_EQ(command.action, c.action) << c.characters << " pick " << c.hasPick;
        EXPECT_EQ(command.decision, c.decision) << c.characters;
    }
}

struct CompareActionsTest : ::testing::Test
{
    StoreFixture fx;
    std::unique_ptr<ContentStore> store;
    CompareSession session;
    QList<QUuid> ids;

    // Photo a starts as maybe and is picked, with all three photos in the session.
    void SetUp() override
    {
        store = fx.makeObservedStore();
        std::vector<ImageItem> items;
        for (const char *name : { "a.jpg", "b.jpg", "c.jpg" }) {
            items.push_back(fx.makeImage(QString::fromLatin1(name)));
            ids.append(items.back().id);
        }
        items[0].decision = Decision::maybe;
        store->setItems(items);
        session.setIds(ids);
        session.setSelectedID(ids[0]);
    }
};

TEST_F(CompareActionsTest, TheSameBucketKeepsThePhoto)
{
    compareactions::decide(*store, session, Decision::maybe, ids[0]);
    EXPECT_EQ(session.ids(), ids);
    EXPECT_EQ(session.selectedID(), ids[0]);
}

TEST_F(CompareActionsTest, ANewBucketTakesThePhotoOut)
{
    // Yes differs from a's maybe, so the store changes, a leaves the session and the pick is
    // cleared.
    compareactions::decide(*store, session, Decision::yes, ids[0]);
    EXPECT_EQ(store->items()[0].decision, Decision::yes);
    EXPECT_EQ(session.ids(), (QList<QUuid> { ids[1], ids[2] }));
    EXPECT_FALSE(session.selectedID().has_value());
}

TEST_F(CompareActionsTest, APhotoGoneFromTheFolioLeaves)
{
    // The random id is in the session but not in the store; deciding it still removes it and
    // clears the pick.
    const QUuid gone = QUuid::createUuid();
    session.setIds({ ids[1], gone });
    session.setSelectedID(gone);
    compareactions::decide(*store, session, Decision::no, gone);
    EXPECT_EQ(session.ids(), QList<QUuid> { ids[1] });
    EXPECT_FALSE(session.selectedID().has_value());
}

TEST_F(CompareActionsTest, EscapeEndsTheComparison)
{
    compareactions::end(session);
    EXPECT_TRUE(session.ids().isEmpty());
    EXPECT_FALSE(session.selectedID().has_value());
}

} // namespace
