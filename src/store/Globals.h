#pragma once

#include "model/AppSettings.h"
#include "model/CustomLayout.h"
#include "model/FrameStyle.h"
#include "model/JsonKit.h"

#include <vector>

// The studio data: the content of "globals.json".
struct Globals
{
    AppSettings settings;
    std::vector<FrameStyle> frames;
    std::vector<CustomLayout> customLayouts;

    bool operator==(const Globals &) const = default;

    // settings is required; frames and customLayouts may be missing or null.
    static Globals fromJson(const Json &j, const std::string &path = {});
    // The studio sync's form: all three keys required, none null.
    static Globals fromSyncJson(const Json &j, const std::string &path = {});
    // Always writes all three keys.
    Json toJson() const;
};
