/*
 * Checks the shared JSON helpers: the uuid text form, integer reading, ObjectReader and
 * ObjectWriter handling of null, unknown and optional keys, and error paths that name the failing
 * list element. Also checks the depth bound of parseJson, textformat's locale-independent output,
 * and roundToInt64.
 */
#include "model/JsonKit.h"

#include "model/JsonNesting.h"
#include "model/TextFormat.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(JsonKit, UuidTextIsUpperCaseAndReadsEitherCase)
{
    // Lower-case hex is accepted on reading, while writing always gives upper case.
    const auto id = jsonkit::uuidFromText(QStringLiteral("a1b2c3d4-e5f6-4788-99aa-bbccddeeff00"));
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(jsonkit::uuidText(*id), QStringLiteral("A1B2C3D4-E5F6-4788-99AA-BBCCDDEEFF00"));
    EXPECT_EQ(jsonkit::uuidFromText(jsonkit::uuidText(*id)), id);
}

TEST(JsonKit, UuidTextRejectsOtherForms)
{
    // Only the plain hyphenated form is read. Braces, missing hyphens, a non-hex digit, another
    // separator or an empty text each give no value.
    for (const char *text : { "", "{a1b2c3d4-e5f6-4788-99aa-bbccddeeff00}", "a1b2c3d4e5f6478899aabbccddeeff00",
             "a1b2c3d4-e5f6-4788-99aa-bbccddeeff0g", "a1b2c3d4-e5f6-4788-99aa_bbccddeeff00" }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(jsonkit::uuidFromText(QString::fromLatin1(text)).has_value());
    }
}

TEST(JsonKit, IntegerReadingRejectsFractions)
{
    struct Case
    {
        const char *json;
        bool ok;
        qint64 value;
    };
    // 2.0 is whole and accepted. 1e300 and 18446744073709551615 do not fit in qint64 and are
    // refused rather than wrapped.
    const Case cases[] = {
        { "2", true, 2 },
        { "-7", true, -7 },
        { "2.0", true, 2 },
        { "2.5", false, 0 },
        { "\"2\"", false, 0 },
        { "true", false, 0 },
        { "1e300", false, 0 },
        { "18446744073709551615", false, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const Json j = Json::parse(c.json);
        if (c.ok)
            EXPECT_EQ(jsonkit::readJson<qint64>(j), c.value);
        else
            EXPECT_THROW(jsonkit::readJson<qint64>(j), JsonReadError);
    }
}

TEST(JsonKit, ReaderTreatsNullAsMissingAndIgnoresUnknownKeys)
{
    const Json j = Json::parse(R"({"a": null, "b": 3, "zzz": "ignored"})");
    const ObjectReader r(j, "rec");
    // Null counts as missing for has, get, opt and req.
    EXPECT_FALSE(r.has("a"));
    EXPECT_EQ(r.get<qint64>("a", 9), 9);
    EXPECT_EQ(r.get<qint64>("b", 9), 3);
    EXPECT_FALSE(r.opt<QString>("a").has_value());
    EXPECT_THROW(r.req<qint64>("a"), JsonReadError);
    // A present value of the wrong type throws rather than falling back to the default.
    EXPECT_THROW(r.get<QString>("b", {}), JsonReadError);
}

TEST(JsonKit, ListFailsWhenOneElementFails)
{
    const Json j = Json::parse(R"(["A1B2C3D4-E5F6-4788-99AA-BBCCDDEEFF00", "nope"])");
    try {
        jsonkit::readJson<std::vector<QUuid>>(j, "tagIDs");
        FAIL() << "expected a failure";
    } catch (const JsonReadError &e) {
        // The error names the failing element by key and index.
        EXPECT_NE(std::string(e.what()).find("tagIDs[1]"), std::string::npos);
    }
}

TEST(JsonKit, WriterLeavesOutEmptyOptionalsAndKeepsOrder)
{
    const Json j = ObjectWriter()
                       .put("z", QStringLiteral("first"))
                       .put("a", std::optional<QString>())
                       .put("m", std::optional<double>(1.5))
                       .put("b", true)
                       .done();
    // The empty optional is dropped, and keys stay in insertion order rather than sorted.
    EXPECT_EQ(jsonkit::dumpJson(j), QByteArray(R"({"z":"first","m":1.5,"b":true})"));
}

TEST(TextFormat, FixedAndMinutesIgnoreTheProcessLocale)
{
    struct Result
    {
        QString fixed, fixed0, minutes;
    } r;
    // The callback captures nothing, so its results come back through the context pointer. A false
    // return means no German locale could be used.
    const bool german = ksvtest::withGermanLocale(
        [](void *ctx) {
            auto *out = static_cast<Result *>(ctx);
            out->fixed = textformat::formatFixed(1.25, 1);
            out->fixed0 = textformat::formatFixed(2540.0 / 3.0, 0);
            out->minutes = textformat::formatMinutesSeconds(62, 5);
        },
        &r);
    if (!german)
        GTEST_SKIP() << "no German locale on this machine";
    EXPECT_EQ(r.fixed, QStringLiteral("1.2")); // the binary 1.25 is exact: ties go to even, as printf does
    // 2540 / 3 is 846.67, which rounds to 847, and the point stays a point under the German
    // locale.
    EXPECT_EQ(r.fixed0, QStringLiteral("847"));
    // The first number is not limited to 59: 62 and 5 give "62:05".
    EXPECT_EQ(r.minutes, QStringLiteral("62:05"));
}

TEST(TextFormat, RoundToInt64)
{
    // Halves round away from zero; NaN, values beyond the qint64 range and infinities give
    // nullopt.
    EXPECT_EQ(textformat::roundToInt64(2.5), 3);
    EXPECT_EQ(textformat::roundToInt64(-2.5), -3);
    EXPECT_EQ(textformat::roundToInt64(std::nan("")), std::nullopt);
    EXPECT_EQ(textformat::roundToInt64(1e19), std::nullopt);
    EXPECT_EQ(textformat::roundToInt64(-1.0 / 0.0), std::nullopt);
}

TEST(JsonKit, DocumentsNestedDeeperThanTheBoundAreRefused)
{
    const auto nested = [](std::size_t depth) { return QByteArray(qsizetype(depth), '[') + QByteArray(qsizetype(depth), ']'); };
    // Nesting exactly kMaxJsonDepth deep parses, and one level more throws.
    EXPECT_NO_THROW(jsonkit::parseJson(nested(kMaxJsonDepth)));
    EXPECT_THROW(jsonkit::parseJson(nested(kMaxJsonDepth + 1)), JsonReadError);
    // Brackets inside texts are no nesting.
    EXPECT_NO_THROW(jsonkit::parseJson("[\"" + QByteArray(1000, '[') + "\"]"));
    // A hundred thousand levels beside an ordinary key: refused, not a crash.
    const QByteArray deep = "{\"settings\":{},\"x\":" + nested(100'000) + "}";
    EXPECT_THROW(jsonkit::parseJson(deep), JsonReadError);
}
