/*
 * Tests the order PDF by filling a ContentStore from StoreFixture with cart lines, settings and
 * notes, writing it with orderpdf::writeOrderPDF and reading it back through pdftools (poppler's
 * pdfinfo and pdftotext) to check page size, page count and the text on each page. Other tests
 * cover PageText cutting, the logo drawn from a held PDF drawing, the refusal of non-finite
 * amounts, paths where no file can be made, and the memory a picture bomb costs. Every fixture
 * test uses the fixed time kNow, from which the order number and date line are built. SetUp sets a
 * British English locale and TearDown restores the saved one, so prices read as pounds.
 */
#include "order/OrderPDF.h"

#include "PdfTools.h"

#include "model/Money.h"
#include "order/ImageWithin.h"
#include "order/InvoicePage.h"
#include "order/OrderTexts.h"
#include "order/PageText.h"
#include "platform/PdfImage.h"
#include "store/ContentStore.h"
#include "store/StoreFixture.h"
#include "support/HeldPdfDrawing.h"
#include "support/LogCapture.h"
#include "support/PictureBomb.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <limits>

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// One fixed moment for every write, so the order number and the date line on page one can be
// checked against literal text.
const QDateTime kNow(QDate(2026, 3, 7), QTime(10, 30));

// Copies the PDF into KSV_GRAB_DIR, when set, for looking at it by eye.
void keepForLooking(const QString &pdf)
{
    // An unset or empty variable turns the copy off, so ordinary runs write nothing outside the
    // fixture.
    const QString dir = qEnvironmentVariable("KSV_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Counts every copy made in the process, so several writes in one test get distinct file names
    // instead of overwriting each other.
    static int count = 0;
    const QString name = QStringLiteral("%1/%2-%3.pdf").arg(dir, QString::fromUtf8(test->name())).arg(++count);
    // QFile::copy does not overwrite an existing file, so any earlier copy with this name is
    // removed first.
    QFile::remove(name);
    QFile::copy(pdf, name);
}

class OrderPDFTest : public ::testing::Test
{
protected:
    // Skips the test when the poppler tools are missing, because every check here reads the PDF
    // through them.
    void SetUp() override
    {
        if (!pdftools::available())
            GTEST_SKIP() << "poppler's pdfinfo and pdftotext are not installed";
        // The default locale is process-wide: it is saved here and restored in TearDown so other
        // tests keep their own formatting.
        m_savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        m_store = m_fixture.makeStore();
    }
    void TearDown() override { QLocale::setDefault(m_savedLocale); }

    // n lines "Print 1" … with prices 10, 20, …; the first has a thumbnail.
    void fillCart(int n)
    {
        std::vector<CartItem> lines;
        for (int i = 1; i <= n; ++i) {
            CartItem line;
            line.title = QStringLiteral("Print %1").arg(i);
            line.subtitle = QStringLiteral("10 × 8 in");
            line.price = 10.0 * i;
            lines.push_back(line);
        }
        if (!lines.empty()) {
            QImage thumbnail(120, 80, QImage::Format_RGB32);
            thumbnail.fill(Qt::darkCyan);
            // The thumbnail is saved into the cart folder so the first line has a real picture
            // file; its detail text then shows up on page one.
            lines[0].thumbnailPath = m_fixture.paths.cartFolder() + QStringLiteral("/thumb.png");
            thumbnail.save(lines[0].thumbnailPath);
            lines[0].detail = QStringLiteral("IMG_0001.jpg");
        }
        m_store->setCart(lines);
    }

    QString write()
    {
        // Every write in a test goes to the same path, so each one replaces the last.
        const QString path = m_fixture.tmp.filePath(QStringLiteral("order.pdf"));
        // EXPECT rather than ASSERT, so a failed write is reported and the test then fails on the
        // checks that read the file.
        EXPECT_TRUE(orderpdf::writeOrderPDF(*m_store, path, kNow));
        keepForLooking(path);
        return path;
    }

    StoreFixture m_fixture;
    std::unique_ptr<ContentStore> m_store;
    QLocale m_savedLocale;
};

} // namespace

TEST_F(OrderPDFTest, PagesSizeAndTextsFromOutside)
{
    struct Case
    {
        int lines;
        int pages;
    };
    // Each case gives lines and the expected page count. Page one holds seven lines, so seven
    // lines push the totals onto a second page, and fifteen fill two pages (7 then 8) with the
    // totals on a third. An empty cart still makes one page.
    for (const Case c : { Case { 0, 1 }, Case { 3, 1 }, Case { 7, 2 }, Case { 15, 3 } }) {
        SCOPED_TRACE(c.lines);
        fillCart(c.lines);
        const QString pdf = write();
        EXPECT_EQ(pdftools::pageSize(pdf), "595 x 842 pts (A4)");
        ASSERT_EQ(pdftools::pageCount(pdf), c.pages);
        // The number is built the way the writer builds it, from the same time and line count, so
        // the test does not hard-code it.
        const QString number = ordertexts::orderNumber(kNow, c.lines);
        for (int page = 1; page <= c.pages; ++page) {
            SCOPED_TRACE(page);
            const QString text = pdftools::pageText(pdf, page);
            EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(c.pages))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Thank you. Prices in GBP, inclusive of VAT.")));
            EXPECT_TRUE(text.contains(QStringLiteral("Description")));
            const bool first = page == 1;
            // Only pages after the first carry the continued heading; the first carries the date
            // line instead.
            EXPECT_EQ(text.contains(QStringLiteral("Order ") + number + QStringLiteral(" \u2014 continued")), !first);
            EXPECT_EQ(text.contains(QStringLiteral("Saturday, 7 March 2026")), first);
            const bool last = page == c.pages;
            EXPECT_EQ(text.contains(QStringLiteral("Total (incl VAT)")), last);
            EXPECT_EQ(text.contains(QStringLiteral("Subtotal (ex VAT)")), last);
        }
    }
}

TEST_F(OrderPDFTest, LinesLandOnThePagesTheEstimatesGive)
{
    fillCart(15);
    // The surrounding spaces are in the name on purpose: the page must show it trimmed after
    // "Prepared for".
    m_store->setCustomerName(QStringLiteral("  Anna Smith "));
    const QString pdf = write();
    ASSERT_EQ(pdftools::pageCount(pdf), 3);
    const QString first = pdftools::pageText(pdf, 1);
    const QString second = pdftools::pageText(pdf, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("Prepared for Anna Smith")));
    EXPECT_TRUE(first.contains(QStringLiteral("Order 2026-03-07-015")));
    EXPECT_TRUE(first.contains(QStringLiteral("IMG_0001.jpg")));
    EXPECT_TRUE(first.contains(QStringLiteral("Print 7")));
    EXPECT_FALSE(first.contains(QStringLiteral("Print 8")));
    EXPECT_TRUE(second.contains(QStringLiteral("Print 8")));
    EXPECT_TRUE(second.contains(QStringLiteral("Print 15")));
    EXPECT_FALSE(second.contains(QStringLiteral("Prepared for")));
    // Items 10 + 20 + … + 150 = 1,200; prices include 20 % VAT.
    const QString last = pdftools::pageText(pdf, 3);
    EXPECT_TRUE(last.contains(QStringLiteral("£1,200.00")));
    // 1,200 / 1.2 = 1,000 is the amount ex VAT, and 1,200 − 1,000 = 200 is the VAT.
    EXPECT_TRUE(last.contains(QStringLiteral("£1,000.00")));
    EXPECT_TRUE(last.contains(QStringLiteral("£200.00")));
    EXPECT_TRUE(last.contains(QStringLiteral("VAT @ 20%")));
}

TEST_F(OrderPDFTest, TotalsBlockWithAdjustmentNotesAndFooter)
{
    fillCart(2);
    AppSettings settings = m_store->settings();
    settings.vatLabel = QStringLiteral("GST");
    settings.vatRatePercent = 12.5;
    // Leading spaces and the trailing line break test that the footer is trimmed before it is
    // shown.
    settings.orderFooterText = QStringLiteral("  Collection within 14 days.\n");
    settings.showCompanyName = true;
    settings.companyName = QStringLiteral("Lumen Studio");
    m_store->setSettings(settings);
    // A −5 adjustment on items of 10 + 20 = 30 gives the £25.00 total checked below.
    m_store->setPriceAdjustment(-5);
    m_store->setOrderNotes(QStringLiteral("Gift wrap the album."));
    const QString pdf = write();
    ASSERT_EQ(pdftools::pageCount(pdf), 1);
    const QString text = pdftools::pageText(pdf, 1);
    for (const char *expected : { "Lumen Studio", "Notes", "Gift wrap the album.", "Adjustment", "-£5.00", "£25.00",
             "Subtotal (ex GST)", "GST @ 12.5%", "Total (incl GST)", "Collection within 14 days.", "inclusive of GST." }) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
}

// However long the currency's symbol and however near the bounds, every
// amount is whole on one line of the page's text.
TEST_F(OrderPDFTest, EveryAmountIsWholeOnOneLine)
{
    struct Case
    {
        const char *currency;
        std::vector<std::pair<double, qint64>> lines; // price, quantity
        double adjustment;
    };
    // KWD has three decimal places and XOF none, so the cases cover several amount widths. The
    // maxMoneyAmount and maxCartQuantity cases give the widest line totals, and the adjustments at
    // ±maxMoneyAmount push the totals to their bounds.
    const Case cases[] = {
        { "USD", { { 1599.87, 1 } }, 0 },
        { "USD", { { 1599.87, 1 }, { maxMoneyAmount, maxCartQuantity }, { 0.01, 1 } }, -maxMoneyAmount },
        { "KWD", { { maxMoneyAmount, maxCartQuantity }, { maxMoneyAmount, maxCartQuantity }, { 1599.875, 7 } }, maxMoneyAmount },
        { "XOF", { { maxMoneyAmount, maxCartQuantity }, { 1599, 3 } }, -1 },
        // More lines than one page holds, at the largest amounts.
        { "USD", std::vector<std::pair<double, qint64>>(9, { maxMoneyAmount, maxCartQuantity }), -maxMoneyAmount },
    };
    // ICU sets symbols apart with no-break spaces, pdftotext with plain ones;
    // a line break stays one.
    auto spaced = [](QString text) {
        // Every kind of space except the line break becomes a plain space, so an amount broken
        // across two lines still fails the match.
        for (QChar &c : text) {
            if (c.isSpace() && c != QLatin1Char('\n'))
                c = QLatin1Char(' ');
        }
        return text;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + std::to_string(c.lines.size()));
        AppSettings settings = m_store->settings();
        settings.currencyCode = QString::fromUtf8(c.currency);
        m_store->setSettings(settings);
        std::vector<CartItem> lines;
        for (const auto &[price, quantity] : c.lines) {
            CartItem line;
            line.title = QStringLiteral("Canvas 30 × 40 in");
            line.subtitle = QStringLiteral("Gallery wrap");
            line.price = price;
            line.quantity = quantity;
            lines.push_back(line);
        }
        m_store->setCart(lines);
        m_store->setPriceAdjustment(c.adjustment);

        // The expected texts are formatted with the same priceText the page uses, from the cart
        // and totals as the store keeps them.
        QStringList amounts;
        for (const CartItem &line : m_store->cart())
            amounts << settings.priceText(line.price) << settings.priceText(line.lineTotal());
        const OrderTotals t = m_store->totals();
        for (const double amount : { t.items, t.net, t.vat, t.gross })
            amounts << settings.priceText(amount);
        // A zero adjustment is left out, since no adjustment line is expected for it.
        if (t.adjustment != 0)
            amounts << settings.priceText(t.adjustment);
        const QString pdf = write();
        QString text;
        // All pages are joined, because with nine lines the amounts spread over more than one
        // page.
        for (int page = 1; page <= pdftools::pageCount(pdf); ++page)
            text += spaced(pdftools::pageText(pdf, page));
        for (const QString &amount : std::as_const(amounts))
            EXPECT_TRUE(text.contains(spaced(amount))) << amount.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(OrderPDFTest, BlankNotesAndFooterShowNothing)
{
    fillCart(1);
    AppSettings settings = m_store->settings();
    // Only white space and a line break: once trimmed, both the footer and the notes are empty and
    // must add no heading.
    settings.orderFooterText = QStringLiteral(" \n\t");
    m_store->setSettings(settings);
    m_store->setOrderNotes(QStringLiteral("  \n \n"));
    const QString text = pdftools::pageText(write(), 1);
    EXPECT_FALSE(text.contains(QStringLiteral("Notes")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total (incl VAT)")));
}

TEST_F(OrderPDFTest, LongNotesNeverPushTheTotalsOff)
{
    // Six lines leave the lines on page one and move the closing block with the notes to page two.
    // 40 note lines fit there whole; 120 do not and must be cut.
    for (const int noteLines : { 40, 120 }) {
        SCOPED_TRACE(noteLines);
        fillCart(6);
        QStringList notes;
        for (int i = 1; i <= noteLines; ++i)
            notes << QStringLiteral("Note line %1").arg(i);
        m_store->setOrderNotes(notes.join(QLatin1Char('\n')));
        const QString pdf = write();
        ASSERT_EQ(pdftools::pageCount(pdf), 2);
        const QString last = pdftools::pageText(pdf, 2);
        EXPECT_TRUE(last.contains(QStringLiteral("Total (incl VAT)"))) << last.toStdString();
        // 10 + 20 + … + 60 = 210, the total of the six lines.
        EXPECT_TRUE(last.contains(QStringLiteral("£210.00")));
        EXPECT_TRUE(last.contains(QStringLiteral("Page 2 of 2")));
        EXPECT_TRUE(last.contains(QStringLiteral("Note line 1\n")));
        // 40 lines fit on a page of their own; 120 are cut with an ellipsis.
        EXPECT_EQ(last.contains(QStringLiteral("Note line %1").arg(noteLines)), noteLines == 40);
        EXPECT_EQ(last.contains(QChar(0x2026)), noteLines == 120);
    }
}

TEST_F(OrderPDFTest, AMegabyteOfNotesWithoutABreakFillsOnePageAndStops)
{
    fillCart(6);
    // No blank and no line break: one paragraph of a million characters that
    // begins with a text to find.
    QString notes = QStringLiteral("Beginning");
    // Adds digits 0 to 9 in turn after the nine-character "Beginning" until the text reaches
    // 1,048,576 characters, so the notes have no point at which to break.
    for (int i = 0; notes.size() < 1024 * 1024; ++i)
        notes += QString::number(i % 10);
    m_store->setOrderNotes(notes);

    // Measured up to a page, not as the hundreds of pages it would wrap to.
    const double closing = InvoicePage::closingHeight(m_store->settings(), m_store->totals(), m_store->orderNotes());
    // Checks that measuring the closing block stays under one page height, rather than wrapping
    // the whole million characters before cutting.
    EXPECT_LT(closing, InvoicePage::pageSize.height());

    const QString pdf = write();
    ASSERT_EQ(pdftools::pageCount(pdf), 2);
    const QString last = pdftools::pageText(pdf, 2);
    EXPECT_TRUE(last.contains(QStringLiteral("Notes"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("Beginning0123456789"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QChar(0x2026)));
    EXPECT_TRUE(last.contains(QStringLiteral("Total (incl VAT)")));
    EXPECT_TRUE(last.contains(QStringLiteral("Page 2 of 2")));
}

// Builds texts of over 40 lines at width 200: words with spaces, digits with no break at all, and
// both joined by a line break. It then cuts each to 1, 5 and 40 lines.
TEST(PageText, ACutTextKeepsTheLinesOfTheWholeText)
{
    QString words;
    QString solid;
    for (int i = 0; i < 3000; ++i) {
        words += QStringLiteral("word%1 ").arg(i);
        solid += QString::number(i % 10);
    }
    const QFont font = PageText::font(10);
    for (const QString &text : { words, solid, words + QLatin1Char('\n') + solid }) {
        SCOPED_TRACE(text.left(12).toStdString());
        // The uncut text is the reference: a cut text must keep the same line breaks up to its
        // limit.
        const PageText whole(text, font, 200);
        ASSERT_GT(whole.lines().size(), 40);
        for (const int limit : { 1, 5, 40 }) {
            SCOPED_TRACE(limit);
            const PageText cut(text, font, 200, limit);
            EXPECT_TRUE(cut.isTruncated());
            ASSERT_EQ(cut.lines().size(), limit);
            // All lines before the last are the same as in the whole text.
            EXPECT_EQ(cut.lines().mid(0, limit - 1), whole.lines().mid(0, limit - 1));
            EXPECT_TRUE(cut.lines().back().endsWith(QChar(0x2026)));
            // Apart from its ellipsis, the last line is the start of the whole text's line at that
            // index, so the cut only shortens that line and does not wrap it again.
            EXPECT_TRUE(whole.lines()[limit - 1].startsWith(cut.lines().back().chopped(1)));
        }
    }
}

TEST_F(OrderPDFTest, LogoFromTheBrandingFolderOnly)
{
    fillCart(1);
    QImage logo(400, 100, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(m_fixture.paths.brandingFolder() + QStringLiteral("/logo.png")));
    AppSettings settings = m_store->settings();
    // logoPath names a folder outside the branding folder; the test expects the header to follow
    // the file in the branding folder.
    settings.logoPath = QStringLiteral("/elsewhere/logo.png");
    settings.showCompanyName = true;
    settings.companyName = QStringLiteral("Lumen Studio");
    m_store->setSettings(settings);
    // The logo wins over the company block.
    EXPECT_FALSE(pdftools::pageText(write(), 1).contains(QStringLiteral("Lumen Studio")));

    // With the branding file gone there is no logo, so the company block shows again.
    QFile::remove(m_fixture.paths.brandingFolder() + QStringLiteral("/logo.png"));
    EXPECT_TRUE(pdftools::pageText(write(), 1).contains(QStringLiteral("Lumen Studio")));
}

// A company name of white space of any kind is no company block: no
// "Order" line under it.
TEST_F(OrderPDFTest, CompanyNameOfUnicodeSpacesShowsNoBlock)
{
    fillCart(1);
    // The company block is recognised by a line that is just "Order" once trimmed; no other part
    // of the page gives such a line.
    const auto hasOrderLine = [](const QString &text) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        return std::any_of(
            lines.begin(), lines.end(), [](const QString &line) { return line.trimmed() == QLatin1String("Order"); });
    };
    // Plain spaces and tabs, then Unicode space characters that some trimming leaves in place;
    // neither may show a block.
    const struct
    {
        QString company;
        bool block;
    } cases[] = {
        { QStringLiteral("Lumen Studio"), true },
        { QStringLiteral(" \t "), false },
        { QStringLiteral("\u00a0\u2003\u3000"), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.company.toStdString());
        AppSettings settings = m_store->settings();
        settings.showCompanyName = true;
        settings.companyName = c.company;
        m_store->setSettings(settings);
        const QString text = pdftools::pageText(write(), 1);
        EXPECT_EQ(hasOrderLine(text), c.block) << text.toStdString();
    }
}

// The share of pure-red pixels in the top quarter of the order's first page.
double redShareAtTop(const QString &pdf)
{
    // Renders the first page at 600 × 850 pixels; the top quarter is 212 rows of 600, or 127,200
    // pixels.
    const QImage page = pdfimage::readPdfPageImage(pdf, QSize(600, 850));
    // −1 for a page that cannot be read, so a check for exactly 0.0 fails rather than passing on
    // an unread file.
    if (page.isNull())
        return -1;
    int red = 0;
    int all = 0;
    for (int y = 0; y < page.height() / 4; ++y) {
        for (int x = 0; x < page.width(); ++x, ++all) {
            const QColor c = page.pixelColor(x, y);
            // Counts only strong red with little green or blue, so the header's black or grey text
            // does not count.
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    }
    return double(red) / all;
}

// A PDF logo without its picture yet: the order asks for it and goes
// without it; the orders after have it.
TEST_F(OrderPDFTest, PdfLogoIsDrawnInTheHeader)
{
    // held is declared before the store is made, so the store's drawing hook waits on it until the
    // test releases it.
    HeldPdfDrawing held; // the logo's drawing waits for the test
    StoreEnvironment environment = m_fixture.environment();
    environment.drawPdfLogo = held.hook();
    m_store = std::make_unique<ContentStore>(environment);
    fillCart(1);
    const QString logoFile = m_fixture.paths.brandingFolder() + QStringLiteral("/logo-a.pdf");
    {
        QPdfWriter logo(logoFile);
        logo.setPageSize(QPageSize(QSizeF(80, 20), QPageSize::Millimeter));
        logo.setPageMargins(QMarginsF());
        QPainter painter(&logo);
        painter.fillRect(QRect(QPoint(0, 0), painter.viewport().size()), Qt::red);
    }
    // The logo file exists but logoPath does not name it yet, so the header has no red.
    EXPECT_EQ(redShareAtTop(write()), 0.0);

    AppSettings settings = m_store->settings();
    settings.logoPath = QStringLiteral("logo-a.pdf");
    m_store->setSettings(settings);
    // Once logoPath names the PDF, the write still has no red, because the drawing is held and the
    // order goes without the picture.
    EXPECT_EQ(redShareAtTop(write()), 0.0);
    // Waits until the hook has been entered once: the write asked for the drawing.
    QTRY_COMPARE(held.entered(), 1);
    QSignalSpy drawn(m_store.get(), &ContentStore::logoPictureChanged);
    held.release(HeldPdfDrawing::Outcome::drawn);
    // The store signals logoPictureChanged once the released drawing lands; only after that does a
    // write carry the logo.
    ASSERT_TRUE(drawn.wait());
    EXPECT_GT(redShareAtTop(write()), 0.01);
    // Still one: the later write used the drawn picture and did not ask again.
    EXPECT_EQ(held.entered(), 1);
    m_store.reset(); // before the drawing it holds
}

// Pages made from anything but the store (whose bounds keep every amount
// finite) are checked as well: an amount no file can hold is refused, and the
// caller says what it says of any failed PDF.
TEST(OrderPDFWrite, RefusesAnAmountThatIsNotFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    CartItem print;
    print.title = QStringLiteral("Print");
    print.price = 10;
    // An OrderDocument built by hand, so amounts can be set that the store's bounds would never
    // allow.
    OrderDocument base;
    base.lines = { print };
    // 8.33 + 1.67 = 10, a 10.00 price split at 20 % VAT.
    base.totals = { 10, 0, 8.33, 1.67, 10 };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("order.pdf"));
    const QDateTime now(QDate(2026, 3, 7), QTime(10, 30));
    struct Case
    {
        const char *name;
        std::function<void(OrderDocument &)> change;
    };
    const Case cases[] = {
        { "a line total beyond any number",
            [](OrderDocument &d) {
                // 1e308 × 2 overflows a double to infinity, so the line total is not finite though
                // the price is.
                d.lines[0].price = 1e308;
                d.lines[0].quantity = 2;
            } },
        { "the total", [inf](OrderDocument &d) { d.totals.gross = inf; } },
        { "the tax", [](OrderDocument &d) { d.totals.vat = std::numeric_limits<double>::quiet_NaN(); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderDocument document = base;
        c.change(document);
        const LogCapture log;
        // Each failed write must leave no file at the path and log exactly one line: the failure
        // prefix followed by notFiniteAmountText.
        EXPECT_FALSE(orderpdf::writeOrderPDF(orderpdf::orderPages(document, now), path));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(log.lines(), QStringList { QStringLiteral("Kestova: Order PDF failed: ") + notFiniteAmountText });
    }
    // The unchanged document still writes, so the refusals above come only from the changed
    // amounts.
    EXPECT_TRUE(orderpdf::writeOrderPDF(orderpdf::orderPages(base, now), path));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(OrderPDFTest, WritesNothingWhereNoFileCanBeMade)
{
    fillCart(2);
    // A path whose folders do not exist: the write fails and makes neither the file nor its
    // folders.
    const QString missingFolder = m_fixture.tmp.filePath(QStringLiteral("no/such/folder/order.pdf"));
    EXPECT_FALSE(orderpdf::writeOrderPDF(*m_store, missingFolder, kNow));
    EXPECT_FALSE(QFile::exists(missingFolder));
    // A folder's own path and an empty path are refused in the same way.
    EXPECT_FALSE(orderpdf::writeOrderPDF(*m_store, m_fixture.tmp.path(), kNow)); // a folder
    EXPECT_FALSE(orderpdf::writeOrderPDF(*m_store, QString(), kNow));

    // An existing file is replaced.
    const QString path = m_fixture.tmp.filePath(QStringLiteral("order.pdf"));
    // Puts a non-PDF file at the path first; the write must replace it with a one-page PDF.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    EXPECT_TRUE(orderpdf::writeOrderPDF(*m_store, path, kNow));
    EXPECT_EQ(pdftools::pageCount(path), 1);
}

TEST(OrderPictures, APictureBombCannotBeReadAndCostsLittle)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pictureBombJpeg());
    file.close();
    // ru_maxrss is the process's peak resident size, in kilobytes on Linux; the peak is read
    // before and after the reads to see how much they raised it.
    rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    // A peak only grows, so the difference below measures how far the reads raised it.
    const long peakBefore = usage.ru_maxrss;

    // As the settings preview, the order PDF's logo and the cart's pictures read it.
    EXPECT_TRUE(imagewithin::readImageWithin(path, QSize(176, 22)).isNull());
    EXPECT_TRUE(imagewithin::readImageWithin(path, QSize(600, 200)).isNull());

    ::getrusage(RUSAGE_SELF, &usage);
    // The two reads together may raise the peak by less than 100 × 1024 KB, about 100 MB, while
    // both return a null image.
    EXPECT_LT(usage.ru_maxrss - peakBefore, 100 * 1024); // kilobytes
}
