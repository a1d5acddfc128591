/*
 * Reads and writes a collection preset as a JSON object with id, name and price; unlike the
 * lenient cart line, a stored preset has no defaults.
 */
#include "CollectionPreset.h"

CollectionPreset CollectionPreset::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    CollectionPreset c;
    c.id = r.req<QUuid>("id");
    c.name = r.req<QString>("name");
    c.price = r.req<double>("price");
    return c;
}

Json CollectionPreset::toJson() const
{
    return ObjectWriter().put("id", id).put("name", name).put("price", price).done();
}
