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
