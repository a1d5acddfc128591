/*
 * Checks that libraryreader::readLibrary accepts and rejects the same texts as the whole-document
 * decoding, FolioData::fromJson over jsonkit::parseJson, and produces the same record when both
 * accept. Each row of a table gives a text and whether the whole-document decoding takes it. The
 * parameterised test first checks that flag, then compares the reader with that decoding. A second
 * test writes a large session with dumpJson and reads it back whole, in order.
 */
#include "store/LibraryReader.h"

#include <QByteArray>

#include <cctype>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// What the whole-document decoding makes of the text: the record, or none
// when it refuses it.
std::optional<FolioData> decodedAsDocument(const QByteArray &bytes)
{
    // Only JsonReadError counts as a refusal; any other exception escapes and fails the test
    // rather than passing as a refusal.
    try {
        return FolioData::fromJson(jsonkit::parseJson(bytes));
    } catch (const JsonReadError &) {
        return std::nullopt;
    }
}

// Same contract as decodedAsDocument, through the reader under test, so the two results can be
// compared directly.
std::optional<FolioData> decodedByReader(const QByteArray &bytes)
{
    try {
        return libraryreader::readLibrary(bytes);
    } catch (const JsonReadError &) {
        return std::nullopt;
    }
}

// An image record without an id is given a new one: no two readings agree
// on it.
void forgetMadeUpIds(std::optional<FolioData> &data)
{
    // A refused text (nullopt) has no items to clear.
    if (!data)
        return;
    // Every id is nulled, including ids the text did give; the caller does this only when the text
    // has no "id" key anywhere.
    for (ImageItem &item : data->items)
        item.id = QUuid();
}

// Built through toJson and dumpJson, so the text has the layout the program itself writes: three
// images with non-ASCII paths and tags, a cart line, customer fields and a folio tag.
QByteArray fullSession()
{
    FolioData session;
    for (int i = 0; i < 3; ++i) {
        ImageItem item;
        item.filename = QStringLiteral("IMG_%1.JPG").arg(i);
        item.originalPath = QStringLiteral("/Volumes/Card/DCIM/Ünïcode €/IMG_%1.JPG").arg(i);
        item.displayPath = QStringLiteral("/data/cache/%1_display.jpg").arg(i);
        item.thumbnailPath = QStringLiteral("/data/cache/%1_thumb.jpg").arg(i);
        // Image 0 is no and images 1 and 2 are maybe, so both decisions appear.
        item.decision = i == 0 ? Decision::no : Decision::maybe;
        item.isFavorite = i == 1;
        item.pixelWidth = 2560 + i;
        item.pixelHeight = 1707;
        item.tagIDs = { QUuid::createUuid(), QUuid::createUuid() };
        session.items.push_back(item);
        // Inserting at the front leaves shuffledOrder as the reverse of items (2, 1, 0), so a
        // reader that rebuilt one list from the other would not match.
        session.shuffledOrder.insert(session.shuffledOrder.begin(), item.id);
    }
    CartItem line;
    line.title = QStringLiteral("Canvas");
    line.price = 120.5;
    line.quantity = 2;
    // The cart line points at the second image's id, so the cross-reference must survive reading.
    line.imageIDs = { session.items[1].id };
    session.cart = { line };
    session.orderNotes = QStringLiteral("Frame the second one");
    session.priceAdjustment = -15;
    session.customerName = QStringLiteral("Ada");
    session.customerEmail = QStringLiteral("ada@example.com");
    session.customerNickname = QStringLiteral("A");
    session.folioTags = { TagDef { QUuid::createUuid(), QStringLiteral("Album"), QStringLiteral("a"), std::nullopt } };
    return jsonkit::dumpJson(session.toJson());
}

// One row of the table: a label used for the test name, the text, and the expected outcome.
struct Case
{
    const char *name;
    QByteArray text;
    // Checked before anything else, so a wrong row is reported as a table error, not as a reader
    // fault.
    bool reads; // what the whole-document decoding does with it
};

// A quoted id, ready to splice in as a JSON value.
const QByteArray kId = "\"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0\"";
// Present in every session() text; the "shuffledOrder missing" row shows the document is refused
// without it.
const QByteArray kRest = "\"shuffledOrder\":[]";

// `more` must begin with a comma when given. For example, session("[]") gives
// {"items":[],"shuffledOrder":[]}, and `items` may be any JSON text, even an invalid one.
QByteArray session(const QByteArray &items, const QByteArray &more = {})
{
    return "{\"items\":" + items + "," + kRest + more + "}";
}

// The accepted rows come first and the refused rows after. The repeated-key rows mean a value can
// only be judged once later copies of its key are known: a bad items list followed by a good one
// reads, while a good one followed by a bad one does not.
const Case kCases[] = {
    { "a full session", fullSession(), true },
    { "an empty session", session("[]"), true },
    { "keys in another order", "{" + kRest + ",\"customerName\":\"B\",\"items\":[{\"filename\":\"a.jpg\"}]}", true },
    { "the older layout, with studio data beside the session",
        session("[{\"id\":" + kId + "}]", ",\"settings\":{\"companyName\":\"X\"},\"frames\":[]"), true },
    { "an image with only an id", session("[{\"id\":" + kId + "}]"), true },
    { "an id in lower case", session("[{\"id\":" + kId.toLower() + "}]"), true },
    { "nulls take the defaults",
        session("[{\"id\":" + kId + ",\"filename\":null,\"decision\":null,\"tagIDs\":null,\"pixelWidth\":null}]"), true },
    { "unknown keys with nested values are passed over",
        session("[{\"id\":" + kId + ",\"extra\":{\"deep\":[1,{\"x\":[[],{}]}]},\"filename\":\"a.jpg\",\"more\":[null]}]"), true },
    { "a whole number with a fraction part", session("[{\"id\":" + kId + ",\"pixelWidth\":2.0}]"), true },
    { "a repeated key takes its last value",
        session("[{\"id\":" + kId + ",\"filename\":5,\"filename\":\"b.jpg\",\"isFavorite\":true,\"isFavorite\":null}]"), true },
    { "a repeated items key replaces a bad list",
        "{\"items\":[{\"decision\":\"perhaps\"}],\"items\":[{\"id\":" + kId + "}]," + kRest + "}", true },
    { "a repeated items key replaces a good list", "{\"items\":[{\"id\":" + kId + "}],\"items\":[]," + kRest + "}", true },
    { "a repeated items key replaces a text", "{\"items\":\"x\",\"items\":[{\"id\":" + kId + "}]," + kRest + "}", true },
    { "an items key inside a cart line is the line's",
        session("[]", ",\"cart\":[{\"id\":" + kId + ",\"items\":[5],\"title\":\"Print\"}],\"folioTags\":[]"), true },
    { "a byte order mark", "\xEF\xBB\xBF" + session("[]"), true },
    { "white space everywhere", " {\n \"items\" : [ { \"id\" : " + kId + " } ] ,\n " + kRest + " }\n ", true },
    { "a path with escapes", session("[{\"id\":" + kId + ",\"displayPath\":\"/a\\\"b\\u00e9\\/c.jpg\"}]"), true },
    { "a path in other scripts",
        session("[{\"id\":" + kId + ",\"displayPath\":\"/Fotos/M\xC3\xBCller \xE6\x9D\xB1 \xF0\x9F\x93\xB7.jpg\"}]"), true },
    { "negative and zero sizes", session("[{\"id\":" + kId + ",\"pixelWidth\":-5,\"pixelHeight\":-0}]"), true },
    { "a size of nineteen digits", session("[{\"id\":" + kId + ",\"pixelWidth\":1234567890123456789}]"), true },
    { "a size with an exponent", session("[{\"id\":" + kId + ",\"pixelWidth\":1e3}]"), true },
    { "a flag right before the brace", session("[{\"id\":" + kId + ",\"isFavorite\":true}]"), true },
    { "a repeated shuffledOrder key", "{\"items\":[],\"shuffledOrder\":[" + kId + "],\"shuffledOrder\":[]}", true },
    { "other keys holding brackets and quotes in texts",
        session("[]", ",\"orderNotes\":\"a]}{\\\"[\",\"customerName\":\"x,y\",\"priceAdjustment\":-1.5e2"), true },
    { "a repeated other key", session("[]", ",\"customerName\":\"A\",\"customerName\":\"B\""), true },
    { "an overlong UTF-8 form", session("[{\"filename\":\"\xC0\xAF\"}]"), false },
    { "a UTF-16 surrogate in UTF-8", session("[{\"filename\":\"\xED\xA0\x80\"}]"), false },
    { "a code point past U+10FFFF", session("[{\"filename\":\"\xF4\x90\x80\x80\"}]"), false },
    { "a UTF-8 sequence cut short", session("[{\"filename\":\"\xE6\x9D\"}]"), false },
    { "a tab inside a text", session("[{\"filename\":\"a\tb\"}]"), false },
    { "a size with a leading zero", session("[{\"pixelWidth\":012}]"), false },
    { "a flag run into a word", session("[{\"isFavorite\":truex}]"), false },
    { "two values for one key", session("[]", ",\"orderNotes\":1 2"), false },
    { "an empty object", "{}", false },
    { "items missing", "{" + kRest + "}", false },
    { "shuffledOrder missing", "{\"items\":[]}", false },
    { "items null", session("null"), false },
    { "items an object", session("{}"), false },
    { "items a text", session("\"[]\""), false },
    { "a good list replaced by a bad one", "{\"items\":[],\"items\":[{\"decision\":\"perhaps\"}]," + kRest + "}", false },
    { "a list replaced by null", "{\"items\":[],\"items\":null," + kRest + "}", false },
    { "an image that is a number", session("[5]"), false },
    { "an image that is null", session("[null]"), false },
    { "an image that is a list", session("[[]]"), false },
    { "a bad image after good ones", session("[{\"id\":" + kId + "},{},{\"decision\":\"perhaps\"}]"), false },
    { "a decision the program does not know", session("[{\"decision\":\"perhaps\"}]"), false },
    { "a text for a flag", session("[{\"isFavorite\":\"yes\"}]"), false },
    { "a fraction for an integer", session("[{\"pixelWidth\":1.5}]"), false },
    { "an integer out of range", session("[{\"pixelWidth\":18446744073709551615}]"), false },
    { "an id that is no UUID", session("[{\"id\":\"0F1E2D3C\"}]"), false },
    { "a tag id that is no UUID", session("[{\"tagIDs\":[\"x\"]}]"), false },
    { "a tag id that is null", session("[{\"tagIDs\":[null]}]"), false },
    { "a tag list that is a text", session("[{\"tagIDs\":\"x\"}]"), false },
    { "an object for a text", session("[{\"filename\":{\"a\":1}}]"), false },
    { "a list for a text", session("[{\"filename\":[\"a\"]}]"), false },
    { "a good value replaced by a bad one", session("[{\"filename\":\"a\",\"filename\":7}]"), false },
    { "a bad cart line", session("[]", ",\"cart\":[{\"kind\":\"gift\"}]"), false },
    { "the top level a list", "[" + session("[]") + "]", false },
    { "the top level null", "null", false },
    { "the top level a number", "5", false },
    { "no text at all", "", false },
    { "cut short", session("[{\"id\":" + kId + "}]").chopped(3), false },
    { "something after the document", session("[]") + " {}", false },
    { "a comment", "/* x */" + session("[]"), false },
    { "a number too large for a double", session("[{\"pixelWidth\":1e999}]"), false },
    { "a text that is not UTF-8", session("[{\"filename\":\"a\xff\"}]"), false },
    { "nested past the limit", session("[{\"extra\":" + QByteArray(300, '[') + QByteArray(300, ']') + "}]"), false },
};

// Empty fixture; it exists only so gtest can run the test over kCases.
class LibraryReaderCases : public testing::TestWithParam<Case>
{
};

// Both decodings get the same bytes; when both accept, the records must be equal field by field.
TEST_P(LibraryReaderCases, ReadsWhatTheWholeDocumentReads)
{
    const Case &c = GetParam();
    std::optional<FolioData> expected = decodedAsDocument(c.text);
    std::optional<FolioData> got = decodedByReader(c.text);
    ASSERT_EQ(expected.has_value(), c.reads) << "the table is wrong about the document's own reading";
    // The reader must refuse exactly when the document decoding refuses.
    ASSERT_EQ(got.has_value(), expected.has_value());
    if (got) {
        // Every image must carry an id, including images whose text gave none.
        for (const ImageItem &item : got->items)
            EXPECT_FALSE(item.id.isNull());
        // This is a plain byte search, so an "id" key anywhere, such as in a cart line, keeps the
        // ids in the comparison.
        const bool idsGiven = c.text.contains("\"id\"");
        if (!idsGiven) {
            forgetMadeUpIds(got);
            forgetMadeUpIds(expected);
        }
        // With no ids in the text, each decoding makes up its own, so they were nulled above
        // before this comparison.
        EXPECT_EQ(*got, *expected);
    }
}

// gtest test names allow only letters, digits and underscores, so every other character becomes
// '_'; for example, "a full session" becomes "a_full_session".
INSTANTIATE_TEST_SUITE_P(Texts, LibraryReaderCases, testing::ValuesIn(kCases), [](const testing::TestParamInfo<Case> &info) {
    std::string name;
    for (const char *p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// Two thousand images read back in order, with shuffledOrder in the same order; equality covers
// every field.
TEST(LibraryReader, ReadsEveryImageOfALargeSessionInOrder)
{
    FolioData session;
    for (int i = 0; i < 2000; ++i) {
        ImageItem item;
        item.filename = QStringLiteral("IMG_%1.JPG").arg(i);
        // A distinct width per image, so any reordering or mix-up breaks the equality.
        item.pixelWidth = i;
        session.items.push_back(item);
        session.shuffledOrder.push_back(item.id);
    }
    EXPECT_EQ(libraryreader::readLibrary(jsonkit::dumpJson(session.toJson())), session);
}

} // namespace
