/*
 * Checks the design records Placement, FramedDesign, FlatDesign, SizePreset, FrameStyle and
 * MountColour, plus the FrameAspect and ProductKind texts, the frame width lookup, the built-in
 * mount boards and the grid preset lookup. Each record is written, its key list compared, and read
 * back through text, and an empty optional field drops its key. The strict cases hand a record's
 * JSON, its required keys and its optional keys to expectStrictReading. The built-in mount list is
 * checked to be one shared instance, even when several threads reach it for the first time at
 * once.
 */
#include "StrictReadCheck.h"

#include "model/FlatDesign.h"
#include "model/FrameRatios.h"
#include "model/FrameStyle.h"
#include "model/FramedDesign.h"
#include "model/GridLayout.h"
#include "model/MountColour.h"
#include "model/Placement.h"
#include "model/ProductCategory.h"
#include "model/ProductKind.h"
#include "model/SizePreset.h"
#include "support/JsonKeys.h"

#include <functional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<std::string>;

// Fixed uuids let the written text be compared exactly.
const QUuid kImage = QUuid::fromString(QStringLiteral("11111111-2222-4333-8444-555555555555"));
const QUuid kFrame = QUuid::fromString(QStringLiteral("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"));

// Writes a record, checks its keys, and reads it back to the same value.
template <class T> std::function<void()> roundTrip(T value, Keys keys)
{
    // The lambda holds its own copies of value and keys, so the case table can store it and run it
    // later.
    return [value, keys] {
        const Json j = value.toJson();
        EXPECT_EQ(jsonKeys(j), keys);
        // Reading from dumped and re-parsed text checks the text form too.
        EXPECT_EQ(T::fromJson(jsonkit::parseJson(jsonkit::dumpJson(j))), value);
    };
}

// A placement with an image id and non-default zoom and offsets; 2.5, -0.25 and 0.125 are exact in
// binary, so the text round trip compares equal.
Placement photoPlacement()
{
    Placement p;
    p.imageID = kImage;
    p.zoom = 2.5;
    p.offsetX = -0.25;
    p.offsetY = 0.125;
    return p;
}

// A framed design with every optional field set, so all seven keys appear; mountInches 0 checks
// that a zero is still written.
FramedDesign fullFramed()
{
    FramedDesign d;
    d.aspect = FrameAspect::landscape32;
    d.imageInches = 20;
    d.mountInches = 0;
    d.mountColourID = QUuid::createUuid();
    d.doubleMount = true;
    d.frameID = kFrame;
    d.placement = photoPlacement();
    return d;
}

} // namespace

TEST(DesignRecords, WriteKeysInOrderAndReadBack)
{
    const Keys framedAll { "aspect", "imageInches", "mountInches", "mountColourID", "doubleMount", "frameID", "placement" };
    FrameStyle overridden;
    overridden.name = QStringLiteral("Oak");
    overridden.swatchPath = QStringLiteral("Oak_20mm.png");
    // With both the parsed width and the override set, both keys are written.
    overridden.widthInchesParsed = 0.7874;
    overridden.widthInchesOverride = 1.25;
    FrameStyle parsedOnly = overridden;
    // Without the override its key is dropped.
    parsedOnly.widthInchesOverride.reset();
    // Built-in board 1 has a keyline and board 0 has none, as the expected key lists below show.
    MountColour keyline = mountcolour::defaultMountColours().at(1);
    MountColour plain = mountcolour::defaultMountColours().at(0);
    FlatDesign flat;
    flat.placement = photoPlacement();
    flat.widthInches = 12;

    // Each case carries a name so that SCOPED_TRACE shows which record failed.
    const std::pair<const char *, std::function<void()>> cases[] = {
        { "empty placement", roundTrip(Placement {}, { "zoom", "offsetX", "offsetY" }) },
        { "placement with photo", roundTrip(photoPlacement(), { "imageID", "zoom", "offsetX", "offsetY" }) },
        { "new framed design",
            roundTrip(FramedDesign {}, { "aspect", "imageInches", "mountInches", "doubleMount", "placement" }) },
        { "full framed design", roundTrip(fullFramed(), framedAll) },
        { "flat design", roundTrip(flat, { "placement", "widthInches", "heightInches" }) },
        { "size preset", roundTrip(SizePreset { QUuid::createUuid(), 8, 10 }, { "id", "widthInches", "heightInches" }) },
        { "frame with override",
            roundTrip(overridden, { "id", "name", "swatchPath", "widthInchesParsed", "widthInchesOverride" }) },
        { "frame without override", roundTrip(parsedOnly, { "id", "name", "swatchPath", "widthInchesParsed" }) },
        { "mount with keyline", roundTrip(keyline, { "id", "name", "fillHex", "keylineHex" }) },
        { "mount without keyline", roundTrip(plain, { "id", "name", "fillHex" }) },
    };
    for (const auto &[name, check] : cases) {
        SCOPED_TRACE(name);
        check();
    }
}

TEST(DesignRecords, ExactTextForm)
{
    const Json j = fullFramed().toJson();
    EXPECT_EQ(j["aspect"], "Landscape 3:2");
    // The uuid is written in upper case although the constant was given in lower case.
    EXPECT_EQ(j["frameID"], "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
    // The compact dump keeps the written key order and has no spaces.
    EXPECT_EQ(jsonkit::dumpJson(j["placement"]),
        QByteArray(R"({"imageID":"11111111-2222-4333-8444-555555555555","zoom":2.5,"offsetX":-0.25,"offsetY":0.125})"));
}

TEST(DesignRecords, StrictReadingFailsOnMissingOrWrongFields)
{
    // Each case gives a name, a complete JSON object, its required keys, its optional keys, and
    // the reader to call.
    const StrictCase cases[] = {
        { "placement", photoPlacement().toJson(), { "zoom", "offsetX", "offsetY" }, { "imageID" },
            [](const Json &j) { Placement::fromJson(j); } },
        { "framed design", fullFramed().toJson(), { "aspect", "imageInches", "mountInches", "doubleMount", "placement" },
            { "mountColourID", "frameID" }, [](const Json &j) { FramedDesign::fromJson(j); } },
        { "flat design", FlatDesign {}.toJson(), { "placement", "widthInches", "heightInches" }, {},
            [](const Json &j) { FlatDesign::fromJson(j); } },
        { "size preset", SizePreset {}.toJson(), { "id", "widthInches", "heightInches" }, {},
            [](const Json &j) { SizePreset::fromJson(j); } },
        { "frame", FrameStyle { QUuid::createUuid(), "A", "a.png", 1, 0.5 }.toJson(),
            { "id", "name", "swatchPath", "widthInchesParsed" }, { "widthInchesOverride" },
            [](const Json &j) { FrameStyle::fromJson(j); } },
        { "mount", mountcolour::defaultMountColours().at(1).toJson(), { "id", "name", "fillHex" }, { "keylineHex" },
            [](const Json &j) { MountColour::fromJson(j); } },
    };
    for (const auto &c : cases)
        expectStrictReading(c);
}

TEST(DesignRecords, NullOptionalsReadAsNone)
{
    Json j = fullFramed().toJson();
    // A null optional reads as none, while the other optional stays set.
    j["frameID"] = nullptr;
    const FramedDesign d = FramedDesign::fromJson(j);
    EXPECT_FALSE(d.frameID.has_value());
    EXPECT_TRUE(d.mountColourID.has_value());

    Json m = mountcolour::defaultMountColours().at(1).toJson();
    // Removing the key has the same result as setting it to null.
    m.erase("keylineHex");
    EXPECT_FALSE(MountColour::fromJson(m).keylineHex.has_value());

    Json badId = fullFramed().toJson();
    badId["frameID"] = "not-a-uuid";
    // A present but malformed uuid is an error, not none.
    EXPECT_THROW(FramedDesign::fromJson(badId), JsonReadError);
}

TEST(FrameAspect, TextsAreExactAndTheRatioShapesThePicture)
{
    struct Case
    {
        const char *text;
        FrameAspect aspect;
        AspectRatio ratio;
    };
    // The texts must match exactly; the ratio is width to height, so Portrait 4:5 has width 4 and
    // height 5.
    const Case cases[] = {
        { "Square", FrameAspect::square, { 1, 1 } },
        { "Portrait 4:5", FrameAspect::portrait45, { 4, 5 } },
        { "Landscape 5:4", FrameAspect::landscape54, { 5, 4 } },
        { "Portrait 2:3", FrameAspect::portrait23, { 2, 3 } },
        { "Landscape 3:2", FrameAspect::landscape32, { 3, 2 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Json j = FramedDesign {}.toJson();
        j["aspect"] = c.text;
        EXPECT_EQ(FramedDesign::fromJson(j).aspect, c.aspect);
        EXPECT_EQ(frameratios::frameAspectText(c.aspect), QString::fromUtf8(c.text));
        EXPECT_EQ(frameratios::frameAspectRatio(c.aspect), c.ratio);
    }
    // A change of case, a trailing space, a missing word or an empty string is each refused.
    for (const char *bad : { "square", "Portrait 4:5 ", "4:5", "" }) {
        SCOPED_TRACE(bad);
        Json j = FramedDesign {}.toJson();
        j["aspect"] = bad;
        EXPECT_THROW(FramedDesign::fromJson(j), JsonReadError);
    }
}

TEST(ProductKind, ReadsEarlierNameAndRejectsOtherTexts)
{
    EXPECT_EQ(jsonkit::readJson<ProductKind>(Json("Art Panel")), ProductKind::artPanel);
    // Reading the earlier name and writing it again gives the current "Wall Art".
    EXPECT_EQ(jsonkit::writeJson(jsonkit::readJson<ProductKind>(Json("Art Panel"))), Json("Wall Art"));
    EXPECT_EQ(jsonkit::readJson<ProductKind>(Json("Wall Art")), ProductKind::artPanel);
    EXPECT_EQ(jsonkit::readJson<ProductKind>(Json("Cluster")), ProductKind::cluster);

    for (const char *bad : { "wall art", "art panel", "Collage ", "Album" }) {
        SCOPED_TRACE(bad);
        try {
            jsonkit::readJson<ProductKind>(Json(bad), "kind");
            ADD_FAILURE() << "read an unknown kind";
        } catch (const JsonReadError &e) {
            // The message is the path passed to readJson, then "Unknown ProductKind ", then the
            // text read.
            EXPECT_EQ(std::string(e.what()), std::string("kind: Unknown ProductKind ") + bad);
        }
    }
    // A number is refused where an enum text is expected.
    EXPECT_THROW(jsonkit::readJson<ProductKind>(Json(3)), JsonReadError);
    // ProductCategory also reads "Wall Art" as artPanel.
    EXPECT_EQ(jsonkit::enumFromText<ProductCategory>("Wall Art"), ProductCategory::artPanel);
}

TEST(FrameStyle, WidthInUse)
{
    FrameStyle f;
    f.widthInchesParsed = 1.5;
    EXPECT_EQ(f.widthInches(), 1.5);
    // Once set, the override is used even when it is zero.
    f.widthInchesOverride = 0;
    EXPECT_EQ(f.widthInches(), 0);

    FrameStyle other;
    other.widthInchesParsed = 0.75;
    const std::vector<FrameStyle> frames { other, f };
    EXPECT_EQ(framestyle::frameWidthInches(other.id, frames), 0.75);
    EXPECT_EQ(framestyle::frameWidthInches(f.id, frames), 0);
    // No id, or an id not in the list, gives width 0.
    EXPECT_EQ(framestyle::frameWidthInches(std::nullopt, frames), 0);
    EXPECT_EQ(framestyle::frameWidthInches(QUuid::createUuid(), frames), 0);
}

TEST(MountColour, BuiltInBoardsAreSharedOnePerRun)
{
    // Four threads fetch the list at once; all must see the same address, so the list is created
    // only once.
    std::vector<const std::vector<MountColour> *> seen(4);
    std::vector<std::thread> threads;
    for (auto &slot : seen)
        threads.emplace_back([&slot] { slot = &mountcolour::defaultMountColours(); });
    for (auto &t : threads)
        t.join();
    const auto &boards = mountcolour::defaultMountColours();
    for (const auto *s : seen)
        EXPECT_EQ(s, &boards);

    // There are five boards with distinct ids; board 1 has a white keyline and board 4 has none.
    ASSERT_EQ(boards.size(), 5u);
    std::set<QString> ids;
    for (const auto &b : boards)
        ids.insert(jsonkit::uuidText(b.id));
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(boards.at(1).keylineHex, QStringLiteral("#FFFFFF"));
    EXPECT_FALSE(boards.at(4).keylineHex.has_value());
}

TEST(GridLayout, LookupFallsBackToFirstEntry)
{
    struct Case
    {
        const char *id;
        bool cluster;
        const char *expectId;
        const char *expectName;
    };
    // Lookup is case-sensitive. An unknown, empty or differently cased id falls back to the first
    // preset of the list given, and the same id can name different layouts in the two lists.
    const Case cases[] = {
        { "2x2", false, "2x2", "4 grid" },
        { "9x9", false, "1x2", "2 across" },
        { "", false, "1x2", "2 across" },
        { "2X2", false, "1x2", "2 across" },
        { "2x3", true, "1x3", "Triptych (3 across)" },
        { "2x2", true, "2x2", "2\u00D72 cluster" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const auto g = gridlayout::gridLayoutForID(
            QString::fromUtf8(c.id), c.cluster ? gridlayout::clusterGridPresets() : gridlayout::collageGridPresets());
        EXPECT_EQ(g.id, QString::fromUtf8(c.expectId));
        EXPECT_EQ(g.name, QString::fromUtf8(c.expectName));
    }
    const auto quad = gridlayout::gridLayoutForID(QStringLiteral("2x2"), gridlayout::clusterGridPresets());
    // The second character of the name is the multiplication sign U+00D7, not the letter x.
    EXPECT_EQ(quad.name.at(1), QChar(0x00D7));
    EXPECT_EQ(quad.rows * quad.cols, 4);

    // With an empty preset list the result is a 1 by 1 grid.
    const auto none = gridlayout::gridLayoutForID(QStringLiteral("1x2"), {});
    EXPECT_EQ(none.rows, 1);
    EXPECT_EQ(none.cols, 1);
}
