#pragma once

#include "JsonKit.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <vector>

// One album cover material colour or ribbon colour the studio offers.
struct AlbumColour
{
    QUuid id = QUuid::createUuid();
    QString name;
    QString hex = QStringLiteral("#888888");
    QString material = QStringLiteral("Cloud Leatherette");
    QString code; // supplier's colour code; may be empty
    QString texture; // file name in the album swatches folder; may be empty

    bool operator==(const AlbumColour &) const = default;

    // "White (FN100)", or the bare name when there is no code.
    QString displayName() const;

    // The texture file in the given album swatches folder; none when there is
    // no texture or its name is not one plain file name.
    std::optional<QUrl> textureURL(const QString &albumSwatchesFolder) const;

    // Lenient: a missing or null key takes its default (a new id for "id").
    static AlbumColour fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};

namespace albumcolour {

// A colour from a catalogue text "hex|name|code|texture": code and texture may
// be missing, further parts are ignored; the colour gets a new id.
AlbumColour albumColourFromSpec(const QString &entry, const QString &material);

// The built-in catalogues: 40 Cloud Leatherette then 14 Linen Fabric cover
// colours, and 15 Cotton ribbons. Built once per run on first use (from any
// thread) and shared, so their ids stay the same for the whole run.
const std::vector<AlbumColour> &defaultAlbumColours();
const std::vector<AlbumColour> &defaultRibbonColours();

} // namespace albumcolour
