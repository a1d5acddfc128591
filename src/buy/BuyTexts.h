#pragma once

#include "BuyDesigns.h"
#include "DesignStudio.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace buytexts {

// The name of the layout of kind's design: its custom layout when the studio
// holds it, else its grid preset; empty for single, print and canvas.
QString layoutDisplayName(const BuyDesigns &designs, const DesignStudio &studio, ProductKind kind);
// The file names of the photos found, in list order, joined with ", ".
QString imageFilenames(const std::vector<std::optional<QUuid>> &ids, const std::vector<ImageItem> &items);

} // namespace buytexts
