/*
 * Reads and writes the studio data as JSON. fromJson lets frames and customLayouts be absent,
 * while fromSyncJson demands all three keys; toJson always emits all three.
 */
#include "Globals.h"

Globals Globals::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    Globals g;
    g.settings = r.req<AppSettings>("settings");
    // A missing or null key gives an empty list here instead of failing the read.
    g.frames = r.get<std::vector<FrameStyle>>("frames", {});
    g.customLayouts = r.get<std::vector<CustomLayout>>("customLayouts", {});
    return g;
}

Globals Globals::fromSyncJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    Globals g;
    g.settings = r.req<AppSettings>("settings");
    // Unlike fromJson, a missing key makes the read fail.
    g.frames = r.req<std::vector<FrameStyle>>("frames");
    g.customLayouts = r.req<std::vector<CustomLayout>>("customLayouts");
    return g;
}

Json Globals::toJson() const
{
    return ObjectWriter().put("settings", settings).put("frames", frames).put("customLayouts", customLayouts).done();
}
