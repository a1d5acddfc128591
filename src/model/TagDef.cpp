/*
 * Reads and writes a tag as a JSON object. id, name and key are required, while colorHex may be
 * absent.
 */
#include "TagDef.h"

TagDef TagDef::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    TagDef t;
    t.id = r.req<QUuid>("id");
    t.name = r.req<QString>("name");
    t.key = r.req<QString>("key");
    t.colorHex = r.opt<QString>("colorHex");
    return t;
}

Json TagDef::toJson() const
{
    return ObjectWriter().put("id", id).put("name", name).put("key", key).put("colorHex", colorHex).done();
}
