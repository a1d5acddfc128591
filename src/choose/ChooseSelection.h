#pragma once

#include <QList>
#include <QUuid>
#include <Qt>

#include <optional>

// The Choose grid's selection as the mouse changes it: the selected ids in
// the order they were added, and the photo from which a shift-click range
// starts. Pure: every step returns the next selection.
struct ChooseSelection
{
    QList<QUuid> ids;
    std::optional<QUuid> anchor;

    // What a double click opens once it has changed the selection.
    enum class Opens { compare, reviewer };

    // The visible ids from the anchor to `clicked`, in grid order whichever
    // way the range runs; only `clicked` when it or the anchor is not visible
    // or there is no anchor.
    QList<QUuid> rangeTo(const QUuid &clicked, const QList<QUuid> &visible) const;

    // A single click, with the modifiers held when the button went down:
    // Shift makes a range (anchor kept), Ctrl toggles the photo (anchor moves
    // to it when it joins), nothing selects only it. Alt and Meta change
    // nothing.
    ChooseSelection click(const QUuid &clicked, Qt::KeyboardModifiers modifiers, const QList<QUuid> &visible) const;
    // A double click: Shift makes a range, Ctrl adds the photo, nothing keeps
    // a selection of several that holds the photo and else selects only it.
    // The anchor never moves.
    ChooseSelection doubleClick(const QUuid &clicked, Qt::KeyboardModifiers modifiers, const QList<QUuid> &visible) const;
    // Two or more ids compare; fewer open the reviewer.
    Opens opens() const;

    // Ctrl-A: every visible photo, anchored at the first.
    static ChooseSelection all(const QList<QUuid> &visible);

    bool operator==(const ChooseSelection &) const = default;
};
