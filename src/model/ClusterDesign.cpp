/*
 * Adds behaviour to the cluster design beyond its plain fields. Cell image ids go through the
 * shared placement helpers. Per-cell mount widths live in an optional map keyed by the decimal
 * cell index. unitSize derives one framed unit's outer size from the grid aspect. fromJson reads
 * the main fields strictly and accepts cellMounts only as an object of numbers, while toJson
 * writes cellMounts only when the map is present.
 */
#include "ClusterDesign.h"

#include <cmath>

namespace {

// The map key for a cell index, for example 3 gives "3"; reading, setting and clearing must all
// use this same form.
QString cellKey(qsizetype index)
{
    return QString::number(index);
}

} // namespace

std::vector<std::optional<QUuid>> ClusterDesign::cellImageIDs() const
{
    return placement::placementImageIDs(placements);
}

void ClusterDesign::setCellImage(const std::optional<QUuid> &imageID, qsizetype index)
{
    placement::setPlacementImage(placements, index, imageID);
}

double ClusterDesign::cellMountInches(qsizetype index) const
{
    // With no map, or no entry for this cell, the shared mountInches applies.
    if (cellMounts) {
        const auto it = cellMounts->find(cellKey(index));
        if (it != cellMounts->end())
            return it->second;
    }
    return mountInches;
}

void ClusterDesign::setCellMountInches(std::optional<double> width, qsizetype index)
{
    // Works on a copy so the whole map can be dropped when it ends up empty.
    std::map<QString, double> mounts = cellMounts.value_or(std::map<QString, double> {});
    if (width) {
        // An infinite width could not be written back as JSON, so it goes the way of NaN.
        mounts[cellKey(index)] = (std::isfinite(*width) && *width >= 0) ? *width : 0.0;
    } else {
        mounts.erase(cellKey(index));
    }
    // Resetting an emptied map to none keeps cellMounts from ever holding an empty map.
    if (mounts.empty())
        cellMounts.reset();
    else
        cellMounts = std::move(mounts);
}

QSizeF ClusterDesign::unitSize(double frameWidth) const
{
    const AspectRatio ratio = frameratios::frameAspectRatio(eachAspect);
    const double e = eachInches;
    double picW = 0;
    double picH = 0;
    // The longer side of the picture is eachInches; for example portrait 4:5 with eachInches 10
    // gives picW 8 and picH 10.
    if (ratio.width >= ratio.height) {
        picW = e;
        picH = (e * ratio.height) / ratio.width;
    } else {
        picW = (e * ratio.width) / ratio.height;
        picH = e;
    }
    // Mount and frame add on both sides: 8 by 10 with mountInches 1.5 and frameWidth 1 gives a
    // unit of 13 by 15.
    return { picW + 2 * mountInches + 2 * frameWidth, picH + 2 * mountInches + 2 * frameWidth };
}

ClusterDesign ClusterDesign::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    ClusterDesign d;
    d.frameID = r.opt<QUuid>("frameID");
    d.layoutID = r.req<QString>("layoutID");
    d.eachAspect = r.req<FrameAspect>("eachAspect");
    d.customLayoutID = r.opt<QUuid>("customLayoutID");
    d.overallInches = r.req<double>("overallInches");
    d.eachInches = r.req<double>("eachInches");
    d.mountInches = r.req<double>("mountInches");
    d.mountColourID = r.opt<QUuid>("mountColourID");
    d.doubleMount = r.req<bool>("doubleMount");
    d.gapInches = r.req<double>("gapInches");
    d.placements = r.req<std::vector<Placement>>("placements");
    // cellMounts is optional; when present, each value must read as a double, and a bad value is
    // reported at its key's path under cellMounts.
    if (const Json *mounts = r.find("cellMounts")) {
        const std::string mountsPath = jsonkit::join(r.path(), "cellMounts");
        if (!mounts->is_object())
            jsonkit::fail(mountsPath, "expected an object, found " + jsonkit::typeName(*mounts));
        std::map<QString, double> read;
        for (auto it = mounts->begin(); it != mounts->end(); ++it)
            read[QString::fromStdString(it.key())] = jsonkit::Codec<double>::read(*it, mountsPath + "." + it.key());
        d.cellMounts = std::move(read);
    }
    return d;
}

Json ClusterDesign::toJson() const
{
    ObjectWriter w;
    w.put("frameID", frameID)
        .put("layoutID", layoutID)
        .put("eachAspect", eachAspect)
        .put("customLayoutID", customLayoutID)
        .put("overallInches", overallInches)
        .put("eachInches", eachInches)
        .put("mountInches", mountInches)
        .put("mountColourID", mountColourID)
        .put("doubleMount", doubleMount)
        .put("gapInches", gapInches)
        .put("placements", placements);
    // The map is written as a plain JSON object of numbers with string keys; with no map, the key
    // is left out.
    if (cellMounts) {
        Json mounts = Json::object();
        for (const auto &[key, width] : *cellMounts)
            mounts[key.toStdString()] = width;
        w.putJson("cellMounts", std::move(mounts));
    }
    return w.done();
}
