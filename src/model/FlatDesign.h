#pragma once

#include "JsonKit.h"
#include "Placement.h"

// A print or a canvas: one photo on a flat face. Lengths are inches.
struct FlatDesign
{
    Placement placement;
    double widthInches = 10;
    double heightInches = 8;

    bool operator==(const FlatDesign &) const = default;

    // Strict: all three fields are required.
    static FlatDesign fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
