/*
 * Gives the collage record its placement-backed cell image ids and its JSON form. Cell images use
 * the same placement helpers as the cluster design, so the list follows the placements, not the
 * layout's cells. fromJson reads each of the eleven keys that toJson writes, taking the three ids
 * as optional, and reads placements as a whole list.
 */
#include "CollageDesign.h"

std::vector<std::optional<QUuid>> CollageDesign::cellImageIDs() const
{
    return placement::placementImageIDs(placements);
}

void CollageDesign::setCellImage(const std::optional<QUuid> &imageID, qsizetype index)
{
    placement::setPlacementImage(placements, index, imageID);
}

CollageDesign CollageDesign::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    CollageDesign d;
    d.frameID = r.opt<QUuid>("frameID");
    d.layoutID = r.req<QString>("layoutID");
    d.customLayoutID = r.opt<QUuid>("customLayoutID");
    d.overallInches = r.req<double>("overallInches");
    d.cellAspect = r.req<FrameAspect>("cellAspect");
    d.cellInches = r.req<double>("cellInches");
    d.mountInches = r.req<double>("mountInches");
    d.mountColourID = r.opt<QUuid>("mountColourID");
    d.doubleMount = r.req<bool>("doubleMount");
    d.gapInches = r.req<double>("gapInches");
    d.placements = r.req<std::vector<Placement>>("placements");
    return d;
}

Json CollageDesign::toJson() const
{
    return ObjectWriter()
        .put("frameID", frameID)
        .put("layoutID", layoutID)
        .put("customLayoutID", customLayoutID)
        .put("overallInches", overallInches)
        .put("cellAspect", cellAspect)
        .put("cellInches", cellInches)
        .put("mountInches", mountInches)
        .put("mountColourID", mountColourID)
        .put("doubleMount", doubleMount)
        .put("gapInches", gapInches)
        .put("placements", placements)
        .done();
}
