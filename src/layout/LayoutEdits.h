#pragma once

#include "model/CustomLayout.h"

#include <QString>
#include <QUuid>

#include <optional>

// The designer's edits of a custom layout, each a pure step on the working
// copy. Typed lengths come in the display unit with its factor (units per
// inch); they are stored in inches. Box positions and sizes are fractions.

namespace layoutedits {

// A box's own width to height, as fitting uses it: 1 when aspectH is 0, and
// also 1 for a stored aspect that is not positive or not finite, so no
// not-a-number can reach a saved layout.
double fittingBoxAspect(const LayoutCell &cell);

// The first cell with the id, or none.
LayoutCell *findCell(CustomLayout &layout, const QUuid &id);
const LayoutCell *findCell(const CustomLayout &layout, const QUuid &id);

// The locked width or height from a typed value (at least 0.5 inch); the
// boxes keep their real size and their distance from the left (top) side.
void setCanvasWidth(CustomLayout &layout, double typed, double factor);
void setCanvasHeight(CustomLayout &layout, double typed, double factor);
// While the size is locked, the proportions follow it (each at least 0.1).
void syncAspectToLockedSize(CustomLayout &layout);
// Lock size switched on: the proportions get a real size, 30 inches on the long side.
void seedLockedSize(CustomLayout &layout);
// Unlocked only: every box gets back its own proportions on the canvas,
// keeping its top-left corner and its width where that fits.
void fitBoxesToCanvasAspect(CustomLayout &layout);
void applyCanvasPreset(CustomLayout &layout, double w, double h);
void swapOrientation(CustomLayout &layout);

// Adds a box of the shape and proportions bw : bh at the next step of the
// cascade (0.05, 0.10, … up to 0.40); returns its id.
QUuid addBox(CustomLayout &layout, CellShape shape, double bw, double bh);
// Appends a copy of the box, nudged by 0.04 where it fits; returns the copy's
// id, or none when there is no such box.
std::optional<QUuid> duplicateCell(CustomLayout &layout, const QUuid &id);
void removeCell(CustomLayout &layout, const QUuid &id);

// Sets the box's shape; a circle is also made square in real terms.
void setCellShape(CustomLayout &layout, const QUuid &id, CellShape shape);
void squareBoxForCircle(CustomLayout &layout, LayoutCell &cell);

// A box's real width or height as the size fields show it (the canvas counted
// as at least 1 inch), in the display unit; 0 for a missing box.
double boxWidthInUnits(const CustomLayout &layout, const QUuid &id, double factor);
double boxHeightInUnits(const CustomLayout &layout, const QUuid &id, double factor);
// A typed real width or height (at least 0.1 inch) for the box: its own
// proportion in inches, its fraction of the canvas, pulled in where it sticks out.
void setBoxWidth(CustomLayout &layout, const QUuid &id, double typed, double factor);
void setBoxHeight(CustomLayout &layout, const QUuid &id, double typed, double factor);

// A box's own mount (at least 0), or back to the layout's default.
void setCellMount(CustomLayout &layout, const QUuid &id, double typed, double factor);
void useDefaultMount(CustomLayout &layout, const QUuid &id);
void setDefaultMount(CustomLayout &layout, double typed, double factor);

// Save needs a box and a name that is not only blanks and tabs.
bool canSaveLayout(const CustomLayout &layout);
// "1 cell", "0 cells", "2 cells".
QString cellCountText(const CustomLayout &layout);

} // namespace layoutedits
