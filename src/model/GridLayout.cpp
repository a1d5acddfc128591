/*
 * Holds the fixed grid presets of the collage and cluster pickers and finds a preset by id. Each
 * table is a function-local static built on its first call and returned by reference. An unknown
 * id falls back to the table's first entry.
 */
#include "GridLayout.h"

namespace {

GridLayout preset(const char *id, const char *name, qint64 rows, qint64 cols)
{
    return GridLayout { QString::fromUtf8(id), QString::fromUtf8(name), rows, cols };
}

} // namespace

namespace gridlayout {

const std::vector<GridLayout> &collageGridPresets()
{
    static const std::vector<GridLayout> table {
        preset("1x2", "2 across", 1, 2),
        preset("2x1", "2 stacked", 2, 1),
        preset("2x2", "4 grid", 2, 2),
        preset("1x3", "3 across", 1, 3),
        preset("3x1", "3 stacked", 3, 1),
        preset("2x3", "6 grid", 2, 3),
    };
    return table;
}

const std::vector<GridLayout> &clusterGridPresets()
{
    static const std::vector<GridLayout> table {
        preset("1x3", "Triptych (3 across)", 1, 3),
        preset("1x2", "Pair (2 across)", 1, 2),
        preset("2x1", "Stack (2 high)", 2, 1),
        preset("2x2", "2\u00D72 cluster", 2, 2),
        preset("1x4", "Row of 4", 1, 4),
    };
    return table;
}

GridLayout gridLayoutForID(const QString &id, const std::vector<GridLayout> &table)
{
    for (const auto &g : table) {
        if (g.id == id)
            return g;
    }
    // An id missing from the table, such as "3x3" in the cluster table, returns "1x3". An empty
    // table gives a default-built one-by-one grid.
    return table.empty() ? GridLayout {} : table.front();
}

} // namespace gridlayout
