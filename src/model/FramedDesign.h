#pragma once

#include "FrameRatios.h"
#include "JsonKit.h"
#include "Placement.h"

#include <QUuid>

#include <optional>

// One framed picture designed in Buy. Lengths are inches.
struct FramedDesign
{
    FrameAspect aspect = FrameAspect::portrait45;
    double imageInches = 16; // longer side of the picture
    double mountInches = 2; // each side; 0 means no mount
    std::optional<QUuid> mountColourID;
    bool doubleMount = false;
    std::optional<QUuid> frameID; // none: no frame
    Placement placement;

    bool operator==(const FramedDesign &) const = default;

    // Strict: every field but the two ids is required.
    static FramedDesign fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
