/*
 * Serialises a picture's placement strictly, apart from its optional image id, and handles lists
 * of placements indexed by slot.
 */
#include "Placement.h"

Placement Placement::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    Placement p;
    p.imageID = r.opt<QUuid>("imageID");
    p.zoom = r.req<double>("zoom");
    p.offsetX = r.req<double>("offsetX");
    p.offsetY = r.req<double>("offsetY");
    return p;
}

Json Placement::toJson() const
{
    return ObjectWriter().put("imageID", imageID).put("zoom", zoom).put("offsetX", offsetX).put("offsetY", offsetY).done();
}

namespace placement {

std::vector<std::optional<QUuid>> placementImageIDs(const std::vector<Placement> &placements)
{
    std::vector<std::optional<QUuid>> ids;
    ids.reserve(placements.size());
    for (const auto &p : placements)
        ids.push_back(p.imageID);
    return ids;
}

void setPlacementImage(std::vector<Placement> &placements, qsizetype index, const std::optional<QUuid> &imageID)
{
    // A negative index does nothing. An index past the end pads the list with default placements,
    // so index 3 on an empty list makes four entries. The slot's zoom and offsets are then reset.
    if (index < 0)
        return;
    const auto i = static_cast<std::size_t>(index);
    if (placements.size() <= i)
        placements.resize(i + 1);
    Placement &p = placements[i];
    p.imageID = imageID;
    p.zoom = 1;
    p.offsetX = 0;
    p.offsetY = 0;
}

} // namespace placement
