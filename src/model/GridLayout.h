#pragma once

#include <QString>

#include <vector>

// A built-in grid preset of the collage and cluster pickers.
struct GridLayout
{
    QString id; // rows, "x", columns: "2x3"
    QString name;
    qint64 rows = 1;
    qint64 cols = 1;

    bool operator==(const GridLayout &) const = default;
};

namespace gridlayout {

// The collage picker's presets (also used for Wall Art), in picker order.
const std::vector<GridLayout> &collageGridPresets();
// The cluster picker's presets, in picker order.
const std::vector<GridLayout> &clusterGridPresets();

// The first preset with exactly this id, else the table's first entry (a
// one-cell grid for an empty table).
GridLayout gridLayoutForID(const QString &id, const std::vector<GridLayout> &table);

} // namespace gridlayout
