/*
 * Reads and writes one custom-layout cell. Every key is lenient, with defaults matching the
 * struct's own.
 */
#include "LayoutCell.h"

LayoutCell LayoutCell::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    LayoutCell c;
    c.id = r.getOr<QUuid>("id", [] { return QUuid::createUuid(); });
    c.x = r.get<double>("x", 0);
    c.y = r.get<double>("y", 0);
    c.w = r.get<double>("w", 0.3);
    c.h = r.get<double>("h", 0.3);
    c.shape = r.get<CellShape>("shape", CellShape::rectangle);
    c.aspectW = r.get<double>("aspectW", 1);
    c.aspectH = r.get<double>("aspectH", 1);
    // A missing or null value stays none, meaning the layout's default mount. toJson then omits
    // the key, so a round trip keeps it none.
    c.mountInches = r.opt<double>("mountInches");
    return c;
}

Json LayoutCell::toJson() const
{
    return ObjectWriter()
        .put("id", id)
        .put("x", x)
        .put("y", y)
        .put("w", w)
        .put("h", h)
        .put("shape", shape)
        .put("aspectW", aspectW)
        .put("aspectH", aspectH)
        .put("mountInches", mountInches)
        .done();
}
