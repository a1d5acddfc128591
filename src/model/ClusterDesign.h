#pragma once

#include "FrameRatios.h"
#include "JsonKit.h"
#include "Placement.h"

#include <QSizeF>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

// A group of separately framed pictures hung together. Lengths are inches.
struct ClusterDesign
{
    std::optional<QUuid> frameID; // of every framed unit
    QString layoutID = QStringLiteral("1x3"); // a cluster grid preset
    FrameAspect eachAspect = FrameAspect::portrait45; // of every grid picture
    std::optional<QUuid> customLayoutID; // replaces the grid preset when set
    double overallInches = 36; // longer side under an unlocked custom layout
    double eachInches = 10; // longer side of every grid picture
    double mountInches = 1.5; // of every unit without a mount of its own
    std::optional<QUuid> mountColourID;
    bool doubleMount = false;
    double gapInches = 2; // between grid units
    std::vector<Placement> placements; // by cell index; may be shorter or longer than the cells
    // Own mount widths keyed by the decimal cell index ("0", "1", …); never an empty map.
    std::optional<std::map<QString, double>> cellMounts;

    bool operator==(const ClusterDesign &) const = default;

    // Whether the layout still exists is not checked here.
    bool usesCustomLayout() const { return customLayoutID.has_value(); }
    // One entry per placement, not per cell.
    std::vector<std::optional<QUuid>> cellImageIDs() const;
    void setCellImage(const std::optional<QUuid> &imageID, qsizetype index);

    // The cell's own mount width, else the shared mountInches.
    double cellMountInches(qsizetype index) const;
    // Sets (negative or non-finite widths become 0) or, with none, clears the cell's own mount.
    void setCellMountInches(std::optional<double> width, qsizetype index);

    // Outer size of one framed grid unit (picture, shared mount, frame) for the
    // frame width in use; per-cell mounts do not change it.
    QSizeF unitSize(double frameWidth) const;

    // Strict: every field but the three ids and cellMounts is required.
    static ClusterDesign fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
