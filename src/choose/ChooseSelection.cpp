/*
 * Computes the next grid selection from the current one without changing it. Ranges are cut from
 * the visible ids in grid order, and toggles and additions go through CompareSession's helpers.
 * Only a plain click or a Ctrl toggle that adds a photo moves the anchor.
 */
#include "ChooseSelection.h"

#include "CompareSession.h"

#include <algorithm>

QList<QUuid> ChooseSelection::rangeTo(const QUuid &clicked, const QList<QUuid> &visible) const
{
    const qsizetype c = visible.indexOf(clicked);
    const qsizetype a = anchor ? visible.indexOf(*anchor) : -1;
    if (c < 0 || a < 0)
        return { clicked };
    // With visible A,B,C,D,E, anchor D and B clicked: a=3, c=1, so mid(1, 3) gives B,C,D.
    return visible.mid(std::min(a, c), std::abs(a - c) + 1);
}

ChooseSelection ChooseSelection::click(const QUuid &clicked, Qt::KeyboardModifiers modifiers, const QList<QUuid> &visible) const
{
    // Shift is tested before Ctrl, so Shift+Ctrl makes a range.
    if (modifiers & Qt::ShiftModifier)
        return { rangeTo(clicked, visible), anchor };
    if (modifiers & Qt::ControlModifier) {
        ChooseSelection next { CompareSession::toggled(ids, clicked), anchor };
        // Toggling a photo off leaves the old anchor in place, even if the anchor is no longer
        // selected.
        if (next.ids.contains(clicked))
            next.anchor = clicked;
        return next;
    }
    return { { clicked }, clicked };
}

ChooseSelection ChooseSelection::doubleClick(
    const QUuid &clicked, Qt::KeyboardModifiers modifiers, const QList<QUuid> &visible) const
{
    if (modifiers & Qt::ShiftModifier)
        return { rangeTo(clicked, visible), anchor };
    if (modifiers & Qt::ControlModifier)
        return { CompareSession::added(ids, clicked), anchor };
    // A double click inside a selection of several keeps it whole, so opens() reports compare for
    // all of them.
    if (ids.size() > 1 && ids.contains(clicked))
        return *this;
    return { { clicked }, anchor };
}

ChooseSelection::Opens ChooseSelection::opens() const
{
    return ids.size() >= 2 ? Opens::compare : Opens::reviewer;
}

ChooseSelection ChooseSelection::all(const QList<QUuid> &visible)
{
    // An empty grid yields no ids and no anchor.
    if (visible.isEmpty())
        return {};
    return { visible, visible.first() };
}
