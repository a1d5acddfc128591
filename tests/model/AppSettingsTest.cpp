/*
 * Checks the JSON form of AppSettings: the built-in value of each key, the order keys are written
 * in, and which optional keys are left out while unset. It also covers round trips through text,
 * lenient reading of missing or null keys, and the rule that one bad value fails the whole read.
 * Tags, print sizes and canvas sizes get fresh ids each time a record is constructed, while the
 * colour and option catalogues are shared. So tests copy those three lists across before comparing
 * whole records.
 */
#include "model/AppSettings.h"

#include "support/JsonKeys.h"

#include <gtest/gtest.h>

namespace {

// Erases the id key from each object of a JSON array, so lists whose ids are made afresh can be
// compared with a fixed table.
Json withoutIds(Json j)
{
    for (auto &e : j)
        e.erase("id");
    return j;
}

// All 54 keys, in the order toJson writes them when every optional value is set.
const std::vector<std::string> kWriteOrder = {
    "slideDuration",
    "dissolveDuration",
    "musicPath",
    "musicTracks",
    "musicVolume",
    "displayMaxDimension",
    "defaultFrameID",
    "currencyCode",
    "vatRatePercent",
    "vatLabel",
    "collections",
    "logoPath",
    "logoMarginMM",
    "orderFooterText",
    "letterheadTopMM",
    "letterheadBottomMM",
    "showCompanyName",
    "companyName",
    "showCustomerName",
    "printSizes",
    "canvasSizes",
    "tags",
    "screenWidthInches",
    "minPictureSizeInches",
    "autoSlideshow",
    "autoMinPerSlide",
    "autoMaxPerSlide",
    "roomScenes",
    "mountColours",
    "defaultMountColourID",
    "defaultDoubleMount",
    "enabledProductCategories",
    "productCategoryNames",
    "digitalOptions",
    "albumName",
    "albumPrice",
    "albumColours",
    "ribbonColours",
    "makeCopyOrdered",
    "makeSubfolders",
    "makeDestSameAsSource",
    "makeDestinationPath",
    "makeFolderTemplate",
    "makeLabel",
    "makeIncludeOrderPDF",
    "makeIncludeFolio",
    "showWelcomeSlides",
    "welcomeSlides",
    "welcomeMusicPath",
    "showNoPhotoSlide",
    "noPhotoSlidePath",
    "noPhotoSlideDuration",
    "autosaveMinutes",
    "units",
};

// The seven keys toJson leaves out while their value is unset; default settings write only the
// other 47.
const std::vector<std::string> kOptionalKeys = { "musicPath", "defaultFrameID", "logoPath", "defaultMountColourID",
    "makeDestinationPath", "welcomeMusicPath", "noPhotoSlidePath" };

// Sets each of the seven optional values, with the default mount colour taken from an entry of the
// built-in list.
AppSettings withAllOptionals()
{
    AppSettings s;
    s.musicPath = QStringLiteral("old.mp3");
    s.defaultFrameID = QUuid::createUuid();
    s.logoPath = QStringLiteral("logo-1.png");
    s.defaultMountColourID = s.mountColours[1].id;
    s.makeDestinationPath = QStringLiteral("/Volumes/Orders");
    s.welcomeMusicPath = QStringLiteral("welcome-1.mp3");
    s.noPhotoSlidePath = QStringLiteral("notice.png");
    return s;
}

// Gives b the ids a new record makes afresh, so the rest can be compared.
void takeFreshIds(AppSettings &b, const AppSettings &a)
{
    // Only these three lists get new ids on construction, as
    // FreshIdsForTagsAndSizesSharedCatalogues shows.
    b.tags = a.tags;
    b.printSizes = a.printSizes;
    b.canvasSizes = a.canvasSizes;
}

} // namespace

TEST(AppSettings, BuiltInValues)
{
    const AppSettings s;
    const Json written = s.toJson();
    struct Row
    {
        const char *key;
        Json value; // null: the key is not written
        // Set for lists whose ids are fresh on each construction; those are compared after
        // withoutIds.
        bool ignoreIds = false;
    };
    const std::vector<Row> table = {
        { "slideDuration", 5.0 },
        { "dissolveDuration", 2.0 },
        { "autoSlideshow", false },
        { "autoMinPerSlide", 0.8 },
        { "autoMaxPerSlide", 2.0 },
        { "showWelcomeSlides", false },
        { "welcomeSlides", Json::array() },
        { "welcomeMusicPath", nullptr },
        { "showNoPhotoSlide", false },
        { "noPhotoSlidePath", nullptr },
        { "noPhotoSlideDuration", 6.0 },
        { "musicPath", nullptr },
        { "musicTracks", Json::array() },
        { "musicVolume", 0.7 },
        { "displayMaxDimension", 2560 },
        { "autosaveMinutes", 2.0 },
        { "units", "in" },
        { "screenWidthInches", 24.0 },
        { "minPictureSizeInches", 4.0 },
        { "defaultFrameID", nullptr },
        { "currencyCode", "GBP" },
        { "vatRatePercent", 20.0 },
        { "vatLabel", "VAT" },
        { "collections", Json::array() },
        { "tags", Json::parse(R"([{"name":"Digital","key":"d"},{"name":"Print","key":"p"}])"), true },
        { "printSizes", Json::parse(R"([{"widthInches":10.0,"heightInches":8.0},{"widthInches":8.0,"heightInches":8.0},
                                      {"widthInches":8.0,"heightInches":6.0}])"),
            true },
        { "canvasSizes", Json::parse(R"([{"widthInches":20.0,"heightInches":20.0},{"widthInches":20.0,"heightInches":30.0},
                                       {"widthInches":30.0,"heightInches":30.0},{"widthInches":30.0,"heightInches":40.0},
                                       {"widthInches":40.0,"heightInches":40.0}])"),
            true },
        { "roomScenes", Json::array() },
        { "mountColours", jsonkit::writeJson(mountcolour::defaultMountColours()) },
        { "enabledProductCategories", Json::parse(R"(["Framed","Print","Canvas","Wall Art","Album","Digital"])") },
        { "productCategoryNames", Json::object() },
        { "digitalOptions", jsonkit::writeJson(digitaloption::defaultDigitalOptions()) },
        { "albumName", "Go Book" },
        { "albumPrice", 0.0 },
        { "albumColours", jsonkit::writeJson(albumcolour::defaultAlbumColours()) },
        { "ribbonColours", jsonkit::writeJson(albumcolour::defaultRibbonColours()) },
        { "makeCopyOrdered", true },
        { "makeSubfolders", Json::array() },
        { "makeDestSameAsSource", true },
        { "makeDestinationPath", nullptr },
        { "makeFolderTemplate", "{customer} {label}" },
        { "makeLabel", "Order" },
        { "makeIncludeOrderPDF", false },
        { "makeIncludeFolio", false },
        { "defaultMountColourID", nullptr },
        { "defaultDoubleMount", false },
        { "logoPath", nullptr },
        { "logoMarginMM", 4.0 },
        { "showCompanyName", false },
        { "companyName", "" },
        { "showCustomerName", true },
        { "orderFooterText", "" },
        { "letterheadTopMM", 0.0 },
        { "letterheadBottomMM", 0.0 },
    };
    // One row per key of kWriteOrder, with the optional keys included as null rows.
    ASSERT_EQ(table.size(), 54u);
    for (const auto &row : table) {
        SCOPED_TRACE(row.key);
        if (row.value.is_null()) {
            // A null row means the key must be absent, not written as a JSON null.
            EXPECT_FALSE(written.contains(row.key));
            continue;
        }
        ASSERT_TRUE(written.contains(row.key));
        const Json actual = row.ignoreIds ? withoutIds(written[row.key]) : written[row.key];
        EXPECT_EQ(actual, row.value);
        EXPECT_EQ(actual.type(), row.value.type()); // 2560 an integer, 5.0 a number
    }
    // Two defaults the table cannot show: the built-in tags carry no colour, and no default mount
    // colour is chosen.
    EXPECT_EQ(s.tags[0].colorHex, std::nullopt);
    EXPECT_EQ(s.defaultMountColourID, std::nullopt);
}

TEST(AppSettings, FreshIdsForTagsAndSizesSharedCatalogues)
{
    const AppSettings a;
    AppSettings b;
    // Two default records differ only through the fresh ids on tags, print sizes and canvas sizes,
    // while the catalogue lists compare equal.
    EXPECT_NE(a, b);
    EXPECT_NE(a.tags[0].id, b.tags[0].id);
    EXPECT_NE(a.printSizes[0].id, b.printSizes[0].id);
    EXPECT_NE(a.canvasSizes[4].id, b.canvasSizes[4].id);
    EXPECT_EQ(a.mountColours, b.mountColours);
    EXPECT_EQ(a.digitalOptions, b.digitalOptions);
    EXPECT_EQ(a.albumColours, b.albumColours);
    EXPECT_EQ(a.ribbonColours, b.ribbonColours);
    takeFreshIds(b, a);
    // Once b shares a's three id-bearing lists, nothing else tells the two records apart.
    EXPECT_EQ(a, b);

    // Equality sees every field, the name map included.
    b.productCategoryNames[QStringLiteral("Framed")] = QStringLiteral("Frames");
    EXPECT_NE(a, b);
}

TEST(AppSettings, WriteOrder)
{
    std::vector<std::string> required;
    for (const auto &k : kWriteOrder) {
        if (std::find(kOptionalKeys.begin(), kOptionalKeys.end(), k) == kOptionalKeys.end())
            required.push_back(k);
    }
    // 54 keys less the 7 optional ones.
    ASSERT_EQ(required.size(), 47u);
    // Default settings write every key except the optional ones, still in write order.
    EXPECT_EQ(jsonKeys(AppSettings().toJson()), required);
    EXPECT_EQ(jsonKeys(withAllOptionals().toJson()), kWriteOrder);
}

TEST(AppSettings, RoundTrip)
{
    AppSettings s = withAllOptionals();
    s.units = LengthUnit::centimetres;
    s.productCategoryNames
        = { { QStringLiteral("Framed"), QStringLiteral("Frames") }, { QStringLiteral("Wall Art"), QStringLiteral("Panels") } };
    s.makeSubfolders = { QStringLiteral("yes"), QStringLiteral("favourite") };
    s.enabledProductCategories = { QStringLiteral("Print") };
    s.roomScenes.push_back(RoomScene { QUuid::createUuid(), QStringLiteral("Lounge"), QStringLiteral("lounge.jpg"), 12.5 });
    s.musicTracks.push_back(MusicTrack { QUuid::createUuid(), QStringLiteral("a.mp3"), 180 });
    s.welcomeSlides.push_back(WelcomeSlide {});
    s.collections.push_back(CollectionPreset { QUuid::createUuid(), QStringLiteral("Gold"), 499 });
    s.displayMaxDimension = 3840;
    s.companyName = QStringLiteral("Studio \u00D7 \u201CNorth\u201D");
    // Going through dumped text as well as JSON shows that centimetres, the nested lists and a
    // company name with non-ASCII signs and curly quotes all survive.
    const AppSettings back = AppSettings::fromJson(jsonkit::parseJson(jsonkit::dumpJson(s.toJson())));
    EXPECT_EQ(back, s);
    const AppSettings plain;
    // Default settings also read back equal, ids included, since toJson writes the ids of tags and
    // sizes.
    EXPECT_EQ(AppSettings::fromJson(plain.toJson()), plain);
}

TEST(AppSettings, LenientReadOfEmptyObject)
{
    const AppSettings read = AppSettings::fromJson(Json::object());
    AppSettings expected;
    // An empty object reads as the built-in values, but its tags get new ids, so the records
    // differ until those lists are copied across.
    EXPECT_NE(read.tags[0].id, expected.tags[0].id);
    takeFreshIds(expected, read);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(read.tags.size(), 2u);
    // The built-in lists are filled in: two tags and five canvas sizes.
    EXPECT_EQ(read.canvasSizes.size(), 5u);
}

TEST(AppSettings, LenientReadOfAFewKeys)
{
    const Json j = Json::parse(R"({
        "units": "mm",
        "tags": [],
        "makeLabel": null,
        "displayMaxDimension": null,
        "defaultFrameID": null,
        "currencyCode": "EUR",
        "musicTracks": [{"duration": 12}],
        "albumColours": [{"name": "Ink"}],
        "productCategoryNames": {"Framed": "Frames"},
        "notAField": [1, 2, 3]
    })");
    const AppSettings s = AppSettings::fromJson(j);
    // The lowercase "mm" reads as millimetres; the failing cases below show that "MM" is refused.
    EXPECT_EQ(s.units, LengthUnit::millimetres);
    EXPECT_TRUE(s.tags.empty()); // a present list replaces the built-in one, even when empty
    // Null keys read as absent and keep their built-in values, and unknown keys such as notAField
    // are ignored.
    EXPECT_EQ(s.makeLabel, QStringLiteral("Order"));
    EXPECT_EQ(s.makeFolderTemplate, QStringLiteral("{customer} {label}"));
    EXPECT_EQ(s.displayMaxDimension, 2560);
    EXPECT_FALSE(s.defaultFrameID.has_value());
    EXPECT_EQ(s.currencyCode, QStringLiteral("EUR"));
    ASSERT_EQ(s.musicTracks.size(), 1u);
    // List entries read leniently too: a track with only a duration gets an empty file name, and
    // an album colour with only a name gets the default grey.
    EXPECT_TRUE(s.musicTracks[0].filename.isEmpty());
    ASSERT_EQ(s.albumColours.size(), 1u);
    EXPECT_EQ(s.albumColours[0].hex, QStringLiteral("#888888"));
    // An absent list keeps the built-in catalogue.
    EXPECT_EQ(s.ribbonColours, albumcolour::defaultRibbonColours());
    EXPECT_EQ(s.productCategoryNames.at(QStringLiteral("Framed")), QStringLiteral("Frames"));
    EXPECT_EQ(s.printSizes.size(), 3u);
}

TEST(AppSettings, OneBadValueFailsTheWholeRecord)
{
    // A well-formed fresh id lets the id-bearing entries below carry a valid id, so the id itself
    // is not what fails.
    const QString id = jsonkit::uuidText(QUuid::createUuid());
    const std::string idText = id.toStdString();
    // Each text holds one fault, and each makes the whole read throw. The faults are: a
    // non-object, an unknown or wrongly cased unit, a string or fraction where an integer is read,
    // a string for a number, a number for a string, and a bad UUID. The rest are an object for a
    // list, a list or map with one wrongly typed member, and a second album colour with a numeric
    // hex after a good first one.
    const std::string cases[] = {
        R"([])",
        R"({"units": "ft"})",
        R"({"units": "MM"})",
        R"({"displayMaxDimension": "2560"})",
        R"({"displayMaxDimension": 2560.5})",
        R"({"slideDuration": "5"})",
        R"({"currencyCode": 978})",
        R"({"defaultFrameID": "not-a-uuid"})",
        R"({"tags": {}})",
        R"({"enabledProductCategories": ["Framed", 2]})",
        R"({"productCategoryNames": {"Framed": 3}})",
        R"({"productCategoryNames": ["Framed"]})",
        R"({"welcomeSlides": [{"kind": "image"}, {"kind": "video"}]})",
        R"({"collections": [{"id": ")" + idText + R"(", "name": "Gold"}]})",
        R"({"tags": [{"id": ")" + idText + R"(", "name": "Print"}]})",
        R"({"roomScenes": [{"id": ")" + idText + R"(", "name": "Lounge"}]})",
        R"({"printSizes": [{"id": ")" + idText + R"(", "widthInches": 10}]})",
        R"({"mountColours": [{"id": ")" + idText + R"(", "name": "Black"}]})",
        R"({"digitalOptions": [{"price": "free"}]})",
        R"({"albumColours": [{"name": "Ink"}, {"hex": 5}]})",
    };
    for (const auto &text : cases) {
        SCOPED_TRACE(text);
        // Unlike the id-less music track and album colour read earlier, the entries here that hold
        // only an id and a name still fail.
        EXPECT_THROW(AppSettings::fromJson(Json::parse(text)), JsonReadError);
    }
}
