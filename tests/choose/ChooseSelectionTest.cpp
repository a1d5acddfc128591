/*
 * Checks ChooseSelection, a value holding selected ids in order plus an optional anchor. The tests
 * cover what a single or double click turns it into, given the ids visible in grid order, as well
 * as what it opens and what select all makes. Each call returns a new selection, and that is
 * compared whole, anchor included. Photo p(5) is left out of visible(), so the tests can cover a
 * hidden anchor and a hidden selected photo.
 */
#include "choose/ChooseSelection.h"

#include <gtest/gtest.h>

namespace {

// Photos p0..p5 in grid order; p5 exists but is hidden by a filter.
QUuid p(int i)
{
    // The ids are made once, in a static, so p(i) returns the same id on every call. They are
    // random, so no order comes from their values.
    static const QList<QUuid> ids = [] {
        QList<QUuid> out;
        for (int k = 0; k < 6; ++k)
            out.append(QUuid::createUuid());
        return out;
    }();
    return ids[i];
}

// Grid order with p(5) left out, standing for a photo a filter hides.
QList<QUuid> visible()
{
    return { p(0), p(1), p(2), p(3), p(4) };
}

// Keeps the order given, and the comparisons depend on it; for example, a range from 4 up to 1
// must come out as 1, 2, 3, 4.
QList<QUuid> ps(std::initializer_list<int> indexes)
{
    QList<QUuid> out;
    for (int i : indexes)
        out.append(p(i));
    return out;
}

constexpr auto none = Qt::NoModifier;
constexpr auto shift = Qt::ShiftModifier;
constexpr auto ctrl = Qt::ControlModifier;

struct ClickCase
{
    const char *name;
    ChooseSelection before;
    int clicked;
    Qt::KeyboardModifiers modifiers;
    ChooseSelection after;
};

} // namespace

TEST(ChooseSelection, SingleClickTable)
{
    // A plain click replaces the selection and moves the anchor. Shift selects from the visible
    // anchor to the clicked photo in grid order and keeps the anchor; with no anchor, or a hidden
    // one, it selects only the clicked photo and leaves the anchor as it was. Ctrl toggles: adding
    // moves the anchor, removing keeps it.
    const std::vector<ClickCase> cases = {
        { "plain click selects only it and anchors there", { ps({ 1, 2 }), p(1) }, 3, none, { ps({ 3 }), p(3) } },
        { "alt and meta change nothing", { ps({ 1 }), p(1) }, 3, Qt::AltModifier | Qt::MetaModifier, { ps({ 3 }), p(3) } },
        { "shift range downwards", { ps({ 1 }), p(1) }, 3, shift, { ps({ 1, 2, 3 }), p(1) } },
        { "shift range upwards in grid order", { ps({ 4 }), p(4) }, 1, shift, { ps({ 1, 2, 3, 4 }), p(4) } },
        { "shift with ctrl is a range", { ps({ 1 }), p(1) }, 2, shift | ctrl, { ps({ 1, 2 }), p(1) } },
        { "shift without anchor selects only it, no anchor", { {}, std::nullopt }, 2, shift, { ps({ 2 }), std::nullopt } },
        { "shift with hidden anchor selects only it", { ps({ 5 }), p(5) }, 2, shift, { ps({ 2 }), p(5) } },
        { "shift on the anchor itself", { ps({ 2 }), p(2) }, 2, shift, { ps({ 2 }), p(2) } },
        { "ctrl adds and moves the anchor", { ps({ 1 }), p(1) }, 3, ctrl, { ps({ 1, 3 }), p(3) } },
        { "ctrl removes and keeps the anchor", { ps({ 1, 3, 4 }), p(4) }, 3, ctrl, { ps({ 1, 4 }), p(4) } },
        { "ctrl on a hidden selected photo removes it", { ps({ 5, 1 }), p(1) }, 5, ctrl, { ps({ 1 }), p(1) } },
    };
    for (const ClickCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.before.click(p(c.clicked), c.modifiers, visible()), c.after);
    }
}

TEST(ChooseSelection, DoubleClickTable)
{
    // A double click never deselects. Inside a selection of several it keeps all of them,
    // elsewhere it selects only the clicked photo, and ctrl adds the photo without repeating it.
    // Unlike a single click, a plain double click leaves the anchor where it was.
    const std::vector<ClickCase> cases = {
        { "on one of several selected keeps them", { ps({ 1, 2, 3 }), p(1) }, 2, none, { ps({ 1, 2, 3 }), p(1) } },
        { "on an unselected photo selects only it, anchor stays", { ps({ 1, 2 }), p(1) }, 4, none, { ps({ 4 }), p(1) } },
        { "on the one selected photo", { ps({ 2 }), p(2) }, 2, none, { ps({ 2 }), p(2) } },
        { "ctrl adds without repeating", { ps({ 1 }), p(1) }, 3, ctrl, { ps({ 1, 3 }), p(1) } },
        { "ctrl on a selected photo keeps the list", { ps({ 1, 3 }), p(1) }, 3, ctrl, { ps({ 1, 3 }), p(1) } },
        { "shift makes a range from the anchor", { ps({ 1 }), p(1) }, 3, shift, { ps({ 1, 2, 3 }), p(1) } },
    };
    for (const ClickCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.before.doubleClick(p(c.clicked), c.modifiers, visible()), c.after);
    }
}

TEST(ChooseSelection, TwoOrMoreCompareFewerReview)
{
    // opens() counts the ids, not the visible ones: two or more open compare, fewer open the
    // reviewer.
    EXPECT_EQ((ChooseSelection { ps({ 1, 2 }), {} }).opens(), ChooseSelection::Opens::compare);
    EXPECT_EQ((ChooseSelection { ps({ 1 }), {} }).opens(), ChooseSelection::Opens::reviewer);
    // A hidden or removed id still counts.
    EXPECT_EQ((ChooseSelection { ps({ 5, 1 }), {} }).opens(), ChooseSelection::Opens::compare);
}

TEST(ChooseSelection, SelectAllAnchorsAtTheFirstAndEmptiesWhenNothingIsVisible)
{
    // Select all anchors at the first visible id; with nothing visible it gives the default, empty
    // selection.
    EXPECT_EQ(ChooseSelection::all(visible()), (ChooseSelection { visible(), p(0) }));
    EXPECT_EQ(ChooseSelection::all({}), ChooseSelection {});
}
