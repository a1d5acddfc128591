/*
 * Converts one Folio session to and from a JSON object through ObjectReader and ObjectWriter.
 * fromJson reads each field by key and toJson writes the same nine keys, so the key names in the
 * two methods must stay identical for a saved session to read back.
 */
#include "FolioData.h"

FolioData FolioData::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    FolioData f;
    // Only items and shuffledOrder use req. Every other key goes through get with a default, which
    // is what lets the older library.json layout, lacking customer fields and folioTags, still
    // read.
    f.items = r.req<std::vector<ImageItem>>("items");
    f.shuffledOrder = r.req<std::vector<QUuid>>("shuffledOrder");
    f.cart = r.get<std::vector<CartItem>>("cart", {});
    f.orderNotes = r.get<QString>("orderNotes", {});
    f.priceAdjustment = r.get<double>("priceAdjustment", 0);
    f.customerName = r.get<QString>("customerName", {});
    f.customerEmail = r.get<QString>("customerEmail", {});
    f.customerNickname = r.get<QString>("customerNickname", {});
    f.folioTags = r.get<std::vector<TagDef>>("folioTags", {});
    return f;
}

Json FolioData::toJson() const
{
    return ObjectWriter()
        .put("items", items)
        .put("shuffledOrder", shuffledOrder)
        .put("cart", cart)
        .put("orderNotes", orderNotes)
        .put("priceAdjustment", priceAdjustment)
        .put("customerName", customerName)
        .put("customerEmail", customerEmail)
        .put("customerNickname", customerNickname)
        .put("folioTags", folioTags)
        .done();
}
