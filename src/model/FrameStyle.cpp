/*
 * Resolves a frame style's moulding width and converts a style to and from JSON. frameWidthInches
 * looks a style up by id in a list, so a design that holds only a frame id can still get a width.
 */
#include "FrameStyle.h"

double FrameStyle::widthInches() const
{
    return widthInchesOverride.value_or(widthInchesParsed);
}

namespace framestyle {

double frameWidthInches(const std::optional<QUuid> &frameID, const std::vector<FrameStyle> &frames)
{
    if (!frameID)
        return 0;
    for (const auto &f : frames) {
        if (f.id == *frameID)
            return f.widthInches();
    }
    return 0;
}

} // namespace framestyle

FrameStyle FrameStyle::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    FrameStyle f;
    f.id = r.req<QUuid>("id");
    f.name = r.req<QString>("name");
    f.swatchPath = r.req<QString>("swatchPath");
    f.widthInchesParsed = r.req<double>("widthInchesParsed");
    // The override is optional, so a style stored without one reads back as none, and widthInches
    // then uses the parsed value.
    f.widthInchesOverride = r.opt<double>("widthInchesOverride");
    return f;
}

Json FrameStyle::toJson() const
{
    return ObjectWriter()
        .put("id", id)
        .put("name", name)
        .put("swatchPath", swatchPath)
        .put("widthInchesParsed", widthInchesParsed)
        .put("widthInchesOverride", widthInchesOverride)
        .done();
}
