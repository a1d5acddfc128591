#pragma once

#include "model/CellShape.h"
#include "model/CustomLayout.h"
#include "model/ProductKind.h"

#include <QString>

#include <vector>

// A named pair of proportions: a canvas preset ("4:5") or a box preset ("Portrait 3:4").
struct ProportionPreset
{
    QString name;
    double w = 1;
    double h = 1;
};

namespace layoutpresets {

// The designer's Presets menu, in menu order.
const std::vector<ProportionPreset> &layoutAspectPresets();
// The proportions offered when adding a box, in menu order.
const std::vector<ProportionPreset> &layoutBoxPresets();

// The shapes in picker order and their titles ("Rectangle", …).
const std::vector<CellShape> &cellShapesInOrder();
QString cellShapeTitle(CellShape shape);

// The designer's kind badge: "Collage", "Wall Art", else "Cluster".
QString layoutKindBadge(ProductKind kind);

// A new layout to start drawing from: unnamed, 1 : 1 for a collage and 3 : 2
// otherwise, with two square boxes on the diagonal.
CustomLayout starterLayout(ProductKind kind);

} // namespace layoutpresets
