/*
 * Checks the JSON reading and writing and the display texts of MusicTrack, WelcomeSlide and
 * TagDef. MusicTrack fills in absent keys, while TagDef requires its keys. All three throw
 * JsonReadError on a value they cannot read.
 */
#include "model/MusicTrack.h"
#include "model/TagDef.h"
#include "model/WelcomeSlide.h"
#include "support/JsonKeys.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(MusicTrack, DurationTextTable)
{
    struct Case
    {
        double seconds;
        const char *text;
    };
    // Durations round to the nearest second, so 59.5 shows as 1:00, and minutes never wrap into
    // hours, so 3725 seconds is 62:05. NaN, infinity and 1e300 all show 0:00.
    const Case cases[] = {
        { 0, "0:00" },
        { 59.4, "0:59" },
        { 59.5, "1:00" },
        { 3599.5, "60:00" },
        { 3725, "62:05" },
        { std::nan(""), "0:00" },
        { std::numeric_limits<double>::infinity(), "0:00" },
        { 1e300, "0:00" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        MusicTrack t;
        t.duration = c.seconds;
        EXPECT_EQ(t.durationText(), QString::fromUtf8(c.text));
    }
}

TEST(MusicTrack, LenientReadAndRoundTrip)
{
    // An empty object still yields a fresh non-null id, an empty filename and a zero duration.
    const MusicTrack empty = MusicTrack::fromJson(Json::object());
    EXPECT_FALSE(empty.id.isNull());
    EXPECT_TRUE(empty.filename.isEmpty());
    EXPECT_EQ(empty.duration, 0);
    // Only absent keys are filled in: a key that is present with the wrong type still throws.
    EXPECT_THROW(MusicTrack::fromJson(Json::parse(R"({"duration": "3"})")), JsonReadError);

    MusicTrack t;
    t.filename = QStringLiteral("song.mp3");
    t.duration = 201.5;
    // The compact dump fixes the key order as id, filename, duration, and shows that 201.5 keeps
    // its fraction.
    EXPECT_EQ(jsonkit::dumpJson(t.toJson()),
        QByteArray(R"({"id":")") + jsonkit::uuidText(t.id).toLatin1()
            + QByteArray(R"(","filename":"song.mp3","duration":201.5})"));
    EXPECT_EQ(MusicTrack::fromJson(t.toJson()), t);
}

TEST(WelcomeSlide, ReadingAndTitles)
{
    // Only kind is given here; duration defaults to 6 and no image filename is set.
    const WelcomeSlide notice = WelcomeSlide::fromJson(Json::parse(R"({"kind": "notice"})"));
    EXPECT_EQ(notice.kind, WelcomeSlide::Kind::notice);
    EXPECT_EQ(notice.duration, 6.0);
    EXPECT_FALSE(notice.imageFilename.has_value());
    EXPECT_EQ(notice.displayName(), QStringLiteral("\u201CNo photography\u201D notice"));
    EXPECT_THROW(WelcomeSlide::fromJson(Json::parse(R"({"kind": "video"})")), JsonReadError);

    struct Case
    {
        WelcomeSlide::Kind kind;
        const char *name;
        const char *title;
    };
    // An empty name falls back to a title for the kind, but a name made only of spaces is shown as
    // it is.
    const Case cases[] = {
        { WelcomeSlide::Kind::image, "", "Image slide" },
        { WelcomeSlide::Kind::customerName, "", "Customer's name" },
        { WelcomeSlide::Kind::image, " ", " " },
        { WelcomeSlide::Kind::notice, "Welcome", "Welcome" },
    };
    for (const auto &c : cases) {
        WelcomeSlide s;
        s.kind = c.kind;
        s.name = QString::fromUtf8(c.name);
        EXPECT_EQ(s.displayName(), QString::fromUtf8(c.title));
    }
}

TEST(WelcomeSlide, WritesKeysInOrderWithoutEmptyImage)
{
    WelcomeSlide s;
    s.kind = WelcomeSlide::Kind::customerName;
    // A slide with no image filename writes no imageFilename key at all.
    EXPECT_EQ(jsonKeys(s.toJson()), (std::vector<std::string> { "id", "kind", "duration", "name" }));
    s.imageFilename = QStringLiteral("A.jpg");
    s.kind = WelcomeSlide::Kind::image;
    EXPECT_EQ(WelcomeSlide::fromJson(s.toJson()), s);
    // id still comes first after an image filename is added.
    EXPECT_EQ(s.toJson().begin().key(), "id");
}

TEST(TagDef, StrictReading)
{
    const QString id = QStringLiteral("a1b2c3d4-e5f6-4788-99aa-bbccddeeff00");
    const Json ok = { { "id", id.toStdString() }, { "name", "Wall" }, { "key", "w" } };
    const TagDef t = TagDef::fromJson(ok);
    // Without colorHex, the colour reads as unset and no key is written, so the round trip
    // compares equal.
    EXPECT_FALSE(t.colorHex.has_value());
    EXPECT_FALSE(t.toJson().contains("colorHex"));
    EXPECT_EQ(TagDef::fromJson(t.toJson()), t);

    for (const char *missing : { "id", "name", "key" }) {
        SCOPED_TRACE(missing);
        Json j = ok;
        j.erase(missing);
        EXPECT_THROW(TagDef::fromJson(j), JsonReadError);
    }
    Json withColour = ok;
    withColour["colorHex"] = "#FF0000";
    EXPECT_EQ(TagDef::fromJson(withColour).colorHex, QStringLiteral("#FF0000"));
    // A number where the colour string belongs throws rather than being dropped.
    withColour["colorHex"] = 3;
    EXPECT_THROW(TagDef::fromJson(withColour), JsonReadError);
}
