/*
 * Turns a snapshot of the order into the client/order XML text and writes it to disk.
 * orderXmlInput copies what the document needs out of the ContentStore, including only the images
 * the cart lines use, into an OrderXmlInput that no longer depends on the store. exportOrderXML
 * writes the client header and the order fields. It then writes one Ordered_Item block per cart
 * line, plus one for a non-zero adjustment, each made by lineBlock or adjustmentBlock and written
 * by appendBlock with tax texts computed once per document. writeOrderXML refuses non-finite
 * amounts and then replaces the target file atomically.
 */
#include "OrderXml.h"

#include "OrderTexts.h"

#include "model/Money.h"
#include "model/SystemLog.h"
#include "model/TextFormat.h"
#include "platform/AtomicFile.h"
#include "store/ContentStore.h"
#include "store/TemporaryLeftovers.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringBuilder>
#include <QTextBoundaryFinder>

#include <memory>

namespace {

// Image lines inside <Images> use this mixed indentation of spaces then tabs, while every other
// line is indented through tabs().
const QString imageIndent = QStringLiteral("        \t\t\t");

QString tabs(int count)
{
    return QString(count, QLatin1Char('\t'));
}

// "%.2f" as C prints it (a full stop, no grouping) of the amount rounded by
// the program's one rule to the currency's minor unit, and to cents where
// that unit is smaller: the figures the cart and the order PDF show.
QString moneyText(const AppSettings &settings, double amount)
{
    return textformat::formatFixed(money::roundedMoney(settings.roundedAmount(amount), 2), 2);
}

// One element on one line: indentation, start tag, value, end tag.
QString element(int depth, QLatin1StringView name, const QString &value)
{
    // The value goes in exactly as given, so callers pass only numbers, fixed texts or empty
    // values here; user text goes through escapedElement.
    return tabs(depth) % QLatin1Char('<') % name % QLatin1Char('>') % value % QLatin1String("</") % name % QLatin1String(">\n");
}

QString escapedElement(int depth, QLatin1StringView name, const QString &value)
{
    return element(depth, name, orderxml::xmlEscaped(value));
}

// Checks one UTF-16 unit at a time, so surrogate halves pass here. Below 0x20 only tab, line feed
// and carriage return pass, so 0x07 is dropped.
bool allowedInXml(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    return c != 0xFFFE && c != 0xFFFF;
}

// The values of one Ordered_Item block.
struct ItemBlock
{
    QString itemType;
    QString description;
    QString productName;
    double extendedPrice = 0;
    // Written as the item's ID element, counted from 1 across the document.
    qint64 position = 0;
    double price = 0;
    qint64 quantity = 1;
    QString notes;
    QString size;
    // Borrowed from the input's image lookup; they must stay valid until appendBlock has run.
    std::vector<const ImageItem *> images;
};

struct TaxTexts
{
    // Points at the settings passed to taxTexts, which must outlive this struct.
    const AppSettings *settings = nullptr; // the currency and the rate
    QString label; // escaped
    QString rateText;
};

// Built once per document and shared by every item block, so each block carries the same label and
// rate.
TaxTexts taxTexts(const AppSettings &settings)
{
    TaxTexts t;
    t.settings = &settings;
    t.rateText = textformat::formatGeneral(settings.vatRatePercent);
    // The label is escaped once here because it goes into a double-quoted attribute, where the
    // quote entity matters.
    t.label = orderxml::xmlEscaped(ordertexts::vatLabelText(settings) % QLatin1String(" (") % t.rateText % QLatin1String("%)"));
    return t;
}

void appendBlock(QString &out, const ItemBlock &b, const TaxTexts &tax)
{
    const AppSettings &settings = *tax.settings;
    // The tax is the one the cart's totals take of the same rounded amount.
    const double extendedPrice = settings.roundedAmount(b.extendedPrice);
    const QString taxText = moneyText(settings, settings.vatIn(extendedPrice));
    out += tabs(4) % QLatin1String("<Ordered_Item>\n");
    out += escapedElement(5, QLatin1StringView("ItemType"), b.itemType);
    // Discount is always written as zero and the product code as empty, for every item including
    // the adjustment.
    out += element(5, QLatin1StringView("Total_Discount"), QStringLiteral("0.00"));
    out += escapedElement(5, QLatin1StringView("Description"), b.description);
    out += escapedElement(5, QLatin1StringView("Product_Name"), b.productName);
    out += element(5, QLatin1StringView("Product_Code"), {});
    out += element(5, QLatin1StringView("Extended_Price"), moneyText(settings, extendedPrice));
    out += element(5, QLatin1StringView("ID"), QString::number(b.position));
    // Price is the unrounded unit price going straight to moneyText, unlike Extended_Price, which
    // is rounded first above.
    out += element(5, QLatin1StringView("Price"), moneyText(settings, b.price));
    out += element(5, QLatin1StringView("Quantity"), QString::number(b.quantity));
    out += escapedElement(5, QLatin1StringView("Item_Notes"), b.notes);
    out += escapedElement(5, QLatin1StringView("Size"), b.size);
    out += tabs(5) % QLatin1String("<Images>\n");
    for (const ImageItem *image : b.images) {
        const QString name = orderxml::xmlEscaped(image->filename);
        // The escaped file name serves both Ordered_Image and Image_Name; the original path is
        // escaped on its own.
        out += imageIndent % QLatin1String("<Ordered_Image>") % name % QLatin1String("</Ordered_Image>\n");
        out += imageIndent % QLatin1String("<Original_Image>") % orderxml::xmlEscaped(image->originalPath)
            % QLatin1String("</Original_Image>\n");
        out += imageIndent % QLatin1String("<Image_Name>") % name % QLatin1String("</Image_Name>\n");
    }
    out += tabs(5) % QLatin1String("</Images>\n");
    // The same tax text fills Tax and Tax1, and Tax2 is always a zero entry with an empty label.
    out += tabs(5) % QLatin1String("<Tax taxable=\"true\">") % taxText % QLatin1String("</Tax>\n");
    out += tabs(5) % QLatin1String("<Tax1 label=\"") % tax.label % QLatin1String("\" rate=\"") % tax.rateText
        % QLatin1String("\" priceIncludesTax=\"true\">") % taxText % QLatin1String("</Tax1>\n");
    out += tabs(5) % QLatin1String("<Tax2 label=\"\" rate=\"0\">0</Tax2>\n");
    out += tabs(5) % QLatin1String("<ProductLineName code=\"A\">Studio Pricing</ProductLineName>\n");
    out += tabs(4) % QLatin1String("</Ordered_Item>\n");
}

// For a title "Print 8 x 10" and subtitle "Matte", the description is "Print 8 x 10 / Matte" and
// the size "8x10". Images keep the order of imageIDs. Ids the lookup does not know, or all of them
// when the lookup is empty, are left out without notice.
ItemBlock lineBlock(const CartItem &line, qint64 position, const OrderImageLookup &imageForID)
{
    ItemBlock b;
    b.itemType = orderxml::lightBlueItemType(line);
    b.description = line.subtitle.isEmpty() ? line.title : line.title % QLatin1String(" / ") % line.subtitle;
    b.productName = line.title;
    b.extendedPrice = line.lineTotal();
    b.position = position;
    b.price = line.price;
    b.quantity = line.quantity;
    b.notes = line.detail;
    b.size = orderxml::lightBlueSizeText(line.title);
    for (const QUuid &id : line.imageIDs) {
        if (const ImageItem *image = imageForID ? imageForID(id) : nullptr)
            b.images.push_back(image);
    }
    return b;
}

ItemBlock adjustmentBlock(double adjustment, const QString &notes, qint64 position)
{
    ItemBlock b;
    b.itemType = QStringLiteral("Order Extra");
    // The order notes double as the adjustment's description, so they appear both in Order_Notes
    // and in this block; Item_Notes and Size stay empty.
    b.description = notes.isEmpty() ? QStringLiteral("Adjustment") : notes;
    b.productName = QStringLiteral("Adjustment");
    b.extendedPrice = adjustment;
    b.position = position;
    b.price = adjustment;
    b.quantity = 1;
    return b;
}

} // namespace

namespace orderxml {

QString xmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            // continue skips the allowed-character check, which these four characters would pass
            // anyway.
            continue;
        case '<':
            out += QLatin1String("&lt;");
            continue;
        case '>':
            out += QLatin1String("&gt;");
            continue;
        case '"':
            out += QLatin1String("&quot;");
            continue;
        default:
            break;
        }
        // Surrogates pass in pairs; UTF-8 encoding mends a lone one.
        if (allowedInXml(c.unicode()))
            out += c;
    }
    return out;
}

// For "  Ann  Lee King" the trimmed text splits at index 3, giving "Ann" and " Lee King" with the
// extra blank kept. A name without a blank gives an empty last name, and tabs are not split
// points.
std::pair<QString, QString> splitCustomerName(const QString &name)
{
    const QString trimmed = textformat::trimmedOfWhiteSpaceAndLineBreaks(name);
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return { trimmed, QString() };
    return { trimmed.left(blank), trimmed.mid(blank + 1) };
}

// Walks grapheme clusters of the lower-cased text and writes each one or a single "_". For
// example, "Ann Lee" gives "ann_lee".
QString xmlIDSlug(const QString &text)
{
    const auto isRegionalIndicator = [](char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; };
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, lower);
    qsizetype start = 0;
    bool halfFlag = false;
    // toNextBoundary returns -1 past the end; start holds the previous boundary, so each step
    // takes exactly one cluster.
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QStringView character = QStringView(lower).mid(start, end - start);
        start = end;
        const QList<uint> codePoints = character.toUcs4();
        const char32_t first = codePoints.value(0);
        // Qt can split a flag (two regional indicators) after another emoji;
        // its second half belongs to the character already written.
        const bool lone = codePoints.size() == 1 && isRegionalIndicator(first);
        // Only the second of two consecutive lone indicators is skipped, and the flag resets after
        // it. Four lone indicators therefore give "__": the first and third are written, the
        // second and fourth are skipped.
        if (lone && halfFlag) {
            halfFlag = false;
            continue;
        }
        halfFlag = lone;
        // A character is what its first code point is: "é" written as "e" and
        // a combining accent stays, a family emoji becomes one "_".
        // Letters and decimal digits stay; "²" or "Ⅻ" is a number but no digit.
        if (QChar::isLetter(first) || QChar::category(first) == QChar::Number_DecimalDigit)
            out += character;
        else
            out += QLatin1Char('_');
    }
    return out;
}

QString lightBlueItemType(const CartItem &line)
{
    // Collection and custom lines become extras and digital lines digital files, whatever their
    // title; only product lines reach the title rules below.
    switch (line.kind) {
    case CartLineKind::collection:
    case CartLineKind::custom:
        return QStringLiteral("Order Extra");
    case CartLineKind::digital:
        return QStringLiteral("DigitalFile");
    case CartLineKind::product:
        break;
    }
    const QString title = line.title.toLower();
    // Canvas is tested before the frame words, so "Framed Canvas 16x20" is a Canvas.
    if (title.contains(QLatin1String("canvas")))
        return QStringLiteral("Canvas");
    for (const char *word : { "frame", "collage", "cluster", "wall art" }) {
        if (title.contains(QLatin1String(word)))
            return QStringLiteral("Framed Print");
    }
    return QStringLiteral("Print");
}

QString lightBlueSizeText(const QString &title)
{
    // Compiled once. It accepts decimals, optional blanks, and "x", "X" or "×" between the
    // figures: "Canvas 16 X 20.5 in" gives "16x20.5".
    static const QRegularExpression size(QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*[x\u00D7]\\s*(\\d+(?:\\.\\d+)?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = size.match(title);
    if (!m.hasMatch())
        return {};
    return m.captured(1) % QLatin1Char('x') % m.captured(2);
}

OrderXmlInput orderXmlInput(const ContentStore &store, const QDateTime &now)
{
    OrderXmlInput in;
    in.cart = store.cart();
    in.settings = store.settings();
    in.customerName = store.customerName();
    in.customerEmail = store.customerEmail();
    in.gross = store.totals().gross;
    in.adjustment = store.priceAdjustment();
    in.notes = store.orderNotes();
    in.date = now;
    // A copy of the images the lines use, so the input outlives the store's
    // next change and can go to another thread.
    QSet<QUuid> used;
    // Collects the id of every image any line refers to, so only those images are copied below.
    for (const CartItem &line : in.cart)
        used.unite(QSet<QUuid>(line.imageIDs.begin(), line.imageIDs.end()));
    auto images = std::make_shared<QHash<QUuid, ImageItem>>();
    for (const ImageItem &image : store.items()) {
        // When the store holds an id twice, the first image with that id wins.
        if (used.contains(image.id) && !images->contains(image.id))
            images->insert(image.id, image);
    }
    in.imageForID
        = [images = std::shared_ptr<const QHash<QUuid, ImageItem>>(std::move(images))](const QUuid &id) -> const ImageItem * {
        const auto found = images->constFind(id);
        return found == images->cend() ? nullptr : &*found;
    };
    return in;
}

QString exportOrderXML(const OrderXmlInput &in)
{
    const TaxTexts tax = taxTexts(in.settings);
    const auto [firstName, lastName] = splitCustomerName(in.customerName);
    const QString albumID
        = xmlIDSlug(in.customerName.isEmpty() ? QStringLiteral("order") : in.customerName) + QStringLiteral("-1");
    const QDateTime local = in.date.toLocalTime();

    QString out;
    out += QLatin1String("<?xml version=\"1.0\"?>\n");
    out += QLatin1String("<Client format=\"xmlstd\" proselectversion=\"25.1.4\">\n");
    out += escapedElement(1, QLatin1StringView("Album_Name"), in.customerName);
    out += element(1, QLatin1StringView("Client_ID"), {});
    out += element(1, QLatin1StringView("Street"), {});
    out += element(1, QLatin1StringView("Street2"), {});
    out += element(1, QLatin1StringView("City"), {});
    out += escapedElement(1, QLatin1StringView("Email_Address"), in.customerEmail);
    out += escapedElement(1, QLatin1StringView("First_Name"), firstName);
    out += escapedElement(1, QLatin1StringView("Last_Name"), lastName);
    for (const char *empty : { "Home_Phone", "Work_Phone", "Cell_Phone", "State", "Zip_Code", "Client_Notes", "Album_Path" })
        out += element(1, QLatin1StringView(empty), {});
    out += tabs(2) % QLatin1String("<Order>\n");
    out += element(3, QLatin1StringView("Units"), QStringLiteral("inches"));
    // The C locale keeps the digits and separators of Date independent of the system's locale.
    out += element(3, QLatin1StringView("Date"), QLocale::c().toString(local.date(), QStringLiteral("MM/dd/yyyy")));
    out += element(3, QLatin1StringView("DateSQL"), ordertexts::orderDayText(local));
    out += escapedElement(3, QLatin1StringView("Album_ID"), albumID);
    out += escapedElement(3, QLatin1StringView("Order_Notes"), in.notes);
    // The total is the input's gross figure, not a sum of the item blocks written below.
    out += element(3, QLatin1StringView("Total_Amount"), moneyText(in.settings, in.gross));
    for (const char *empty : { "Shipping_Name", "Shipping_Street", "Shipping_City", "Shipping_Date", "Shipping_DateSQL",
             "Shipping_Phone", "Shipping_State", "Shipping_Zip_Code" })
        out += element(3, QLatin1StringView(empty), {});
    out += tabs(3) % QLatin1String("<Ordered_Items>\n");
    // Starts at 0 and is incremented before each block, so IDs run 1, 2, … and the adjustment
    // follows the last line.
    qint64 position = 0;
    for (const CartItem &line : in.cart)
        appendBlock(out, lineBlock(line, ++position, in.imageForID), tax);
    // As in the cart, an adjustment that rounds to 0 is none; not a number
    // counts as "not 0".
    const double adjustment = in.settings.roundedAmount(in.adjustment);
    if (!(adjustment == 0))
        appendBlock(out, adjustmentBlock(adjustment, in.notes, ++position), tax);
    out += tabs(3) % QLatin1String("</Ordered_Items>\n");
    out += tabs(3) % QLatin1String("<Refunds>\n");
    out += tabs(3) % QLatin1String("</Refunds>\n");
    out += tabs(2) % QLatin1String("</Order>\n");
    out += QLatin1String("</Client>");
    return out;
}

bool writeOrderXML(const OrderXmlInput &input, const QString &path)
{
    // The check comes before any file work, so a refused order neither clears leftovers nor
    // creates a temporary file.
    if (!ordertexts::orderAmountsFinite(input.cart, { input.gross, input.adjustment })) {
        systemlog::logFailure(QStringLiteral("LightBlue export"), notFiniteAmountText);
        return false;
    }
    return writeOrderXML(exportOrderXML(input), path);
}

bool writeOrderXML(const QString &document, const QString &path)
{
    // Leftovers are cleared from the target's folder, which for a relative path is resolved
    // against the current directory.
    temporaryleftovers::removeAtomicLeftovers(QFileInfo(path).absolutePath());
    if (const Result<void> written = atomicfile::writeFileAtomically(path, document.toUtf8()); !written) {
        systemlog::logFailure(QStringLiteral("LightBlue export"), written.error());
        return false;
    }
    return true;
}

} // namespace orderxml
