/*
 * Reads and writes an AlbumDesign as a JSON object with four optional ids and a required ribbon
 * flag.
 */
#include "AlbumDesign.h"

AlbumDesign AlbumDesign::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    AlbumDesign d;
    d.coverImageID = r.opt<QUuid>("coverImageID");
    d.boxColourID = r.opt<QUuid>("boxColourID");
    d.spineColourID = r.opt<QUuid>("spineColourID");
    d.ribbonColourID = r.opt<QUuid>("ribbonColourID");
    // Unlike the ids, a missing hideRibbon is not defaulted to false but goes through req.
    d.hideRibbon = r.req<bool>("hideRibbon");
    return d;
}

Json AlbumDesign::toJson() const
{
    return ObjectWriter()
        .put("coverImageID", coverImageID)
        .put("boxColourID", boxColourID)
        .put("spineColourID", spineColourID)
        .put("ribbonColourID", ribbonColourID)
        .put("hideRibbon", hideRibbon)
        .done();
}
