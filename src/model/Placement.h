#pragma once

#include "JsonKit.h"

#include <QUuid>

#include <optional>

// A photo in one opening of a design; a new placement is an empty opening.
struct Placement
{
    std::optional<QUuid> imageID; // none: the opening is empty
    double zoom = 1;              // relative to the size that just covers the opening
    double offsetX = 0;           // fraction of the opening's width
    double offsetY = 0;           // fraction of the opening's height

    bool operator==(const Placement &) const = default;

    // Strict: zoom and both offsets are required.
    static Placement fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
