#pragma once

#include "JsonKit.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

// A frame moulding made from an imported swatch image.
struct FrameStyle
{
    QUuid id = QUuid::createUuid();
    QString name;
    QString swatchPath; // file name in the frames folder; only the last component counts
    double widthInchesParsed = 0; // read from the swatch file's name
    std::optional<double> widthInchesOverride; // typed by hand

    bool operator==(const FrameStyle &) const = default;

    // The moulding width in use: the override whenever it is set, even at 0.
    double widthInches() const;

    // Strict: all fields but the override are required.
    static FrameStyle fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};

namespace framestyle {

// Moulding width of a design's frame: 0 without a frame or when the id names
// none of the frames (the first frame with that id counts).
double frameWidthInches(const std::optional<QUuid> &frameID, const std::vector<FrameStyle> &frames);

} // namespace framestyle
