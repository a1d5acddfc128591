/*
 * Checks the planning functions behind the make step: readiness and its blocking message, which
 * settings count as output, where the order folder goes, preview lines, the ordered subset, and
 * choosing and checking the source folder. Settings and fixture items are passed straight in and
 * results compared. Only the source-folder tests touch real files, in temporary directories.
 */
#include "make/MakePlan.h"

#include "MakeFixtures.h"

#include "make/MakeRunner.h"
#include "make/MakeTexts.h"
#include "make/SubfolderKeys.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace maketest;
using makeplan::PreviewLine;
using makeplan::Readiness;

namespace {

// One row of the readiness table: the flags passed in, whether making is allowed, and the message
// expected back.
struct ReadinessCase
{
    const char *what;
    Readiness readiness;
    bool canMake;
    const char *message;
};

// The message names the first gap. With no output at all it asks what to copy. Next, a missing
// order folder asks for a destination. Then a copy selection with an unverified source asks for
// verification; a PDF-only make needs no verified source. Running forbids making regardless of the
// other flags. Every allowed case still reports "Not ready yet.".
TEST(MakePlanTest, ReadinessAndItsMessage)
{
    // running, hasOrderFolder, hasCopySelection, hasAnyOutput, sourceVerified
    const ReadinessCase cases[] = {
        { "nothing chosen, no destination", { false, false, false, false, false }, false, "Choose what to copy above." },
        { "nothing chosen, with destination", { false, true, false, false, true }, false, "Choose what to copy above." },
        { "only the PDF, no destination", { false, false, false, true, false }, false, "Choose a destination folder." },
        { "only the PDF, with destination, no source", { false, true, false, true, false }, true, "Not ready yet." },
        { "copy with a mismatched source", { false, true, true, true, false }, false, "Verify the source folder first." },
        { "copy with a verified source", { false, true, true, true, true }, true, "Not ready yet." },
        { "copy without destination", { false, false, true, true, false }, false, "Choose a destination folder." },
        { "while running", { true, true, true, true, true }, false, "Not ready yet." },
    };
    for (const ReadinessCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.readiness.canMake(), c.canMake);
        EXPECT_EQ(c.readiness.blockingMessage(), QString::fromUtf8(c.message));
    }
}

TEST(MakePlanTest, SelectionsFromSettings)
{
    AppSettings settings;
    EXPECT_TRUE(makeplan::hasCopySelection(settings)); // copy ordered is on by default
    settings.makeCopyOrdered = false;
    // With copy ordered off, the default settings choose nothing else that makes output.
    EXPECT_FALSE(makeplan::hasAnyOutput(settings));
    // The folio counts as output but not as a copy selection, while one chosen subfolder does.
    settings.makeIncludeFolio = true;
    EXPECT_TRUE(makeplan::hasAnyOutput(settings));
    EXPECT_FALSE(makeplan::hasCopySelection(settings));
    settings.makeSubfolders = { subfolderkeys::maybe };
    EXPECT_TRUE(makeplan::hasCopySelection(settings));
}

// The same-as-source default follows the source and gives nothing without one. Once it is off,
// only a non-empty destination path gives a base, whatever the source.
TEST(MakePlanTest, DestinationBase)
{
    AppSettings settings;
    const std::optional<QString> source = QStringLiteral("/photos/shoot");
    EXPECT_EQ(makeplan::destinationBase(settings, source), source);
    EXPECT_EQ(makeplan::destinationBase(settings, std::nullopt), std::nullopt);
    settings.makeDestSameAsSource = false;
    EXPECT_EQ(makeplan::destinationBase(settings, source), std::nullopt);
    settings.makeDestinationPath = QString();
    EXPECT_EQ(makeplan::destinationBase(settings, source), std::nullopt);
    settings.makeDestinationPath = QStringLiteral("/orders");
    EXPECT_EQ(makeplan::destinationBase(settings, std::nullopt), QStringLiteral("/orders"));
}

// The expected order is fixed: ordered images with the count passed in (2), then Yes, Maybe, No
// and Favourites. Chosen tags follow in the order of the tag list passed, not of the settings. The
// PDF and folio come last, named after the order. A chosen subfolder with no images still gets a
// line (Maybe, 0); a tag not chosen (Wall) gets none.
TEST(MakePlanTest, PreviewLinesInTheirFixedOrder)
{
    const TagDef album = tag(QStringLiteral("Album?"));
    const TagDef albumToo = tag(QStringLiteral("Album"));
    const TagDef unused = tag(QStringLiteral("Wall"));
    const std::vector<ImageItem> items = {
        image(QStringLiteral("a.jpg"), Decision::yes, true, { album.id }),
        image(QStringLiteral("b.jpg"), Decision::no, false, { album.id, albumToo.id }),
        image(QStringLiteral("c.jpg"), Decision::undecided),
    };
    AppSettings settings;
    settings.makeSubfolders
        = { subfolderkeys::tagKey(albumToo.id), subfolderkeys::no, subfolderkeys::favourite, subfolderkeys::tagKey(album.id),
              subfolderkeys::maybe, subfolderkeys::yes, QStringLiteral("tag:00000000-0000-0000-0000-000000000000") };
    settings.makeIncludeOrderPDF = true;
    settings.makeIncludeFolio = true;
    // Counts traced: Yes holds a.jpg, No holds b.jpg, Favourites holds a.jpg. The first Album,
    // from "Album?" with its question mark dropped, holds a and b; the second holds only b.
    // Undecided c.jpg lands nowhere.
    const std::vector<PreviewLine> expected = {
        { QStringLiteral("Ordered images (folder root)"), 2 },
        { QStringLiteral("Yes/"), 1 },
        { QStringLiteral("Maybe/"), 0 },
        { QStringLiteral("No/"), 1 },
        { QStringLiteral("Favourites/"), 1 },
        { QStringLiteral("Album/"), 2 },
        { QStringLiteral("Album/"), 1 },
        { QStringLiteral("Jane Order.pdf"), std::nullopt },
        { QStringLiteral("Jane Order.qfo"), std::nullopt },
    };
    EXPECT_EQ(makeplan::previewLines(settings, items, 2, { album, unused, albumToo }, QStringLiteral("Jane Order")), expected);

    settings.makeCopyOrdered = false;
    settings.makeSubfolders.clear();
    settings.makeIncludeOrderPDF = false;
    settings.makeIncludeFolio = false;
    // With nothing chosen the preview is empty, whatever items and count are passed.
    EXPECT_TRUE(makeplan::previewLines(settings, items, 2, {}, QStringLiteral("x")).empty());
}

TEST(MakePlanTest, OrderedItemsOnceInStoredOrder)
{
    const std::vector<ImageItem> items
        = { image(QStringLiteral("a.jpg")), image(QStringLiteral("b.jpg")), image(QStringLiteral("c.jpg")) };
    // The set holds c, a and an id with no item. The result keeps the items' order, a before c,
    // and drops the unknown id.
    const QSet<QUuid> ordered = { items[2].id, items[0].id, QUuid::createUuid() };
    const std::vector<ImageItem> got = makeplan::orderedItems(items, ordered);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].filename, QStringLiteral("a.jpg"));
    EXPECT_EQ(got[1].filename, QStringLiteral("c.jpg"));
}

// One source-check row: the ordered names, whether a folder is given, the expected found/total
// pair, whether that counts as verified, and the badge.
struct SourceCase
{
    const char *what;
    QStringList orderedNames;
    bool hasSource;
    std::optional<makeplan::SourceCheck> check;
    bool verified;
    const char *badge;
};

TEST(MakePlanTest, SourceCheckAndBadge)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    for (const char *name : { "a.jpg", "b.jpg", "c.jpg" })
        writeFile(source + u'/' + QLatin1String(name));
    writeFile(dir.filePath(QStringLiteral("outside.jpg")));

    // Verified needs every ordered name found and at least one, so 0 of 0 is a mismatch. The total
    // counts each ordered image, so a repeated present name is found twice. Case must match. A
    // path is cut to its last component, so "../outside.jpg" is looked for only inside the source
    // folder. ".", ".." and the empty name never match.
    const SourceCase cases[] = {
        { "no source folder", { QStringLiteral("a.jpg") }, false, std::nullopt, false, "" },
        { "empty order", {}, true, makeplan::SourceCheck { 0, 0 }, false, "Mismatch \u2014 0 of 0 ordered images found" },
        { "one present", { QStringLiteral("a.jpg") }, true, makeplan::SourceCheck { 1, 1 }, true,
            "All 1 ordered image found here" },
        { "all three", { QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg") }, true,
            makeplan::SourceCheck { 3, 3 }, true, "All 3 ordered images found here" },
        { "same name twice counts twice", { QStringLiteral("a.jpg"), QStringLiteral("a.jpg"), QStringLiteral("x.jpg") }, true,
            makeplan::SourceCheck { 2, 3 }, false, "Mismatch \u2014 2 of 3 ordered images found" },
        { "renamed original is missing", { QStringLiteral("A.JPG") }, true, makeplan::SourceCheck { 0, 1 }, false,
            "Mismatch \u2014 0 of 1 ordered images found" },
        { "a path uses its last component", { QStringLiteral("/elsewhere/b.jpg") }, true, makeplan::SourceCheck { 1, 1 }, true,
            "All 1 ordered image found here" },
        { "no way out of the folder", { QStringLiteral("../outside.jpg") }, true, makeplan::SourceCheck { 0, 1 }, false,
            "Mismatch \u2014 0 of 1 ordered images found" },
        { "dots never name a file", { QStringLiteral(".."), QStringLiteral("."), QString() }, true,
            makeplan::SourceCheck { 0, 3 }, false, "Mismatch \u2014 0 of 3 ordered images found" },
    };
    for (const SourceCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ImageItem> ordered;
        for (const QString &name : c.orderedNames)
            ordered.push_back(image(name));
        // No folder gives no check at all, and then no badge is compared.
        const std::optional<QString> folder = c.hasSource ? std::optional<QString>(source) : std::nullopt;
        const std::optional<makeplan::SourceCheck> check = makeplan::sourceCheck(folder, ordered);
        EXPECT_EQ(check, c.check);
        EXPECT_EQ(makeplan::isVerified(check), c.verified);
        if (check) {
            EXPECT_EQ(maketexts::sourceBadge(*check, c.verified), QString::fromUtf8(c.badge));
        }
    }
}

TEST(MakePlanTest, SourceFolderFromTheFirstExistingOriginal)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first"));
    const QString second = dir.filePath(QStringLiteral("second"));
    writeFile(second + QStringLiteral("/b.jpg"));
    writeFile(first + QStringLiteral("/a.jpg"));
    const std::vector<ImageItem> items = {
        image(QStringLiteral("gone.jpg"), Decision::yes, false, {}, first),
        image(QStringLiteral("b.jpg"), Decision::yes, false, {}, second),
        image(QStringLiteral("a.jpg"), Decision::yes, false, {}, first),
    };
    // gone.jpg has no file, so b.jpg is the first existing original and gives the second folder,
    // though a.jpg in the first comes later.
    EXPECT_EQ(makeplan::sourceFolder(std::nullopt, {}, items), second);
    // A located folder passed in wins over every item.
    EXPECT_EQ(makeplan::sourceFolder(QStringLiteral("/located"), { items[2] }, items), QStringLiteral("/located"));
    EXPECT_EQ(makeplan::sourceFolder(std::nullopt, {}, { items[0] }), std::nullopt);
    // A folder of the image's name is no original.
    QDir().mkpath(first + QStringLiteral("/dir.jpg"));
    EXPECT_EQ(makeplan::sourceFolder(std::nullopt, {}, { image(QStringLiteral("dir.jpg"), Decision::yes, false, {}, first) }),
        std::nullopt);
}

// Ordered images are tried first, in order, skipping any whose original is gone. When none exists,
// or nothing is ordered, the first existing original among all items decides.
TEST(MakePlanTest, SourceFolderOfTheOrderedImagesFirst)
{
    // Two imports from two folders; the order is all from the second.
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first"));
    const QString second = dir.filePath(QStringLiteral("second"));
    for (const char *name : { "a.jpg", "b.jpg" })
        writeFile(first + QLatin1Char('/') + QLatin1String(name));
    for (const char *name : { "c.jpg", "d.jpg", "e.jpg" })
        writeFile(second + QLatin1Char('/') + QLatin1String(name));
    const std::vector<ImageItem> items = {
        image(QStringLiteral("a.jpg"), Decision::yes, false, {}, first),
        image(QStringLiteral("b.jpg"), Decision::yes, false, {}, first),
        image(QStringLiteral("gone.jpg"), Decision::yes, false, {}, dir.filePath(QStringLiteral("third"))),
        image(QStringLiteral("c.jpg"), Decision::yes, false, {}, second),
        image(QStringLiteral("d.jpg"), Decision::yes, false, {}, second),
    };
    const struct
    {
        const char *what;
        std::vector<ImageItem> ordered;
        std::optional<QString> source;
    } cases[] = {
        { "ordered from the second folder", { items[3], items[4] }, second },
        { "the first ordered original is gone", { items[2], items[4] }, second },
        { "no ordered original exists: the first of all", { items[2] }, first },
        { "nothing ordered: the first of all", {}, first },
        { "ordered from the first folder", { items[1], items[3] }, first },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(makeplan::sourceFolder(std::nullopt, c.ordered, items), c.source);
    }
}

// withKey appends a key only when absent, keeping its first place. withoutKey drops every copy.
// tagKey writes the id in upper case, without braces, after "tag:".
TEST(MakePlanTest, SubfolderKeyEdits)
{
    using namespace subfolderkeys;
    std::vector<QString> keys;
    keys = withKey(keys, maybe);
    keys = withKey(keys, yes);
    keys = withKey(keys, maybe);
    EXPECT_EQ(keys, (std::vector<QString> { maybe, yes }));
    keys = { maybe, yes, maybe };
    EXPECT_EQ(withoutKey(keys, maybe), std::vector<QString> { yes });
    const QUuid id = QUuid::fromString(QStringLiteral("{6f1c2a7e-3b4d-4e5f-8a9b-0c1d2e3f4a5b}"));
    EXPECT_EQ(tagKey(id), QStringLiteral("tag:6F1C2A7E-3B4D-4E5F-8A9B-0C1D2E3F4A5B"));
}

} // namespace
