/*
 * Reads and writes a room scene as a JSON object. id, name and filename must be present;
 * pixelsPerInch may be absent, which leaves the scene uncalibrated.
 */
#include "RoomScene.h"

RoomScene RoomScene::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    RoomScene s;
    s.id = r.req<QUuid>("id");
    s.name = r.req<QString>("name");
    s.filename = r.req<QString>("filename");
    s.pixelsPerInch = r.opt<double>("pixelsPerInch");
    return s;
}

Json RoomScene::toJson() const
{
    return ObjectWriter().put("id", id).put("name", name).put("filename", filename).put("pixelsPerInch", pixelsPerInch).done();
}
