#pragma once

#include "JsonKit.h"

#include <QUuid>

#include <optional>

// The album being designed in Buy. The colour ids name entries of the
// settings' album and ribbon colour lists; they are never checked here.
struct AlbumDesign
{
    std::optional<QUuid> coverImageID;
    std::optional<QUuid> boxColourID;
    std::optional<QUuid> spineColourID;
    std::optional<QUuid> ribbonColourID;
    bool hideRibbon = false;

    bool operator==(const AlbumDesign &) const = default;

    // "hideRibbon" is required; the ids may be missing or null.
    static AlbumDesign fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
