/*
 * Converts a flat design to and from a JSON object with the keys placement, widthInches and
 * heightInches, and reads the placement through its own codec.
 */
#include "FlatDesign.h"

FlatDesign FlatDesign::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    FlatDesign d;
    d.placement = r.req<Placement>("placement");
    d.widthInches = r.req<double>("widthInches");
    d.heightInches = r.req<double>("heightInches");
    return d;
}

Json FlatDesign::toJson() const
{
    return ObjectWriter().put("placement", placement).put("widthInches", widthInches).put("heightInches", heightInches).done();
}
