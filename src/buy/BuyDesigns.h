#pragma once

#include "model/ClusterDesign.h"
#include "model/CollageDesign.h"
#include "model/FlatDesign.h"
#include "model/FramedDesign.h"
#include "model/ProductCategory.h"
#include "model/ProductKind.h"

#include <QUuid>

#include <optional>

// The designs of the Buy screen, one per product kind, and which one the
// client is looking at; the Buy screen's state holds one of these. The framed
// accessors act on the active framed design (single, collage or cluster) and
// give the empty answer for print, canvas and Wall Art, where writes do
// nothing.
struct BuyDesigns
{
    // Mount width given when a mount is switched on at 0 or less.
    static constexpr double defaultMountInches = 2.0;

    enum class MountMode { none, single, doubled };
    enum class FramedField { frameID, mountColourID };

    ProductCategory category = ProductCategory::framed;
    ProductKind framedKind = ProductKind::single; // single, collage or cluster
    FramedDesign single;
    CollageDesign collage;
    ClusterDesign cluster;
    FlatDesign printDesign;
    FlatDesign canvasDesign = canvasStart();
    CollageDesign artPanel = artPanelStart();

    // framed: the framed kind; canvas, Wall Art: themselves; print, album and
    // digital: print.
    ProductKind currentKind() const;
    // The canvas for the canvas category, else the print.
    const FlatDesign &currentFlat() const;
    FlatDesign &currentFlat();

    std::optional<QUuid> framedUUID(FramedField field) const;
    void setFramedUUID(FramedField field, const std::optional<QUuid> &id);
    bool doubleMount() const;
    void setDoubleMount(bool on);
    double mountInches() const;
    void setMountInches(double inches);

    // none at a width of 0 or less, else double or single.
    MountMode mountMode() const;
    // A cluster loses its per-frame mounts first, whatever the mode; none sets
    // the width to 0, single and double keep a positive width or give 2 inches.
    void setMountMode(MountMode mode);

private:
    static FlatDesign canvasStart();
    static CollageDesign artPanelStart();
};
