/*
 * Converts a single framed picture's design to and from a JSON object: its aspect, image size,
 * mount, optional mount colour and frame ids, and placement. Reading requires every key except the
 * two optional ids, and the placement goes through its own codec.
 */
#include "FramedDesign.h"

FramedDesign FramedDesign::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    FramedDesign d;
    d.aspect = r.req<FrameAspect>("aspect");
    d.imageInches = r.req<double>("imageInches");
    d.mountInches = r.req<double>("mountInches");
    d.mountColourID = r.opt<QUuid>("mountColourID");
    d.doubleMount = r.req<bool>("doubleMount");
    d.frameID = r.opt<QUuid>("frameID");
    d.placement = r.req<Placement>("placement");
    return d;
}

Json FramedDesign::toJson() const
{
    return ObjectWriter()
        .put("aspect", aspect)
        .put("imageInches", imageInches)
        .put("mountInches", mountInches)
        .put("mountColourID", mountColourID)
        .put("doubleMount", doubleMount)
        .put("frameID", frameID)
        .put("placement", placement)
        .done();
}
