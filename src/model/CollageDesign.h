#pragma once

#include "FrameRatios.h"
#include "JsonKit.h"
#include "Placement.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

// One frame around one mount board with several photo openings; Wall Art uses
// the same record without a frame. Lengths are inches.
struct CollageDesign
{
    std::optional<QUuid> frameID;
    QString layoutID = QStringLiteral("2x2"); // a collage grid preset
    std::optional<QUuid> customLayoutID; // replaces the grid preset when set
    double overallInches = 24; // longer side under an unlocked custom layout
    FrameAspect cellAspect = FrameAspect::square; // of every grid cell
    double cellInches = 10; // longer side of every grid cell
    double mountInches = 2; // around the arrangement; 0 means no mount
    std::optional<QUuid> mountColourID;
    bool doubleMount = false;
    double gapInches = 0.5; // between grid cells
    std::vector<Placement> placements; // by cell index; may be shorter or longer than the cells

    bool operator==(const CollageDesign &) const = default;

    // Whether the layout still exists is not checked here.
    bool usesCustomLayout() const { return customLayoutID.has_value(); }
    // One entry per placement, not per cell.
    std::vector<std::optional<QUuid>> cellImageIDs() const;
    void setCellImage(const std::optional<QUuid> &imageID, qsizetype index);

    // Strict: every field but the three ids is required.
    static CollageDesign fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
