/*
 * Decodes the older library file only for its studio data; the session keys are read and thrown
 * away, so they still decide whether decoding succeeds.
 */
#include "Persisted.h"

#include "model/CartItem.h"
#include "model/ImageItem.h"

Persisted Persisted::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    // The session keys take part in whether the file decodes at all.
    r.req<std::vector<ImageItem>>("items");
    r.req<std::vector<QUuid>>("shuffledOrder");
    r.opt<std::vector<CartItem>>("cart");
    r.opt<QString>("orderNotes");
    r.opt<double>("priceAdjustment");

    Persisted p;
    p.settings = r.req<AppSettings>("settings");
    // A missing frames or customLayouts key gives an empty list.
    p.frames = r.get<std::vector<FrameStyle>>("frames", {});
    p.customLayouts = r.get<std::vector<CustomLayout>>("customLayouts", {});
    return p;
}
