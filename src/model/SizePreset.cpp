/*
 * Reads and writes a size preset as a JSON object holding an id plus a width and height in inches.
 * All three fields are required on reading.
 */
#include "SizePreset.h"

SizePreset SizePreset::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    SizePreset s;
    s.id = r.req<QUuid>("id");
    s.widthInches = r.req<double>("widthInches");
    s.heightInches = r.req<double>("heightInches");
    return s;
}

Json SizePreset::toJson() const
{
    return ObjectWriter().put("id", id).put("widthInches", widthInches).put("heightInches", heightInches).done();
}
