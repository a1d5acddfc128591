#pragma once

#include <QColor>

#include <optional>

// How a mount board looks: its fill, an optional keyline just outside every
// opening, and whether it is double (a light under-board shows round each
// opening).
struct MountStyle
{
    QColor fill = defaultFill();
    std::optional<QColor> keyline;
    bool isDouble = false;

    bool operator==(const MountStyle &) const = default;

    // The board of a design without a mount or without a studio colour.
    static QColor defaultFill() { return QColor::fromRgbF(0.97f, 0.97f, 0.97f); }
};
