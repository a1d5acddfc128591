#pragma once

#include "BuyDesigns.h"
#include "DesignStudio.h"

#include "model/CustomLayout.h"

// The layouts the preview's layout menu hands to the layout designer.
namespace buylayouts {

// The active design's custom layout when the studio holds it; otherwise a new
// layout made from the grid preset the design uses, with the preset's name,
// cells and proportions. Nothing is saved.
CustomLayout layoutForEditing(const BuyDesigns &designs, const DesignStudio &studio);
// A copy with new ids for the layout and its cells, named after the source
// ("Layout" when it has no name) with " copy".
CustomLayout duplicateOf(const CustomLayout &source);

} // namespace buylayouts
