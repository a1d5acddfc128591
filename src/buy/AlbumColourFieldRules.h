#pragma once

#include "model/AlbumColour.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

// What an album colour field shows.
namespace albumcolourfieldrules {

// The colour with the selected id, else the first colour offered, else a
// grey "—" made on the spot. The selection itself is never changed here.
AlbumColour current(const std::vector<AlbumColour> &colours, const std::optional<QUuid> &selection);

// The material texts in order of first appearance, compared exactly.
QStringList materials(const std::vector<AlbumColour> &colours);

// The colours of one material, in list order.
std::vector<AlbumColour> coloursOfMaterial(const std::vector<AlbumColour> &colours, const QString &material);

} // namespace albumcolourfieldrules
