// The Light Blue order XML: whole documents byte for byte, the values derived
// for it, well-formedness with hostile texts, and the atomic file write.
#include "order/OrderXml.h"

#include "model/Money.h"
#include "order/OrderTexts.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>
#include <map>

#include <gtest/gtest.h>

namespace {

// Reads a file from the directory named by KSV_LIGHTBLUE_FIXTURES. A file that fails to open
// counts as a test failure and yields empty bytes, which the caller rejects before comparing.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(KSV_LIGHTBLUE_FIXTURES "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Builds a cart line whose kind defaults to product, the only kind whose title decides the item
// type.
CartItem line(
    const QString &title, const QString &subtitle, double price, qint64 quantity, CartLineKind kind = CartLineKind::product)
{
    CartItem item;
    item.title = title;
    item.subtitle = subtitle;
    item.price = price;
    item.quantity = quantity;
    item.kind = kind;
    return item;
}

// The original path is the folder and the file name joined by a slash, as the Original_Image
// checks expect.
ImageItem image(const QString &filename, const QString &folder)
{
    ImageItem item;
    item.filename = filename;
    item.originalPath = folder + QLatin1Char('/') + filename;
    return item;
}

// The lookup captures images by reference, so the vector must outlive every export that uses it.
// An id not in the vector gives nullptr.
OrderImageLookup lookupIn(const std::vector<ImageItem> &images)
{
    return [&images](const QUuid &id) -> const ImageItem * {
        for (const ImageItem &i : images) {
            if (i.id == id)
                return &i;
        }
        return nullptr;
    };
}

// The elements of a parsed document by name, in document order.
struct Parsed
{
    bool ok = false;
    QString error;
    // Element names mapped to their texts. A multimap keeps equal names in insertion order, so
    // first gives the earliest and equal_range walks them in document order. Every start tag adds
    // an entry, empty ones included, so a count of a name counts its elements.
    std::multimap<QString, QString> texts;
    // Text of the first element with this name, or an empty string when there is none.
    QString first(const QString &name) const
    {
        auto it = texts.find(name);
        return it == texts.end() ? QString() : it->second;
    }
};

// Files the character data of each element under its name. Text is recorded only between an
// element's start and the next end tag, so text following a child's end tag inside its parent is
// not kept.
Parsed parse(const QByteArray &bytes)
{
    Parsed p;
    QXmlStreamReader reader(bytes);
    QString current;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            current = reader.name().toString();
            p.texts.emplace(current, QString());
        } else if (reader.isCharacters() && !reader.isWhitespace() && !current.isEmpty()) {
            // Appends to the newest entry of the name, the last of its equal range, which is the
            // element just opened.
            auto range = p.texts.equal_range(current);
            for (auto it = range.first; it != range.second; ++it)
                if (std::next(it) == range.second)
                    it->second += reader.text();
        } else if (reader.isEndElement()) {
            current.clear();
        }
    }
    // ok is false after any parse error; the error text is kept for failure messages.
    p.ok = !reader.hasError();
    p.error = reader.errorString();
    return p;
}

} // namespace

TEST(OrderXml, DocumentsMatchTheirFixturesByteForByte)
{
    const std::vector<ImageItem> images { image(QStringLiteral("IMG_0001.jpg"), QStringLiteral("/photos/shoot")),
        image(QStringLiteral("IMG_0002.jpg"), QStringLiteral("/photos/shoot")) };

    CartItem framed = line(QStringLiteral("Framed Print 16x20"), QStringLiteral("Black moulding"), 120, 2);
    framed.detail = QStringLiteral("IMG_0001.jpg, IMG_0002.jpg");
    // The image no longer in the session is left out without a trace.
    framed.imageIDs = { images[0].id, QUuid::createUuid(), images[1].id };
    OrderXmlInput twoLines;
    twoLines.cart = { framed, line(QStringLiteral("Print 8 x 10"), {}, 25.5, 1) };
    twoLines.settings.vatRatePercent = 20;
    twoLines.settings.vatLabel.clear();
    twoLines.customerName = QStringLiteral("Anna Smith");
    twoLines.customerEmail = QStringLiteral("anna@example.com");
    // The gross is 2 × 120 + 25.5 = 265.5, the sum of the two lines, with no adjustment.
    twoLines.gross = 265.5;
    twoLines.notes = QStringLiteral("Collect Friday");
    twoLines.date = QDateTime(QDate(2026, 3, 7), QTime(12, 0));
    twoLines.imageForID = lookupIn(images);

    OrderXmlInput empty;
    empty.settings.vatRatePercent = 0;
    empty.date = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));

    OrderXmlInput adjusted;
    adjusted.cart = { line(QStringLiteral("Gold Collection"), QStringLiteral("Collection"), 1200, 1, CartLineKind::collection),
        line(QStringLiteral("Digital files"), QStringLiteral("All images"), 15, 3, CartLineKind::digital) };
    adjusted.settings.vatRatePercent = 5.5;
    adjusted.settings.vatLabel = QStringLiteral("TVA");
    adjusted.customerName = QStringLiteral("Cleo & Sam");
    adjusted.customerEmail = QStringLiteral("cleo@example.com");
    // Gross 1200 + 3 × 15 = 1235, with an adjustment of -10 that the notes describe.
    adjusted.gross = 1235;
    adjusted.adjustment = -10;
    adjusted.notes = QStringLiteral("Loyalty discount");
    adjusted.date = QDateTime(QDate(2027, 1, 2), QTime(0, 0, 1));

    // The cases hold references to the inputs above, which live until the end of the test.
    const struct
    {
        const char *fixture;
        const OrderXmlInput &input;
    } cases[] = { { "two-lines.xml", twoLines }, { "empty.xml", empty }, { "adjustment.xml", adjusted } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        const QByteArray expected = fixture(QString::fromLatin1(c.fixture));
        ASSERT_FALSE(expected.isEmpty());
        // The document is compared with its fixture as UTF-8 bytes and then parsed to show it is
        // well formed.
        const QByteArray written = orderxml::exportOrderXML(c.input).toUtf8();
        EXPECT_EQ(written.toStdString(), expected.toStdString());
        EXPECT_TRUE(parse(written).ok);
    }
}

// A non-zero adjustment adds one Ordered_Item after the cart lines, numbered on from them: two
// lines and an adjustment give IDs 1, 2 and 3. Its description is the notes when given, else
// "Adjustment". Its tax at 20 % is the included share: 5 × 20 / 120 = 0.833 gives 0.83, and -10
// gives -1.67.
TEST(OrderXml, AdjustmentBlockComesLastAndCountsOn)
{
    const struct
    {
        const char *name;
        int lines;
        double adjustment;
        QString notes;
        int blocks;
        QString lastDescription;
        QString lastTax;
    } cases[] = {
        { "no lines, no adjustment", 0, 0, {}, 0, {}, {} },
        { "no lines, adjustment 5", 0, 5, {}, 1, QStringLiteral("Adjustment"), QStringLiteral("0.83") },
        { "two lines, adjustment -10", 2, -10, QStringLiteral("Loyalty discount"), 3, QStringLiteral("Loyalty discount"),
            QStringLiteral("-1.67") },
        { "not a number counts as not 0", 1, std::numeric_limits<double>::quiet_NaN(), {}, 2, QStringLiteral("Adjustment"), {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OrderXmlInput in;
        in.settings.vatRatePercent = 20;
        // Every line is a price of 10 at quantity 1, so only the number of lines varies.
        for (int i = 0; i < c.lines; ++i)
            in.cart.push_back(line(QStringLiteral("Print"), {}, 10, 1));
        in.adjustment = c.adjustment;
        in.notes = c.notes;
        in.date = QDateTime(QDate(2026, 3, 7), QTime(12, 0));
        const Parsed p = parse(orderxml::exportOrderXML(in).toUtf8());
        ASSERT_TRUE(p.ok) << p.error.toStdString();
        // Counts one block per cart line plus one for the adjustment.
        EXPECT_EQ(p.texts.count(QStringLiteral("Ordered_Item")), std::size_t(c.blocks));
        if (c.blocks == 0)
            continue;
        QStringList ids;
        QString lastDescription;
        QString lastTax;
        // Every ID element in the document is taken as an item ID and must run 1, 2, … up to the
        // number of blocks.
        for (auto [it, end] = p.texts.equal_range(QStringLiteral("ID")); it != end; ++it)
            ids << it->second;
        // Only the last Description and Tax are kept, which are those of the final block.
        for (auto [it, end] = p.texts.equal_range(QStringLiteral("Description")); it != end; ++it)
            lastDescription = it->second;
        for (auto [it, end] = p.texts.equal_range(QStringLiteral("Tax")); it != end; ++it)
            lastTax = it->second;
        QStringList expected;
        for (int i = 1; i <= c.blocks; ++i)
            expected << QString::number(i);
        EXPECT_EQ(ids, expected);
        EXPECT_EQ(lastDescription, c.lastDescription);
        // The tax of a not-a-number adjustment is left unchecked.
        if (!c.lastTax.isEmpty()) {
            EXPECT_EQ(lastTax, c.lastTax);
        }
    }
}

// The tax is the share of the tax-inclusive line total of 2 × 50 = 100: 100 × 20 / 120 gives
// 16.67, 100 × 17.5 / 117.5 gives 14.89 and 100 × 5.5 / 105.5 gives 5.21. A negative rate gives a
// tax of 0.00, while the label and the rate attribute still show it. An empty label becomes "VAT",
// and a quote or ampersand in the label is escaped inside the attribute.
TEST(OrderXml, TaxRateAndLabel)
{
    const struct
    {
        double rate;
        QString label;
        QString tax;
        QString tax1Line;
    } cases[] = {
        { 20, {}, QStringLiteral("16.67"),
            QStringLiteral("<Tax1 label=\"VAT (20%)\" rate=\"20\" priceIncludesTax=\"true\">16.67</Tax1>") },
        { 17.5, QStringLiteral("VAT"), QStringLiteral("14.89"),
            QStringLiteral("<Tax1 label=\"VAT (17.5%)\" rate=\"17.5\" priceIncludesTax=\"true\">14.89</Tax1>") },
        { 0, {}, QStringLiteral("0.00"),
            QStringLiteral("<Tax1 label=\"VAT (0%)\" rate=\"0\" priceIncludesTax=\"true\">0.00</Tax1>") },
        { -5, {}, QStringLiteral("0.00"),
            QStringLiteral("<Tax1 label=\"VAT (-5%)\" rate=\"-5\" priceIncludesTax=\"true\">0.00</Tax1>") },
        { 5.5, QStringLiteral("T\"V&A"), QStringLiteral("5.21"),
            QStringLiteral("<Tax1 label=\"T&quot;V&amp;A (5.5%)\" rate=\"5.5\" priceIncludesTax=\"true\">5.21</Tax1>") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tax1Line.toStdString());
        OrderXmlInput in;
        in.settings.vatRatePercent = c.rate;
        in.settings.vatLabel = c.label;
        in.cart = { line(QStringLiteral("Print"), {}, 50, 2) };
        in.date = QDateTime(QDate(2026, 3, 7), QTime(12, 0));
        const QString xml = orderxml::exportOrderXML(in);
        // Both lines are matched whole, with their five tabs of indentation and the closing line
        // feed.
        EXPECT_TRUE(xml.contains(QStringLiteral("\t\t\t\t\t<Tax taxable=\"true\">") + c.tax + QStringLiteral("</Tax>\n")));
        EXPECT_TRUE(xml.contains(QStringLiteral("\t\t\t\t\t") + c.tax1Line + QLatin1Char('\n')));
    }
}

// Money is "%.2f" of the amount rounded by the program's one rule (halves
// away from zero, after nine decimals shed the binary noise), the rule the
// cart and the order PDF show; the rate is C's "%g".
TEST(OrderXml, AmountsRoundHalvesAwayFromZero)
{
    const struct
    {
        double rate;
        double price;
        qint64 quantity;
        double adjustment;
        QString expected; // a line the document must hold
    } cases[] = {
        // £18.75 at 20 %: the tax is exactly 3.125.
        { 20, 18.75, 1, 0, QStringLiteral("\t\t\t\t\t<Tax taxable=\"true\">3.13</Tax>\n") },
        { 20, 0.125, 1, 0, QStringLiteral("\t\t\t\t\t<Price>0.13</Price>\n") },
        { 20, 0.375, 1, 0, QStringLiteral("\t\t\t\t\t<Price>0.38</Price>\n") },
        { 20, 0.125, 5, 0, QStringLiteral("\t\t\t\t\t<Extended_Price>0.63</Extended_Price>\n") },
        { 20, 10, 1, -3.125, QStringLiteral("\t\t\t\t\t<Price>-3.13</Price>\n") },
        { 20, 2.5, 1, 0, QStringLiteral("\t\t\t<Total_Amount>2.50</Total_Amount>\n") },
        // Held a little below the half in binary: still the half that was typed.
        { 20, 2.675, 1, 0, QStringLiteral("\t\t\t\t\t<Price>2.68</Price>\n") },
        { 20, 1.015, 1, 0, QStringLiteral("\t\t\t\t\t<Price>1.02</Price>\n") },
        { 20, 1234.565, 1, 0, QStringLiteral("\t\t\t\t\t<Price>1234.57</Price>\n") },
        // The tax of 9.99 is 1.665: 1.67, as the cart shows it.
        { 20, 9.99, 1, 0, QStringLiteral("\t\t\t\t\t<Tax taxable=\"true\">1.67</Tax>\n") },
        // "%g" keeps six significant digits, ties to even.
        { 12.03125, 10, 1, 0, QStringLiteral("rate=\"12.0312\"") },
        { 1234.125, 10, 1, 0, QStringLiteral("rate=\"1234.12\"") },
        { 1e6, 10, 1, 0, QStringLiteral("rate=\"1e+06\"") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        OrderXmlInput in;
        in.settings.vatRatePercent = c.rate;
        in.cart = { line(QStringLiteral("Print"), {}, c.price, c.quantity) };
        // The gross is the line total, so the totals follow the line. A gross of 2.5 is written
        // 2.50, and 5 × 0.125 = 0.625 rounds away from zero to an Extended_Price of 0.63.
        in.gross = c.price * double(c.quantity);
        // An adjustment of -3.125 rounds away from zero as well, to -3.13.
        in.adjustment = c.adjustment;
        in.date = QDateTime(QDate(2026, 3, 7), QTime(12, 0));
        // On failure the whole document is printed.
        EXPECT_TRUE(orderxml::exportOrderXML(in).contains(c.expected)) << orderxml::exportOrderXML(in).toStdString();
    }
}

// A zero is written without a sign, whatever sign it came with.
TEST(OrderXml, MinusZeroIsWrittenAsZero)
{
    // Both a negative zero and -0.001 round to zero, and every amount must show 0.00; a price of
    // either times quantity 3 gives a zero line total of the same sign.
    for (const double zero : { -0.0, -0.001 }) {
        SCOPED_TRACE(zero);
        OrderXmlInput in;
        in.cart = { line(QStringLiteral("Print"), {}, zero, 3) };
        in.gross = zero;
        in.adjustment = zero;
        in.date = QDateTime(QDate(2026, 3, 7), QTime(12, 0));
        const QString xml = orderxml::exportOrderXML(in);
        EXPECT_FALSE(xml.contains(QStringLiteral("-0.00"))) << xml.toStdString();
        for (const char *element : { "<Price>0.00</Price>", "<Extended_Price>0.00</Extended_Price>",
                 "<Tax taxable=\"true\">0.00</Tax>", "<Total_Amount>0.00</Total_Amount>" }) {
            EXPECT_TRUE(xml.contains(QString::fromUtf8(element))) << element;
        }
        // An adjustment that rounds to nothing is none, as in the cart.
        EXPECT_EQ(xml.count(QStringLiteral("<Ordered_Item>")), 1);
    }
}

// No file gets an amount that is not a finite number: the write is refused
// and the export says it failed, as any failed write does.
TEST(OrderXml, WriteRefusesAnAmountThatIsNotFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *name;
        double price;
        qint64 quantity;
        double gross;
        double adjustment;
    };
    // 1e308 × 2 overflows to infinity although each input is finite, so the refusal must cover
    // derived line totals as well as the values given.
    const Case cases[] = {
        { "a finite price whose line total is not", 1e308, 2, 1e308, 0 },
        { "total", 10, 1, inf, 0 },
        { "adjustment", 10, 1, 10, nan },
        { "price", inf, 1, 10, 0 },
    };
    // One folder and path serve every case, since each refused write must leave no file there.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("order.xml"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderXmlInput in;
        in.cart = { line(QStringLiteral("Print"), {}, c.price, c.quantity) };
        in.gross = c.gross;
        in.adjustment = c.adjustment;
        in.date = QDateTime(QDate(2026, 3, 7), QTime(12, 0));
        // Captures log lines only while this case runs; the refusal must log exactly one line,
        // with the fixed prefix and the not-finite text.
        const LogCapture log;
        EXPECT_FALSE(orderxml::writeOrderXML(in, path));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(log.lines(), QStringList { QStringLiteral("Kestova: LightBlue export failed: ") + notFiniteAmountText });
    }
    OrderXmlInput finite;
    // The largest price times the largest quantity stays finite and is written, so only non-finite
    // values are refused, not large ones.
    finite.cart = { line(QStringLiteral("Print"), {}, maxMoneyAmount, maxCartQuantity) };
    finite.gross = maxMoneyAmount * double(maxCartQuantity);
    EXPECT_TRUE(orderxml::writeOrderXML(finite, path));
    EXPECT_TRUE(QFile::exists(path));
}

TEST(OrderXml, HostileTextsStillMakeAWellFormedDocument)
{
    // Besides markup characters, the text holds control characters other than tab, CR and LF, plus
    // the noncharacters U+FFFE and U+FFFF, none of which XML 1.0 allows. It also holds a
    // multi-code-point emoji, "]]>" and a literal "&amp;".
    const QString nasty = QStringLiteral("Zoë \"Z\" O'Neil & <b>Sons</b>\x01\x08\x0b\x1f\t\r\n") + QChar(0xFFFE) + QChar(0xFFFF)
        + QStringLiteral("👩‍👩‍👧 ]]> &amp;");
    // The same text with only the characters XML cannot hold removed; tab, CR and LF stay.
    const QString kept = QStringLiteral("Zoë \"Z\" O'Neil & <b>Sons</b>\t\r\n👩‍👩‍👧 ]]> &amp;");

    // The file name carries markup characters, and the folder a quote and a control character,
    // which must be dropped from Original_Image.
    ImageItem photo = image(QStringLiteral("a&b <1>.jpg"), QStringLiteral("/Volumes/\"Card\"\x02"));
    std::vector<ImageItem> images { photo };
    CartItem item = line(nasty, nasty, 10, 1);
    item.detail = nasty;
    item.imageIDs = { photo.id };
    OrderXmlInput in;
    in.cart = { item };
    in.settings.vatLabel = nasty;
    in.customerName = nasty;
    in.customerEmail = nasty;
    in.notes = nasty;
    // A non-zero adjustment makes the notes appear a second time, as the adjustment's description.
    in.adjustment = 1;
    in.date = QDateTime(QDate(2026, 3, 7), QTime(12, 0));
    in.imageForID = lookupIn(images);
    const QByteArray bytes = orderxml::exportOrderXML(in).toUtf8();

    const Parsed p = parse(bytes);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    // Line breaks inside element text come back as line feeds.
    QString keptAsRead = kept;
    keptAsRead.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(p.first(QStringLiteral("Album_Name")), keptAsRead);
    EXPECT_EQ(p.first(QStringLiteral("Email_Address")), keptAsRead);
    EXPECT_EQ(p.first(QStringLiteral("Product_Name")), keptAsRead);
    EXPECT_EQ(p.first(QStringLiteral("Ordered_Image")), QStringLiteral("a&b <1>.jpg"));
    EXPECT_EQ(p.first(QStringLiteral("Original_Image")), QStringLiteral("/Volumes/\"Card\"/a&b <1>.jpg"));
    // "&" is escaped once, before the others.
    EXPECT_TRUE(bytes.contains("&amp;amp;"));
    EXPECT_FALSE(bytes.contains("&amp;lt;"));
    // The apostrophe is left as it is in element text.
    EXPECT_TRUE(bytes.contains("O'Neil"));
    // The document must not start with a UTF-8 byte order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));

    // A second, independent parser where the machine has one.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!xmllint.isEmpty()) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("order.xml"));
        // This overload writes ready-made XML text to the path.
        ASSERT_TRUE(orderxml::writeOrderXML(QString::fromUtf8(bytes), path));
        QProcess lint;
        lint.start(xmllint, { QStringLiteral("--noout"), path });
        // xmllint gets 30 seconds; a non-zero exit code means it rejected the file, and its error
        // output is shown.
        ASSERT_TRUE(lint.waitForFinished(30'000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    }
}

// A non-product kind decides the type whatever the title: collection and custom lines are "Order
// Extra", digital ones "DigitalFile". For products the title is matched without regard to case. A
// title with "canvas" is a Canvas even when it also says "Wall Art". Titles with "frame", even
// inside a word, "Collage", "Cluster" or "Wall Art" with its blank give Framed Print, and
// "Wallart" or "A4 print" give Print.
TEST(OrderXml, ItemTypes)
{
    const struct
    {
        QString title;
        CartLineKind kind;
        QString type;
    } cases[] = {
        { QStringLiteral("Framed canvas"), CartLineKind::collection, QStringLiteral("Order Extra") },
        { QStringLiteral("Canvas"), CartLineKind::custom, QStringLiteral("Order Extra") },
        { QStringLiteral("Canvas"), CartLineKind::digital, QStringLiteral("DigitalFile") },
        { QStringLiteral("Canvas Wall Art"), CartLineKind::product, QStringLiteral("Canvas") },
        { QStringLiteral("CANVAS 30X40"), CartLineKind::product, QStringLiteral("Canvas") },
        { QStringLiteral("Reframed memories"), CartLineKind::product, QStringLiteral("Framed Print") },
        { QStringLiteral("Collage of 3"), CartLineKind::product, QStringLiteral("Framed Print") },
        { QStringLiteral("Cluster · 5 frames"), CartLineKind::product, QStringLiteral("Framed Print") },
        { QStringLiteral("Wall Art panel"), CartLineKind::product, QStringLiteral("Framed Print") },
        { QStringLiteral("Wallart"), CartLineKind::product, QStringLiteral("Print") },
        { QStringLiteral("A4 print"), CartLineKind::product, QStringLiteral("Print") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(orderxml::lightBlueItemType(line(c.title, {}, 1, 1, c.kind)), c.type);
    }
}

// The first width-by-height in the title is taken. It may use x, X or × between the numbers, with
// blanks around it that are dropped, and is written with a lowercase x. A decimal point needs
// digits after it, so "10.x12" gives no size. Arabic-Indic digits count and are kept as written,
// and a title with no such pair gives an empty text.
TEST(OrderXml, SizeFromTheFirstMatchOfTheTitle)
{
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("Framed Print 16 × 20"), QStringLiteral("16x20") },
        { QStringLiteral("Canvas 30X40"), QStringLiteral("30x40") },
        { QStringLiteral("Print 8 x 10"), QStringLiteral("8x10") },
        { QStringLiteral("Print 12.5x 18.75 then 4x6"), QStringLiteral("12.5x18.75") },
        { QStringLiteral("Print 10.x12"), QString() },
        { QStringLiteral("Print ٣٠×٤٠"), QStringLiteral("٣٠x٤٠") },
        { QStringLiteral("A4 print"), QString() },
        { QStringLiteral("Box of 12"), QString() },
    };
    for (const auto &[title, size] : cases) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(orderxml::lightBlueSizeText(title), size);
    }
}

// The name is trimmed of every Unicode space and line break and then split at its first ordinary
// blank. A tab does not split, and the rest, runs of blanks included, becomes the last name. The
// slug uses the untrimmed name, lowercased. Each user-perceived character that is not a letter or
// decimal digit becomes one underscore, so an emoji family or a flag gives one.
TEST(OrderXml, CustomerNameSplitAndAlbumID)
{
    const struct
    {
        QString name;
        QString first;
        QString last;
        QString slug;
    } cases[] = {
        { QStringLiteral(" Anna Maria  Smith "), QStringLiteral("Anna"), QStringLiteral("Maria  Smith"),
            QStringLiteral("_anna_maria__smith_") },
        { QStringLiteral("Cher"), QStringLiteral("Cher"), QString(), QStringLiteral("cher") },
        { QStringLiteral("   "), QString(), QString(), QStringLiteral("___") },
        { QString(), QString(), QString(), QString() },
        { QStringLiteral("Anna\tLee Smith"), QStringLiteral("Anna\tLee"), QStringLiteral("Smith"),
            QStringLiteral("anna_lee_smith") },
        { QStringLiteral("Anna & Tom Smith"), QStringLiteral("Anna"), QStringLiteral("& Tom Smith"),
            QStringLiteral("anna___tom_smith") },
        { QStringLiteral("Zoë Ørsted"), QStringLiteral("Zoë"), QStringLiteral("Ørsted"), QStringLiteral("zoë_ørsted") },
        // "e" and a combining accent are one character and stay.
        { QStringLiteral("Rene\u0301 2"), QStringLiteral("Rene\u0301"), QStringLiteral("2"), QStringLiteral("rene\u0301_2") },
        // A family emoji and a flag are one character each.
        { QStringLiteral("Ann 👩‍👩‍👧🇬🇧"), QStringLiteral("Ann"), QStringLiteral("👩‍👩‍👧🇬🇧"),
            QStringLiteral("ann___") },
        { QStringLiteral("🇬🇧🇫🇷🇩"), QStringLiteral("🇬🇧🇫🇷🇩"), QString(), QStringLiteral("___") },
        // Only letters and decimal digits stay: a superscript two and a Roman
        // numeral are numbers but no digits; Arabic-Indic digits are digits.
        { QStringLiteral("Suite² Ⅻ"), QStringLiteral("Suite²"), QStringLiteral("Ⅻ"), QStringLiteral("suite___") },
        { QStringLiteral("Flat ٣ ½"), QStringLiteral("Flat"), QStringLiteral("٣ ½"), QStringLiteral("flat_٣__") },
        // Every Unicode space and line break is trimmed before the split.
        { QStringLiteral("\u00a0\u2003Anna Lee\u2028\u00a0"), QStringLiteral("Anna"), QStringLiteral("Lee"),
            QStringLiteral("__anna_lee__") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const auto [first, last] = orderxml::splitCustomerName(c.name);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(orderxml::xmlIDSlug(c.name), c.slug);
    }
    OrderXmlInput in;
    in.date = QDateTime(QDate(2026, 3, 7), QTime(12, 0));
    // Without a name the album ID is "order-1". Three blanks give "___-1", because their slug is
    // not empty, while Album_Name keeps the blanks untrimmed.
    EXPECT_TRUE(orderxml::exportOrderXML(in).contains(QStringLiteral("\t\t\t<Album_ID>order-1</Album_ID>\n")));
    in.customerName = QStringLiteral("   ");
    EXPECT_TRUE(orderxml::exportOrderXML(in).contains(QStringLiteral("\t\t\t<Album_ID>___-1</Album_ID>\n")));
    EXPECT_TRUE(orderxml::exportOrderXML(in).contains(QStringLiteral("\t<Album_Name>   </Album_Name>\n")));
}

// Ampersand, less-than, greater-than and double quote become entities, while the apostrophe stays
// and an existing entity is escaped again. Tab, LF and CR stay. NUL, other control characters,
// U+FFFE and U+FFFF are dropped, while characters beyond the BMP, the no-break space and the line
// separator pass through.
TEST(OrderXml, EscapingDropsWhatXmlCannotHold)
{
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("a & b"), QStringLiteral("a &amp; b") },
        { QStringLiteral("&lt;"), QStringLiteral("&amp;lt;") },
        { QStringLiteral("<\"x\">'"), QStringLiteral("&lt;&quot;x&quot;&gt;'") },
        { QStringLiteral("tab\tline\ncr\r"), QStringLiteral("tab\tline\ncr\r") },
        { QString(QChar(0)) + QStringLiteral("a\x01\x1b") + QChar(0xFFFE) + QStringLiteral("b") + QChar(0xFFFF),
            QStringLiteral("ab") },
        { QStringLiteral("😀 \u00A0\u2028"), QStringLiteral("😀 \u00A0\u2028") },
    };
    for (const auto &[raw, escaped] : cases) {
        SCOPED_TRACE(raw.toStdString());
        EXPECT_EQ(orderxml::xmlEscaped(raw), escaped);
    }
}

TEST(OrderXml, FileNameAndAtomicWrite)
{
    const QDateTime at(QDate(2026, 3, 7), QTime(23, 30));
    // The XML file name follows the PDF rules with an .xml ending; double quotes become blanks, as
    // slashes and colons do.
    EXPECT_EQ(ordertexts::orderXMLFileName(QStringLiteral(" Anna Smith "), at), "Order - Anna Smith 2026-03-07.xml");
    EXPECT_EQ(ordertexts::orderXMLFileName(QStringLiteral("  \n"), at), "Order 2026-03-07.xml");
    EXPECT_EQ(ordertexts::orderXMLFileName(QStringLiteral("AC/DC: \"Live\""), at), "Order - AC DC   Live 2026-03-07.xml");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("order.xml"));
    ASSERT_TRUE(orderxml::writeOrderXML(QStringLiteral("<?xml version=\"1.0\"?>\n<Client>Zoë</Client>"), path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The text is written as UTF-8 with no byte order mark, so the ë becomes the two bytes C3 AB.
    EXPECT_EQ(file.readAll(), QByteArray("<?xml version=\"1.0\"?>\n<Client>Zo\xC3\xAB</Client>"));
    file.close();
    // A shorter second write replaces the whole file and leaves nothing of the first.
    ASSERT_TRUE(orderxml::writeOrderXML(QStringLiteral("<Client/>"), path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<Client/>"));
    file.close();

    // A target that cannot be written: logged, false, and nothing else changed.
    const LogCapture log;
    // A missing parent folder makes the write fail.
    EXPECT_FALSE(orderxml::writeOrderXML(QStringLiteral("<Client/>"), dir.filePath(QStringLiteral("missing/order.xml"))));
    // A folder with the target's name causes the second failure.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.xml")));
    EXPECT_FALSE(orderxml::writeOrderXML(QStringLiteral("<Client/>"), dir.filePath(QStringLiteral("taken.xml"))));
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 2);
    for (const QString &l : lines)
        EXPECT_TRUE(l.startsWith(QStringLiteral("Kestova: LightBlue export failed: "))) << l.toStdString();
    // Only the first order file and the folder remain, so neither failed write left a temporary or
    // partial file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        (QStringList { QStringLiteral("order.xml"), QStringLiteral("taken.xml") }));
}
