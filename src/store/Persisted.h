#pragma once

#include "Globals.h"

#include "model/AppSettings.h"
#include "model/CustomLayout.h"
#include "model/FrameStyle.h"
#include "model/JsonKit.h"

#include <vector>

// The older layout of "library.json", which held the studio data beside the
// session. Only read at start-up, for its studio data; never written.
struct Persisted
{
    AppSettings settings;
    std::vector<FrameStyle> frames;
    std::vector<CustomLayout> customLayouts;

    // items, settings and shuffledOrder are required (the session fields are
    // checked but read through FolioData); the rest may be missing.
    static Persisted fromJson(const Json &j, const std::string &path = {});

    Globals globals() const { return Globals { settings, frames, customLayouts }; }
};
