/*
 * Checks the JSON form and cell editing of CollageDesign and ClusterDesign. Two builders fill
 * every optional field, so the tests can compare the full key list with the keys a default-built
 * design writes, and can round-trip a design through text. StrictReading passes each design's
 * required and optional keys to expectStrictReading, then adds its own placement and cellMounts
 * cases.
 */
#include "StrictReadCheck.h"

#include "model/ClusterDesign.h"
#include "model/CollageDesign.h"
#include "support/JsonKeys.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<std::string>;

// Sets all three optional IDs, so toJson writes frameID, customLayoutID and mountColourID on top
// of the keys a new design writes.
CollageDesign fullCollage()
{
    CollageDesign d;
    d.frameID = QUuid::createUuid();
    d.layoutID = QStringLiteral("2x3");
    d.customLayoutID = QUuid::createUuid();
    d.cellAspect = FrameAspect::portrait23;
    d.mountColourID = QUuid::createUuid();
    d.doubleMount = true;
    d.setCellImage(QUuid::createUuid(), 1);
    return d;
}

// Besides the optional IDs, the two setCellMountInches calls create cellMounts, which a new
// cluster leaves out. Each call passes the value first and the cell index second.
ClusterDesign fullCluster()
{
    ClusterDesign d;
    d.frameID = QUuid::createUuid();
    d.eachAspect = FrameAspect::landscape54;
    d.customLayoutID = QUuid::createUuid();
    d.mountColourID = QUuid::createUuid();
    d.setCellImage(QUuid::createUuid(), 0);
    d.setCellMountInches(3, 2);
    d.setCellMountInches(0.5, 10);
    return d;
}

} // namespace

TEST(MultiDesign, KeyOrderAndRoundTrip)
{
    const Keys collageAll { "frameID", "layoutID", "customLayoutID", "overallInches", "cellAspect", "cellInches", "mountInches",
        "mountColourID", "doubleMount", "gapInches", "placements" };
    const Keys collageNew { "layoutID", "overallInches", "cellAspect", "cellInches", "mountInches", "doubleMount", "gapInches",
        "placements" };
    const CollageDesign collage = fullCollage();
    EXPECT_EQ(jsonKeys(collage.toJson()), collageAll);
    // A default design omits only the unset optional fields; layoutID, the sizes and placements
    // are written even when placements is empty.
    EXPECT_EQ(jsonKeys(CollageDesign {}.toJson()), collageNew);
    EXPECT_EQ(CollageDesign::fromJson(jsonkit::parseJson(jsonkit::dumpJson(collage.toJson()))), collage);
    EXPECT_EQ(CollageDesign {}.toJson()["cellAspect"], "Square");

    const Keys clusterAll { "frameID", "layoutID", "eachAspect", "customLayoutID", "overallInches", "eachInches", "mountInches",
        "mountColourID", "doubleMount", "gapInches", "placements", "cellMounts" };
    const Keys clusterNew { "layoutID", "eachAspect", "overallInches", "eachInches", "mountInches", "doubleMount", "gapInches",
        "placements" };
    const ClusterDesign cluster = fullCluster();
    const Json j = cluster.toJson();
    EXPECT_EQ(jsonKeys(j), clusterAll);
    // Mount overrides are keyed by the cell index as text, so setting cell 2 to 3 inches reads
    // back as "2": 3.0. Parsing both sides compares the values regardless of key order or number
    // formatting.
    EXPECT_EQ(nlohmann::json::parse(j["cellMounts"].dump()), nlohmann::json::parse(R"({"2": 3.0, "10": 0.5})"));
    EXPECT_EQ(jsonKeys(ClusterDesign {}.toJson()), clusterNew);
    EXPECT_EQ(ClusterDesign::fromJson(jsonkit::parseJson(jsonkit::dumpJson(j))), cluster);
}

TEST(MultiDesign, StrictReading)
{
    const StrictCase cases[] = {
        { "collage", fullCollage().toJson(),
            { "layoutID", "overallInches", "cellAspect", "cellInches", "mountInches", "doubleMount", "gapInches", "placements" },
            { "frameID", "customLayoutID", "mountColourID" }, [](const Json &j) { CollageDesign::fromJson(j); } },
        { "cluster", fullCluster().toJson(),
            { "layoutID", "eachAspect", "overallInches", "eachInches", "mountInches", "doubleMount", "gapInches", "placements" },
            { "frameID", "customLayoutID", "mountColourID", "cellMounts" }, [](const Json &j) { ClusterDesign::fromJson(j); } },
    };
    for (const auto &c : cases) {
        expectStrictReading(c);
        Json badPlacement = c.full;
        // Placement objects that lack the other fields must make the read fail for both designs,
        // rather than fall back to defaults.
        badPlacement["placements"] = Json::parse(R"([{"zoom": 1, "offsetX": 0}])");
        EXPECT_THROW(c.read(badPlacement), JsonReadError);
    }

    Json mounts = fullCluster().toJson();
    // cellMounts must be an object whose values are numbers: an array, a numeric string and a null
    // entry each throw.
    for (const char *bad : { R"([1, 2])", R"({"0": "1.5"})", R"({"0": null})" }) {
        SCOPED_TRACE(bad);
        mounts["cellMounts"] = Json::parse(bad);
        EXPECT_THROW(ClusterDesign::fromJson(mounts), JsonReadError);
    }
    // A null cellMounts as a whole is accepted and reads as no overrides.
    mounts["cellMounts"] = nullptr;
    EXPECT_FALSE(ClusterDesign::fromJson(mounts).cellMounts.has_value());
}

TEST(MultiDesign, SetCellImageGrowsAndResets)
{
    const QUuid photo = QUuid::createUuid();
    CollageDesign d;
    EXPECT_TRUE(d.cellImageIDs().empty());
    // Placing an image at index 2 on an empty design pads indexes 0 and 1 with default placements.
    d.setCellImage(photo, 2);
    ASSERT_EQ(d.placements.size(), 3u);
    EXPECT_EQ(d.placements[0], Placement {});
    EXPECT_EQ(d.placements[1], Placement {});
    EXPECT_EQ(d.placements[2].imageID, photo);
    EXPECT_EQ(d.cellImageIDs(), (std::vector<std::optional<QUuid>> { std::nullopt, std::nullopt, photo }));

    d.placements[2].zoom = 3;
    d.placements[2].offsetX = 0.2;
    // Setting the image again, even the same one, resets zoom and the offsets to Placement {
    // photo, 1, 0, 0 }.
    d.setCellImage(photo, 2);
    EXPECT_EQ(d.placements[2], (Placement { photo, 1, 0, 0 }));

    d.placements[2].offsetY = 0.4;
    // Clearing the image returns the whole placement to its default, offsets included.
    d.setCellImage(std::nullopt, 2);
    EXPECT_EQ(d.placements[2], Placement {});

    // Writing to a lower index never shrinks the list.
    d.setCellImage(photo, 0);
    EXPECT_EQ(d.placements.size(), 3u);

    ClusterDesign c;
    c.setCellImage(photo, 1);
    EXPECT_EQ(c.cellImageIDs(), (std::vector<std::optional<QUuid>> { std::nullopt, photo }));
}

TEST(MultiDesign, CellMounts)
{
    ClusterDesign d;
    EXPECT_EQ(d.cellMountInches(0), 1.5);

    // A negative value clamps to 0, and that 0 is stored as an override, while cell 1 keeps the
    // 1.5 default.
    d.setCellMountInches(-1, 0);
    ASSERT_TRUE(d.cellMounts.has_value());
    EXPECT_EQ(d.cellMounts->at(QStringLiteral("0")), 0);
    EXPECT_EQ(d.cellMountInches(0), 0);
    EXPECT_EQ(d.cellMountInches(1), 1.5);

    // Non-finite values are stored as 0 rather than rejected.
    d.setCellMountInches(std::numeric_limits<double>::quiet_NaN(), 12);
    d.setCellMountInches(std::numeric_limits<double>::infinity(), 13);
    EXPECT_EQ(d.cellMountInches(12), 0);
    EXPECT_EQ(d.cellMountInches(13), 0);
    d.setCellMountInches(2.25, 12);
    EXPECT_EQ(d.cellMountInches(12), 2.25);
    EXPECT_TRUE(d.cellMounts->contains(QStringLiteral("12")));

    // Clearing every override, including cell 5, which was never set, turns cellMounts back into
    // nullopt.
    for (qsizetype i : { 0, 12, 13, 5 })
        d.setCellMountInches(std::nullopt, i);
    EXPECT_FALSE(d.cellMounts.has_value());

    // Cells without an override follow mountInches as it changes, not the value it had when the
    // overrides were set.
    d.mountInches = 4;
    EXPECT_EQ(d.cellMountInches(7), 4);
}
