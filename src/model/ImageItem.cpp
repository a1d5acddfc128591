/*
 * Converts one photograph record to and from JSON through the kit's reader and writer. Reading
 * takes every key leniently, and writing puts all ten keys in declaration order.
 */
#include "ImageItem.h"

ImageItem ImageItem::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    ImageItem it;
    // A missing or null id gets a fresh UUID, made only in that case. A present id that is not
    // valid UUID text still fails the record.
    it.id = r.getOr<QUuid>("id", [] { return QUuid::createUuid(); });
    it.filename = r.get<QString>("filename", {});
    it.originalPath = r.get<QString>("originalPath", {});
    it.displayPath = r.get<QString>("displayPath", {});
    it.thumbnailPath = r.get<QString>("thumbnailPath", {});
    it.decision = r.get<Decision>("decision", Decision::undecided);
    it.isFavorite = r.get<bool>("isFavorite", false);
    it.pixelWidth = r.get<qint64>("pixelWidth", 0);
    it.pixelHeight = r.get<qint64>("pixelHeight", 0);
    it.tagIDs = r.get<std::vector<QUuid>>("tagIDs", {});
    return it;
}

Json ImageItem::toJson() const
{
    return ObjectWriter()
        .put("id", id)
        .put("filename", filename)
        .put("originalPath", originalPath)
        .put("displayPath", displayPath)
        .put("thumbnailPath", thumbnailPath)
        .put("decision", decision)
        .put("isFavorite", isFavorite)
        .put("pixelWidth", pixelWidth)
        .put("pixelHeight", pixelHeight)
        .put("tagIDs", tagIDs)
        .done();
}
