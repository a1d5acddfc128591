/*
 * Supplies the designer's fixed lists and labels: canvas and box proportion presets, the shape
 * order with titles, the kind badge text, and the starting layout for a new design. Each list is a
 * function-local static built on the first call, so the returned references stay valid for the
 * rest of the program and every caller shares them.
 */
#include "LayoutPresets.h"

namespace layoutpresets {

const std::vector<ProportionPreset> &layoutAspectPresets()
{
    static const std::vector<ProportionPreset> presets {
        { QStringLiteral("1:1"), 1, 1 },
        { QStringLiteral("4:5"), 4, 5 },
        { QStringLiteral("5:4"), 5, 4 },
        { QStringLiteral("2:3"), 2, 3 },
        { QStringLiteral("3:2"), 3, 2 },
        { QStringLiteral("16:9"), 16, 9 },
        { QStringLiteral("9:16"), 9, 16 },
    };
    return presets;
}

const std::vector<ProportionPreset> &layoutBoxPresets()
{
    static const std::vector<ProportionPreset> presets {
        { QStringLiteral("Square 1:1"), 1, 1 },
        { QStringLiteral("Portrait 3:4"), 3, 4 },
        { QStringLiteral("Landscape 4:3"), 4, 3 },
        { QStringLiteral("Portrait 4:5"), 4, 5 },
        { QStringLiteral("Landscape 5:4"), 5, 4 },
        { QStringLiteral("Portrait 2:3"), 2, 3 },
        { QStringLiteral("Landscape 3:2"), 3, 2 },
    };
    return presets;
}

const std::vector<CellShape> &cellShapesInOrder()
{
    static const std::vector<CellShape> shapes { CellShape::rectangle, CellShape::rounded, CellShape::oval, CellShape::circle };
    return shapes;
}

QString cellShapeTitle(CellShape shape)
{
    switch (shape) {
    case CellShape::rectangle:
        return QStringLiteral("Rectangle");
    case CellShape::rounded:
        return QStringLiteral("Rounded");
    case CellShape::oval:
        return QStringLiteral("Oval");
    case CellShape::circle:
        return QStringLiteral("Circle");
    }
    // Reached only for a value outside the four named shapes.
    return QStringLiteral("Rectangle");
}

QString layoutKindBadge(ProductKind kind)
{
    switch (kind) {
    case ProductKind::collage:
        return QStringLiteral("Collage");
    case ProductKind::artPanel:
        return QStringLiteral("Wall Art");
    default:
        // Covers the cluster kind and any other kind not named above.
        return QStringLiteral("Cluster");
    }
}

CustomLayout starterLayout(ProductKind kind)
{
    CustomLayout layout;
    layout.name = QString();
    layout.kind = kind;
    layout.aspectW = kind == ProductKind::collage ? 1 : 3;
    layout.aspectH = kind == ProductKind::collage ? 1 : 2;
    // Both boxes get equal fractions, 0.4 of each side, at 0.08 and 0.52. That leaves a 0.04 gap
    // between them, and each sits 0.08 from its nearest edges.
    for (const double at : { 0.08, 0.52 }) {
        LayoutCell cell;
        cell.x = cell.y = at;
        cell.w = cell.h = 0.4;
        layout.cells.push_back(cell);
    }
    return layout;
}

} // namespace layoutpresets
