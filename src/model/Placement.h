#pragma once

#include "JsonKit.h"

#include <QUuid>

#include <optional>
#include <vector>

// A photo in one opening of a design; a new placement is an empty opening.
struct Placement
{
    std::optional<QUuid> imageID; // none: the opening is empty
    double zoom = 1; // relative to the size that just covers the opening
    double offsetX = 0; // fraction of the opening's width
    double offsetY = 0; // fraction of the opening's height

    bool operator==(const Placement &) const = default;

    // Strict: zoom and both offsets are required.
    static Placement fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};

namespace placement {

// The photo id of every placement in order, none for an empty one.
std::vector<std::optional<QUuid>> placementImageIDs(const std::vector<Placement> &placements);

// Puts a photo (none empties the opening) at index, appending empty placements
// up to it, and resets zoom and offsets, also when the photo is the same. A
// negative index changes nothing.
void setPlacementImage(std::vector<Placement> &placements, qsizetype index, const std::optional<QUuid> &imageID);

} // namespace placement
