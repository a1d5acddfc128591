/*
 * Converts a cart line to and from a JSON object through ObjectReader and ObjectWriter, and uses
 * the same key names in both directions. Reading takes the struct's own defaults for absent keys,
 * so a partial line still loads.
 */
#include "CartItem.h"

CartItem CartItem::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    CartItem c;
    // The id falls back to a fresh random one, so reading the same id-less JSON twice gives two
    // lines with different ids.
    c.id = r.getOr<QUuid>("id", [] { return QUuid::createUuid(); });
    c.title = r.get<QString>("title", {});
    c.subtitle = r.get<QString>("subtitle", {});
    c.detail = r.get<QString>("detail", {});
    c.thumbnailPath = r.get<QString>("thumbnailPath", {});
    c.price = r.get<double>("price", 0);
    c.quantity = r.get<qint64>("quantity", 1);
    c.kind = r.get<CartLineKind>("kind", CartLineKind::product);
    c.imageIDs = r.get<std::vector<QUuid>>("imageIDs", {});
    return c;
}

Json CartItem::toJson() const
{
    return ObjectWriter()
        .put("id", id)
        .put("title", title)
        .put("subtitle", subtitle)
        .put("detail", detail)
        .put("thumbnailPath", thumbnailPath)
        .put("price", price)
        .put("quantity", quantity)
        .put("kind", kind)
        .put("imageIDs", imageIDs)
        .done();
}
