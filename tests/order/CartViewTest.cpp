/*
 * Drives the cart sheet, CartView, over a ContentStore built by a StoreFixture, and checks what
 * each edit leaves in the store, in the sheet's texts and in the exported PDF and XML. The fixture
 * class builds the sheet only when view() is first called, so a test fills the cart and settings
 * first, or resets m_view to build the sheet again. FakeDialogs records every alert and save
 * request and answers them from queued lists; the close callback and the open-file hook only count
 * and record. Each test runs in the English (United Kingdom) locale, so money reads as £ with
 * comma grouping; the old locale is put back afterwards.
 */
#include "order/CartView.h"

#include "PdfTools.h"

#include "app/GrabSupport.h"
#include "model/Money.h"
#include "order/CartLineRow.h"
#include "order/CartTotalsBlock.h"
#include "order/LocaleNumber.h"
#include "order/OrderPDF.h"
#include "order/OrderTexts.h"
#include "order/OrderXml.h"
#include "platform/LabeledTextField.h"
#include "platform/QtDialogs.h"
#include "store/CartPictureLoader.h"
#include "store/ContentStore.h"
#include "store/OutsidePicture.h"
#include "store/StoreFixture.h"
#include "support/Child.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "support/ReadsLeftBehind.h"
#include "support/RealClick.h"
#include "support/TestGate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Builds a cart line with a fixed subtitle from the title, unit price, quantity and kind given;
// tests keep the returned item so they can find its row by its id after setCart.
CartItem line(const QString &title, double price, qint64 quantity = 1, CartLineKind kind = CartLineKind::product)
{
    CartItem item;
    item.title = title;
    item.subtitle = QStringLiteral("10 × 8 in");
    item.price = price;
    item.quantity = quantity;
    item.kind = kind;
    return item;
}

class CartViewTest : public ::testing::Test
{
protected:
    // Saves the current default locale before setting English (United Kingdom), so the destructor
    // can restore it; this also undoes tests that set another locale part way through. The store
    // comes from makeObservedStore, whose saves show up as "saved" entries in m_fixture.events,
    // which saves() counts.
    CartViewTest()
    {
        m_savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        m_store = m_fixture.makeObservedStore();
    }
    ~CartViewTest() override { QLocale::setDefault(m_savedLocale); }

    // Built on first use, so each test can fill the store beforehand. The close callback only
    // counts calls. The open-file hook records each path as a file URL and, when m_openFails is
    // set, calls failed; the PDF test uses this to reach the "No application could open" alert.
    CartView &view()
    {
        if (!m_view) {
            m_view = std::make_unique<CartView>(*m_store, m_dialogs, [this] { ++m_closes; });
            m_view->setOpenFile([this](const QString &path, const RevealFailed &failed) {
                m_opened << QUrl::fromLocalFile(path);
                if (m_openFails)
                    failed();
            });
            m_view->resize(720, 720);
        }
        return *m_view;
    }

    // Shows the sheet and waits until it has the keyboard.
    void showActive()
    {
        view().show();
        view().activateWindow();
        // Waits until the window system makes the sheet active, so that key clicks reach its
        // focused field.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view()));
    }

    // The saves so far, the one the last edits left pending included.
    qsizetype saves() const
    {
        // Forces a save that the last edit scheduled for the next pass of the event loop; without
        // this the count would lag one edit behind.
        m_store->flushPendingSave();
        return m_fixture.events.count(QStringLiteral("saved"));
    }

    // Types the text a key at a time, each key followed by the save that the
    // next pass of the event loop runs, as a person's typing is.
    void typeKeys(QWidget *field, const QString &text)
    {
        for (const QChar key : text) {
            // One key per call, with a flush after each, makes every character its own edit and
            // its own save: typing "Ann" gives three saves, not one.
            QTest::keyClicks(field, QString(key));
            m_store->flushPendingSave();
        }
    }

    // Writes a 90 × 60 PNG into the cart folder and returns its path; the removal test checks that
    // this file is deleted together with its line.
    QString thumbnailFile(const QString &name)
    {
        QImage image(90, 60, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = m_fixture.paths.cartFolder() + QLatin1Char('/') + name;
        image.save(path);
        return path;
    }

    StoreFixture m_fixture;
    std::unique_ptr<ContentStore> m_store;
    FakeDialogs m_dialogs;
    // Counts calls of the sheet's close callback.
    int m_closes = 0;
    QList<QUrl> m_opened;
    // When true, the open-file hook reports a failure after recording the path.
    bool m_openFails = false;
    // Declared after m_store, so it is destroyed before the store it was built over; resetting it
    // makes the next view() build a fresh sheet.
    std::unique_ptr<CartView> m_view;
    QLocale m_savedLocale;
};

} // namespace

// The sheet is filled, shown, tabbed through and closed with Done, and the save count must stay 0:
// showing the stored values and moving focus over unchanged fields writes nothing back.
TEST_F(CartViewTest, OpeningAndClosingSavesNothing)
{
    CartItem print = line(QStringLiteral("Print"), 45);
    print.thumbnailPath = thumbnailFile(QStringLiteral("a.png"));
    CartItem canvas = line(QStringLiteral("Canvas 30 × 40 in, gallery wrap with a mirrored edge and a hanging kit"), 120, 2);
    canvas.detail = QStringLiteral("IMG_0001.jpg, IMG_0002.jpg, IMG_0003.jpg, IMG_0004.jpg, IMG_0005.jpg, IMG_0006.jpg, "
                                   "IMG_0007.jpg, IMG_0008.jpg, IMG_0009.jpg, IMG_0010.jpg, IMG_0011.jpg, IMG_0012.jpg");
    m_store->setCart({ print, canvas });
    m_store->setCustomerName(QStringLiteral("Anna"));
    m_store->setCustomerEmail(QStringLiteral("anna@example.com"));
    m_store->setOrderNotes(QStringLiteral("Collect on Friday"));
    m_store->setPriceAdjustment(-10);
    m_fixture.settle(*m_store);

    showActive();
    EXPECT_EQ(child<LabeledTextField>(&view(), "customerNameField")->text(), "Anna");
    EXPECT_EQ(child<LabeledTextField>(&view(), "customerEmailField")->text(), "anna@example.com");
    EXPECT_EQ(child<QPlainTextEdit>(&view(), "notesField")->toPlainText(), "Collect on Friday");
    EXPECT_EQ(child<QLineEdit>(&view(), "adjustmentField")->text(), "-10");
    // The label counts lines, not units: one print and two canvases read "2 items", not 3.
    EXPECT_EQ(child<QLabel>(&view(), "countLabel")->text(), "2 items");
    EXPECT_TRUE(child<QWidget>(&view(), "emptyState")->isHidden());
    // The long detail is cut after its second line.
    const QString detail = child<QLabel>(view().row(canvas.id), "detailLabel")->text();
    EXPECT_EQ(detail.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(detail.endsWith(QChar(0x2026)));
    EXPECT_TRUE(detail.startsWith(QStringLiteral("IMG_0001.jpg")));
    keepGrab(view().grab(), QStringLiteral("cart-sheet"));
    // Moving the focus through every field hands nothing over.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(&view(), Qt::Key_Tab);
    QTest::mouseClick(child<QPushButton>(&view(), "doneButton"), Qt::LeftButton);
    EXPECT_EQ(m_closes, 1);
    m_store->flushPendingSave();
    EXPECT_EQ(saves(), 0);
}

// Each field writes on every change, not on commit: three keys in the name give three saves, and
// three more in the email plus two in the notes bring the total to 8.
TEST_F(CartViewTest, FieldEditsPersistWithEveryChange)
{
    showActive();
    typeKeys(child<LabeledTextField>(&view(), "customerNameField")->field(), QStringLiteral("Ann"));
    EXPECT_EQ(m_store->customerName(), "Ann");
    EXPECT_EQ(saves(), 3);
    typeKeys(child<LabeledTextField>(&view(), "customerEmailField")->field(), QStringLiteral("a@b"));
    EXPECT_EQ(m_store->customerEmail(), "a@b");
    typeKeys(child<QPlainTextEdit>(&view(), "notesField"), QStringLiteral("Hi"));
    EXPECT_EQ(m_store->orderNotes(), "Hi");
    EXPECT_EQ(saves(), 8);

    // The adjustment is taken on editingFinished. "abc" and "inf" are refused, so the store keeps
    // -12.5 and the field is rewritten with it. "1,250" is read with the locale's grouping as
    // 1250. After each entry the field shows the stored value in the locale's shortest form, such
    // as "-12.5" or "1,250".
    const std::vector<std::pair<QString, double>> entries { { "-12.5", -12.5 }, { "abc", -12.5 }, { "inf", -12.5 },
        { "1,250", 1250 }, { "0", 0 } };
    for (const auto &[typed, stored] : entries) {
        SCOPED_TRACE(typed.toStdString());
        child<QLineEdit>(&view(), "adjustmentField")->setText(typed);
        emit child<QLineEdit>(&view(), "adjustmentField")->editingFinished();
        m_store->flushPendingSave();
        EXPECT_EQ(m_store->priceAdjustment(), stored);
        EXPECT_EQ(child<QLineEdit>(&view(), "adjustmentField")->text(),
            QLocale().toString(stored, 'g', QLocale::FloatingPointShortest));
    }
    EXPECT_EQ(saves(), 11); // the three numbers that changed the adjustment

    // What was typed is in the data folder once the writer has finished.
    ASSERT_TRUE(m_store->waitForSaves());
    // A second store made from the same fixture reads the data folder from scratch, so these
    // checks see only what reached disk.
    const auto reloaded = m_fixture.makeStore();
    EXPECT_EQ(reloaded->customerName(), "Ann");
    EXPECT_EQ(reloaded->customerEmail(), "a@b");
    EXPECT_EQ(reloaded->orderNotes(), "Hi");
}

TEST_F(CartViewTest, TotalsBlock)
{
    AppSettings settings = m_store->settings();
    settings.vatLabel.clear();
    m_store->setSettings(settings);
    // Worked: two A lines at 100 and one B at 50 give 250 in items; less 50, the total is 200
    // including VAT. Of that, 200 / 1.2 = 166.67 is the subtotal and 33.33 is VAT at 20 %. The
    // rows still read "VAT @ 20%" with the settings' VAT label cleared. With an adjustment of
    // -500, the Adjustment row shows the full amount while every amount after it stops at 0.00.
    m_store->setCart({ line(QStringLiteral("A"), 100, 2), line(QStringLiteral("B"), 50) });
    m_store->setPriceAdjustment(-50);
    EXPECT_EQ(child<CartTotalsBlock>(&view(), "totalsBlock")->rowTexts(),
        (QStringList { "Items|£250.00", "Adjustment|-£50.00", "Subtotal (ex VAT)|£166.67", "VAT @ 20%|£33.33",
            "Total (incl VAT)|£200.00" }));
    m_store->setPriceAdjustment(-500);
    EXPECT_EQ(child<CartTotalsBlock>(&view(), "totalsBlock")->rowTexts(),
        (QStringList {
            "Items|£250.00", "Adjustment|-£500.00", "Subtotal (ex VAT)|£0.00", "VAT @ 20%|£0.00", "Total (incl VAT)|£0.00" }));
    // An empty cart hides the totals and the count and shows the empty state in their place.
    m_store->setCart({});
    EXPECT_TRUE(child<CartTotalsBlock>(&view(), "totalsBlock")->isHidden());
    EXPECT_FALSE(child<QWidget>(&view(), "emptyState")->isHidden());
    EXPECT_TRUE(child<QLabel>(&view(), "countLabel")->isHidden());
}

TEST_F(CartViewTest, StepperAsksBeforeRemovingAtOne)
{
    CartItem print = line(QStringLiteral("Print"), 45.5, 2);
    print.thumbnailPath = thumbnailFile(QStringLiteral("print.png"));
    m_store->setCart({ print });
    CartLineRow *row = view().row(print.id);
    ASSERT_TRUE(row);
    EXPECT_EQ(child<QLabel>(row, "quantityLabel")->text(), "Qty 2");
    // The line starts at quantity 2 for 45.50. Plus gives 3 and a line total of 3 × 45.50 =
    // 136.50. Two minuses bring it back to 1 with no question, because only a minus at quantity 1
    // asks.
    QTest::mouseClick(child<QToolButton>(row, "incrementButton"), Qt::LeftButton);
    EXPECT_EQ(m_store->cart()[0].quantity, 3);
    EXPECT_EQ(child<QLabel>(row, "totalLabel")->text(), "£136.50");
    QTest::mouseClick(child<QToolButton>(row, "decrementButton"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(row, "decrementButton"), Qt::LeftButton);
    EXPECT_EQ(m_store->cart()[0].quantity, 1);
    EXPECT_TRUE(m_dialogs.alerts.empty());

    // "Keep", then a dialog closed otherwise, then "Remove".
    m_dialogs.alertAnswers = { 1, -1, 0 };
    // The answers index the buttons listed below, Remove at 0 and Keep at 1. These two clicks take
    // 1 and then -1; both leave the line at quantity 1, with no removal left pending.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(child<QToolButton>(row, "decrementButton"), Qt::LeftButton);
        ASSERT_EQ(m_store->cart().size(), 1u);
        EXPECT_EQ(m_store->cart()[0].quantity, 1);
        EXPECT_FALSE(view().pendingRemoval());
    }
    const qsizetype before = saves();
    // The last unit's minus takes away the row that holds it.
    ASSERT_TRUE(realClick(child<QToolButton>(row, "decrementButton")));
    EXPECT_TRUE(m_store->cart().empty());
    // Removing the line also deletes its thumbnail file and costs exactly one save.
    EXPECT_FALSE(QFile::exists(print.thumbnailPath));
    EXPECT_EQ(saves(), before + 1);
    // Three alerts were shown, one for each minus at quantity 1; the cancel button of each is
    // Keep, at index 1.
    ASSERT_EQ(m_dialogs.alerts.size(), 3u);
    EXPECT_EQ(m_dialogs.alerts[0].title, "Remove item");
    EXPECT_EQ(m_dialogs.alerts[0].informativeText, "Remove \u201cPrint\u201d from the cart?");
    EXPECT_EQ(m_dialogs.alerts[0].buttons, (QStringList { "Remove", "Keep" }));
    EXPECT_EQ(m_dialogs.alerts[0].cancelButton, 1);
    EXPECT_EQ(view().row(print.id), nullptr);

    // A line without a title is "this item"; an all-blank title is a title.
    m_store->setCart({ line(QString(), 1), line(QStringLiteral(" "), 1) });
    // confirmRemoval is called directly, so the two new alerts land at indexes 3 and 4, after the
    // three above.
    for (const CartItem &item : m_store->cart())
        view().confirmRemoval(item);
    EXPECT_EQ(m_dialogs.alerts[3].informativeText, "Remove this item from the cart?");
    EXPECT_EQ(m_dialogs.alerts[4].informativeText, "Remove \u201c \u201d from the cart?");
}

TEST_F(CartViewTest, CollectionAsksAboutTheOtherPrices)
{
    AppSettings settings = m_store->settings();
    settings.collections = { CollectionPreset { QUuid::createUuid(), QStringLiteral("Wall set"), 1200 },
        CollectionPreset { QUuid::createUuid(), QStringLiteral("Prints & frames"), 300 } };
    m_store->setSettings(settings);
    const QList<QAction *> entries = child<QToolButton>(&view(), "collectionButton")->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "Wall set \u2014 £1,200.00");
    // Each preset is listed with its price; "&&" is Qt's escape for a literal & in action text,
    // where a single & would mark a mnemonic.
    EXPECT_EQ(entries[1]->text(), "Prints && frames \u2014 £300.00");

    struct Case
    {
        int answer;
        double items;
        size_t lines;
    };
    // Each case starts from A at 100 and B at 50. Answer 0 zeroes the other prices and adds the
    // 1200 collection: items 1200 over three lines. Answer 1 keeps the prices: 100 + 50 + 1200 =
    // 1350. Answer 2 (Cancel) and -1 (closed another way) add nothing, leaving 150 over two lines.
    // No case leaves a collection pending.
    for (const Case c : { Case { 0, 1200, 3 }, Case { 1, 1350, 3 }, Case { 2, 150, 2 }, Case { -1, 150, 2 } }) {
        SCOPED_TRACE(c.answer);
        m_store->setCart({ line(QStringLiteral("A"), 100), line(QStringLiteral("B"), 50) });
        m_dialogs.alertAnswers = { c.answer };
        entries[0]->trigger();
        EXPECT_EQ(m_store->totals().items, c.items);
        EXPECT_EQ(m_store->cart().size(), c.lines);
        EXPECT_FALSE(view().pendingCollection());
    }
    // alerts.front() is the question asked in the first case, which was answered 0.
    const AlertRequest &asked = m_dialogs.alerts.front();
    EXPECT_EQ(asked.title, "Add collection");
    EXPECT_EQ(asked.informativeText, "Add \u201cWall set\u201d (£1,200.00). Zero the prices of the other items?");
    EXPECT_EQ(asked.buttons, (QStringList { "Zero other prices & add", "Keep prices & add", "Cancel" }));
    EXPECT_EQ(m_store->cart().back().title, "B"); // nothing added by the cancelled ones

    // With no presets, the menu keeps one disabled entry that points to Settings, rather than
    // being empty.
    settings.collections.clear();
    m_store->setSettings(settings);
    const QList<QAction *> none = child<QToolButton>(&view(), "collectionButton")->menu()->actions();
    ASSERT_EQ(none.size(), 1);
    EXPECT_FALSE(none[0]->isEnabled());
    EXPECT_EQ(none[0]->text(), "No collections \u2014 add them in Settings (Ctrl+,)");
}

// Each click of the custom item button adds a line titled "Custom item" at price 0 with its own
// id; the first click's line stays first.
TEST_F(CartViewTest, CustomItemsAndTheirTitles)
{
    showActive();
    keepGrab(view().grab(), QStringLiteral("cart-sheet-empty"));
    QTest::mouseClick(child<QPushButton>(&view(), "customItemButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&view(), "customItemButton"), Qt::LeftButton);
    ASSERT_EQ(m_store->cart().size(), 2u);
    const CartItem custom = m_store->cart()[0];
    EXPECT_EQ(custom.title, "Custom item");
    EXPECT_EQ(custom.price, 0);
    EXPECT_NE(custom.id, m_store->cart()[1].id);

    // A custom line gets an editable title field and the "tag" symbol; product lines show their
    // title as a plain label.
    CartLineRow *row = view().row(custom.id);
    ASSERT_TRUE(row && child<QLineEdit>(row, "titleField"));
    EXPECT_EQ(row->shownSymbol(), "tag");
    QLineEdit *title = child<QLineEdit>(row, "titleField");
    title->setFocus();
    title->selectAll();
    // Typing writes the title on every key, and the field still reads "Mount" afterwards, so
    // updating the store did not rebuild the row under the cursor.
    QTest::keyClicks(title, QStringLiteral("Mount"));
    EXPECT_EQ(m_store->cart()[0].title, "Mount");
    EXPECT_EQ(title->text(), "Mount"); // the field kept its text and cursor
    title->selectAll();
    // Erasing the title stores an empty one, and the field then shows its placeholder.
    QTest::keyClick(title, Qt::Key_Backspace);
    EXPECT_EQ(m_store->cart()[0].title, "");
    EXPECT_EQ(title->placeholderText(), "Item name");
    // Return in a field hands its value over and keeps the sheet open.
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(m_closes, 0);
}

// The price is taken on editingFinished, and the field is rewritten with what was stored. "-20" is
// taken as 0; "abc" and an empty field are refused and leave the last price; "12.5" is stored as
// typed.
TEST_F(CartViewTest, UnitPriceEntry)
{
    const CartItem print = line(QStringLiteral("Print"), 45);
    m_store->setCart({ print });
    QLineEdit *price = child<QLineEdit>(view().row(print.id), "priceField");
    EXPECT_EQ(price->text(), "45");
    const std::vector<std::pair<QString, double>> entries { { "-20", 0 }, { "abc", 0 }, { "12.5", 12.5 }, { "", 12.5 } };
    for (const auto &[typed, stored] : entries) {
        SCOPED_TRACE(typed.toStdString());
        price->setText(typed);
        emit price->editingFinished();
        EXPECT_EQ(m_store->cart()[0].price, stored);
        EXPECT_EQ(price->text(), QLocale().toString(stored, 'g', QLocale::FloatingPointShortest));
    }
}

// "-0" is 0: stored without a sign, and no text of the order shows "-0".
TEST_F(CartViewTest, MinusZeroIsStoredAsZeroAndShownWithoutSign)
{
    const CartItem print = line(QStringLiteral("Print"), 45);
    m_store->setCart({ print });
    m_store->setPriceAdjustment(5);
    QLineEdit *price = child<QLineEdit>(view().row(print.id), "priceField");
    // "-0" is typed into both the unit price and the adjustment, and each field is committed with
    // editingFinished.
    price->setText(QStringLiteral("-0"));
    emit price->editingFinished();
    QLineEdit *adjustment = child<QLineEdit>(&view(), "adjustmentField");
    adjustment->setText(QStringLiteral("-0"));
    emit adjustment->editingFinished();

    EXPECT_EQ(m_store->cart()[0].price, 0);
    // -0 compares equal to 0, so signbit is the only check that the stored value has lost its
    // sign.
    EXPECT_FALSE(std::signbit(m_store->cart()[0].price));
    EXPECT_EQ(m_store->priceAdjustment(), 0);
    EXPECT_FALSE(std::signbit(m_store->priceAdjustment()));
    EXPECT_EQ(price->text(), "0");
    EXPECT_EQ(adjustment->text(), "0");
    EXPECT_EQ(child<QLabel>(view().row(print.id), "totalLabel")->text(), "£0.00");
    // With the adjustment now 0, the totals list has no Adjustment row, unlike the totals test,
    // where the adjustment was -50.
    EXPECT_EQ(child<CartTotalsBlock>(&view(), "totalsBlock")->rowTexts(),
        (QStringList { "Items|£0.00", "Subtotal (ex VAT)|£0.00", "VAT @ 20%|£0.00", "Total (incl VAT)|£0.00" }));

    // The XML is built in memory from the store and the fixture's clock, and must write the zero
    // price as 0.00 with no sign.
    const QString xml = orderxml::exportOrderXML(orderxml::orderXmlInput(*m_store, m_fixture.clock));
    EXPECT_FALSE(xml.contains(QStringLiteral("-0.00"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Price>0.00</Price>")));
    // The PDF checks run only where pdftools can extract page text; elsewhere the sheet and the
    // XML are checked alone.
    if (pdftools::available()) {
        const QString pdf = m_fixture.tmp.filePath(QStringLiteral("order.pdf"));
        ASSERT_TRUE(orderpdf::writeOrderPDF(*m_store, pdf, m_fixture.clock));
        const QString text = pdftools::pageText(pdf, 1);
        EXPECT_FALSE(text.contains(QStringLiteral("-£"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("£0.00")));
    }
}

// An amount beyond the bounds is refused as text that is no number is, and
// the "+" stops at the largest quantity: every total stays finite.
TEST_F(CartViewTest, EntriesBeyondTheBoundsAreRefusedAndThePlusStopsAtTheMost)
{
    // The line starts one below maxCartQuantity, so a single plus reaches the most.
    const CartItem print = line(QStringLiteral("Print"), 45, maxCartQuantity - 1);
    m_store->setCart({ print });
    CartLineRow *row = view().row(print.id);
    QLineEdit *price = child<QLineEdit>(row, "priceField");
    // A refused entry keeps the last stored price. "1e308" and "1000000000" are over the bound,
    // and "999999999.995" rounds to a cent that is over it, so all three leave 45.
    // "999,999,999.99" is taken as maxMoneyAmount, and "1e9", also over, then leaves that.
    const std::vector<std::pair<QString, double>> prices { { "1e308", 45 }, { "1000000000", 45 }, { "999999999.995", 45 },
        { "999,999,999.99", maxMoneyAmount }, { "1e9", maxMoneyAmount } };
    for (const auto &[typed, stored] : prices) {
        SCOPED_TRACE(typed.toStdString());
        price->setText(typed);
        emit price->editingFinished();
        EXPECT_EQ(m_store->cart()[0].price, stored);
    }
    QLineEdit *adjustment = child<QLineEdit>(&view(), "adjustmentField");
    // The adjustment works the same way: "-1e308" and "1e308" keep the starting 0, "-999999999.99"
    // is taken, and "-1000000000" keeps -maxMoneyAmount.
    const std::vector<std::pair<QString, double>> adjustments { { "-1e308", 0 }, { "1e308", 0 },
        { "-999999999.99", -maxMoneyAmount }, { "-1000000000", -maxMoneyAmount } };
    for (const auto &[typed, stored] : adjustments) {
        SCOPED_TRACE(typed.toStdString());
        adjustment->setText(typed);
        emit adjustment->editingFinished();
        EXPECT_EQ(m_store->priceAdjustment(), stored);
    }

    // One real click takes the quantity to maxCartQuantity, shown as 9999, and disables the plus;
    // a further click on the disabled button changes nothing and writes no save.
    QToolButton *plus = child<QToolButton>(row, "incrementButton");
    ASSERT_TRUE(realClick(plus));
    EXPECT_EQ(m_store->cart()[0].quantity, maxCartQuantity);
    EXPECT_EQ(child<QLabel>(row, "quantityLabel")->text(), "Qty 9999");
    EXPECT_FALSE(plus->isEnabled());
    m_store->flushPendingSave();
    const qsizetype before = saves();
    QTest::mouseClick(plus, Qt::LeftButton);
    EXPECT_EQ(m_store->cart()[0].quantity, maxCartQuantity);
    EXPECT_EQ(saves(), before);

    // The largest line, less the largest discount: every text a number.
    EXPECT_EQ(child<QLabel>(row, "totalLabel")->text(), "£9,998,999,999,900.01");
    EXPECT_EQ(child<CartTotalsBlock>(&view(), "totalsBlock")->rowTexts().last(), "Total (incl VAT)|£9,997,999,999,900.02");
    const QString path = m_fixture.tmp.filePath(QStringLiteral("order.xml"));
    m_dialogs.saveAnswers = { path };
    // The Light Blue export runs in the background; QTRY_VERIFY polls until the sheet reports it
    // finished, after which the file must hold the exact total without grouping.
    child<QAction>(&view(), "lightBlueAction")->trigger();
    QTRY_VERIFY(!view().writingLightBlue());
    EXPECT_TRUE(m_dialogs.alerts.empty());
    EXPECT_TRUE(StoreFixture::readBytes(path).contains("<Total_Amount>9997999999900.02</Total_Amount>"));
}

// An order no file can hold (setCart takes lines as they are; the store's
// own edits never make one) gets the usual failure texts and no file.
TEST_F(CartViewTest, AnOrderThatIsNotFiniteWritesNoDocument)
{
    // 1e308 × 2 overflows a double to infinity, so neither document can be written. The two save
    // answers are used in order, the PDF's first.
    m_store->setCart({ line(QStringLiteral("Print"), 1e308, 2) });
    const QString pdf = m_fixture.tmp.filePath(QStringLiteral("order.pdf"));
    const QString xml = m_fixture.tmp.filePath(QStringLiteral("order.xml"));
    m_dialogs.saveAnswers = { pdf, xml };
    QTest::mouseClick(child<QPushButton>(&view(), "orderPDF"), Qt::LeftButton);
    child<QAction>(&view(), "lightBlueAction")->trigger();
    // Both writes run in the background, and the wait ends only when both are done. Each write
    // must then have raised its own failure alert and left no file, and nothing was opened.
    QTRY_VERIFY(!view().writingPDF() && !view().writingLightBlue());
    ASSERT_EQ(m_dialogs.alerts.size(), 2u);
    EXPECT_EQ(m_dialogs.alerts[0].informativeText, "Sorry \u2014 the PDF could not be created.");
    EXPECT_EQ(m_dialogs.alerts[1].informativeText, "Sorry \u2014 the Light Blue export could not be created.");
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(xml));
    EXPECT_TRUE(m_opened.isEmpty());
}

// One tax per order: for a one-line order the cart, the order PDF and the
// Light Blue XML show the same cents, for the line and for its tax.
TEST_F(CartViewTest, OneLineOrderShowsOneTaxInTheCartThePdfAndTheXml)
{
    struct Case
    {
        double price;
        const char *line;
        const char *tax[3]; // at 20 %, 17.5 % and 11.5 %
    };
    // VAT is taken out of the price that includes it. For 9.99 at 20 %: 9.99 − 9.99 / 1.2 = 1.665,
    // shown as 1.67. At 17.5 %: 9.99 − 8.502 = 1.488, shown as 1.49. At 11.5 %: 9.99 − 8.960 =
    // 1.030, shown as 1.03. As doubles, 1.015 and 2.675 sit just under the half cent, yet their
    // lines are expected as 1.02 and 2.68.
    const Case cases[] = {
        { 0.01, "0.01", { "0.00", "0.00", "0.00" } },
        { 0.05, "0.05", { "0.01", "0.01", "0.01" } },
        { 1.015, "1.02", { "0.17", "0.15", "0.11" } },
        { 2.675, "2.68", { "0.45", "0.40", "0.28" } },
        { 9.99, "9.99", { "1.67", "1.49", "1.03" } },
        { 12.50, "12.50", { "2.08", "1.86", "1.29" } },
        { 19.99, "19.99", { "3.33", "2.98", "2.06" } },
        { 99.95, "99.95", { "16.66", "14.89", "10.31" } },
        { 149.00, "149.00", { "24.83", "22.19", "15.37" } },
        { 999.99, "999.99", { "166.67", "148.93", "103.14" } },
    };
    const double rates[] = { 20, 17.5, 11.5 };
    const QRegularExpression xmlTax(QStringLiteral("<Tax taxable=\"true\">([^<]*)</Tax>"));
    const QRegularExpression xmlLine(QStringLiteral("<Extended_Price>([^<]*)</Extended_Price>"));
    const QString pdf = m_fixture.tmp.filePath(QStringLiteral("order.pdf"));
    const CartItem print = line(QStringLiteral("Print"), 1);
    // Each pass sets the rate and then a fresh one-line cart, so the sheet and both exports see
    // the same order.
    for (const Case &c : cases) {
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 %").arg(c.price).arg(rates[r]).toStdString());
            AppSettings settings = m_store->settings();
            settings.vatRatePercent = rates[r];
            m_store->setSettings(settings);
            CartItem one = print;
            one.price = c.price;
            m_store->setCart({ one });
            const QString tax = QString::fromUtf8(c.tax[r]);
            // The label is built the way the sheet's rows read, such as "VAT @ 20%", and is
            // searched for both in the cart rows and in the PDF text.
            const QString vatLabel = QStringLiteral("VAT @ ") + ordertexts::vatRateText(rates[r]);

            const QStringList cart = child<CartTotalsBlock>(&view(), "totalsBlock")->rowTexts();
            EXPECT_TRUE(cart.contains(vatLabel + QStringLiteral("|£") + tax)) << cart.join(u'\n').toStdString();
            EXPECT_EQ(child<QLabel>(view().row(print.id), "totalLabel")->text(), QStringLiteral("£") + c.line);

            const QString xml = orderxml::exportOrderXML(orderxml::orderXmlInput(*m_store, m_fixture.clock));
            // The first match of each element is compared; with one line in the order, that match
            // belongs to the line.
            EXPECT_EQ(xmlTax.match(xml).captured(1), tax);
            EXPECT_EQ(xmlLine.match(xml).captured(1), QString::fromUtf8(c.line));

            if (!pdftools::available())
                continue;
            ASSERT_TRUE(orderpdf::writeOrderPDF(*m_store, pdf, m_fixture.clock));
            const QString text = pdftools::pageText(pdf, 1);
            // The label is escaped because the "." in 17.5 and 11.5 would otherwise match any
            // character; the amount may follow after whatever whitespace the text extraction
            // leaves.
            const QRegularExpression pdfTax(QRegularExpression::escape(vatLabel) + QStringLiteral("\\s+£([0-9.,]+)"));
            EXPECT_EQ(pdfTax.match(text).captured(1), tax) << text.toStdString();
        }
    }
}

// A typed price or adjustment with digits below the currency's minor unit is
// taken rounded to it: the cart, the PDF and the XML show a unit price and a
// line total that multiply.
TEST_F(CartViewTest, TypedPricesMultiplyInTheCartThePdfAndTheXml)
{
    struct Case
    {
        const char *currency;
        const char *typed;
        qint64 quantity;
        const char *field; // the price field once the price is taken
        const char *unit; // money texts, en_GB
        const char *total;
        const char *xmlUnit;
        const char *xmlTotal;
    };
    // A typed price is rounded to the currency's minor unit when it is taken. "9.999" becomes
    // 10.00, and 3 × 10.00 = 30.00. The yen has no minor unit, so "100.5" becomes 101 and 2 × 101
    // = 202. The XML writes two decimals whatever the currency.
    const Case cases[] = {
        { "GBP", "9.999", 3, "10", "£10.00", "£30.00", "10.00", "30.00" },
        { "GBP", "0.125", 3, "0.13", "£0.13", "£0.39", "0.13", "0.39" },
        { "GBP", "10.005", 3, "10.01", "£10.01", "£30.03", "10.01", "30.03" },
        { "JPY", "100.5", 2, "101", "JP¥101", "JP¥202", "101.00", "202.00" },
        { "JPY", "33.4", 3, "33", "JP¥33", "JP¥99", "33.00", "99.00" },
    };
    const QRegularExpression xmlUnit(QStringLiteral("<Price>([^<]*)</Price>"));
    const QRegularExpression xmlTotal(QStringLiteral("<Extended_Price>([^<]*)</Extended_Price>"));
    const QString pdf = m_fixture.tmp.filePath(QStringLiteral("order.pdf"));
    const CartItem print = line(QStringLiteral("Print"), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + c.typed);
        AppSettings settings = m_store->settings();
        settings.currencyCode = QString::fromUtf8(c.currency);
        m_store->setSettings(settings);
        CartItem one = print;
        one.quantity = c.quantity;
        m_store->setCart({ one });
        // The adjustment is reset for each case, because the store carries it over from the case
        // before.
        m_store->setPriceAdjustment(0);

        QLineEdit *price = child<QLineEdit>(view().row(print.id), "priceField");
        price->setText(QString::fromUtf8(c.typed));
        emit price->editingFinished();
        EXPECT_EQ(price->text(), QString::fromUtf8(c.field));
        EXPECT_EQ(child<QLabel>(view().row(print.id), "totalLabel")->text(), QString::fromUtf8(c.total));
        QLineEdit *adjustment = child<QLineEdit>(&view(), "adjustmentField");
        // The same text typed with a minus into the adjustment rounds the same way, so the
        // adjustment ends equal to minus the stored price.
        adjustment->setText(QStringLiteral("-") + QString::fromUtf8(c.typed));
        emit adjustment->editingFinished();
        EXPECT_EQ(adjustment->text(), QStringLiteral("-") + QString::fromUtf8(c.field));
        EXPECT_EQ(m_store->priceAdjustment(), -m_store->cart()[0].price);

        const QString xml = orderxml::exportOrderXML(orderxml::orderXmlInput(*m_store, m_fixture.clock));
        EXPECT_EQ(xmlUnit.match(xml).captured(1), QString::fromUtf8(c.xmlUnit));
        EXPECT_EQ(xmlTotal.match(xml).captured(1), QString::fromUtf8(c.xmlTotal));

        if (!pdftools::available())
            continue;
        ASSERT_TRUE(orderpdf::writeOrderPDF(*m_store, pdf, m_fixture.clock));
        const QString text = pdftools::pageText(pdf, 1);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.unit))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.total))) << text.toStdString();
    }
}

// A change of the currency with lines in the cart: the fields, the line
// totals and the totals show prices that multiply in the new currency's
// minor unit, £10.50 × 3 becoming ¥11 × 3 = ¥33.
TEST_F(CartViewTest, ACurrencyChangeShowsPricesThatMultiplyInTheNewMinorUnit)
{
    // Worked: in pounds, 10.50 × 3 = 31.50. Switching to yen rounds the price to 11 and the
    // adjustment of -2.5 to -3. Items come to 33 and the total to 30, of which 30 / 1.2 = 25 is
    // before VAT and 5 is VAT.
    const CartItem print = line(QStringLiteral("Print"), 10.5, 3);
    m_store->setCart({ print });
    m_store->setPriceAdjustment(-2.5);
    showActive();
    ASSERT_EQ(child<QLabel>(view().row(print.id), "totalLabel")->text(), "£31.50");

    AppSettings settings = m_store->settings();
    settings.currencyCode = QStringLiteral("JPY");
    m_store->setSettings(settings);
    EXPECT_EQ(child<QLineEdit>(view().row(print.id), "priceField")->text(), "11");
    EXPECT_EQ(child<QLabel>(view().row(print.id), "totalLabel")->text(), "JP¥33");
    EXPECT_EQ(child<QLineEdit>(&view(), "adjustmentField")->text(), "-3");
    EXPECT_EQ(child<CartTotalsBlock>(&view(), "totalsBlock")->rowTexts(),
        (QStringList {
            "Items|JP¥33", "Adjustment|-JP¥3", "Subtotal (ex VAT)|JP¥25", "VAT @ 20%|JP¥5", "Total (incl VAT)|JP¥30" }));
}

namespace {

// Where the field's text starts and ends as last painted: the positions the
// first and the last pixel of its contents show.
std::pair<int, int> shownRange(QLineEdit *field)
{
    field->grab(); // lays the text out as a paint does
    const QRect contents = field->contentsRect();
    // Probes at the vertical middle, one pixel inside each side of the contents. A pair of 0 and
    // the text's length means the first and last characters are both in view.
    const int middle = contents.center().y();
    return { field->cursorPositionAt(QPoint(contents.left() + 1, middle)),
        field->cursorPositionAt(QPoint(contents.right() - 1, middle)) };
}

// The field's whole text is drawn inside it, and nothing of it is clipped.
void expectWholeText(QLineEdit *field)
{
    SCOPED_TRACE(field->objectName().toStdString() + " " + field->text().toStdString());
    EXPECT_EQ(shownRange(field), std::make_pair(0, int(field->text().size())));
    // As the line edit lays out its text: inside its contents less the text
    // margins, 2 pixels on each side, and the cursor's pixel after it.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->contentsRect();
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    option.features = QStyleOptionFrame::None;
    const QRect textRect
        = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).marginsRemoved(field->textMargins());
    EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()) + 2 * 2 + 1, textRect.width());
    // The field's visible region must be its whole rectangle, so no parent or scroll area clips
    // it.
    EXPECT_EQ(field->visibleRegion().boundingRect(), field->rect());
}

} // namespace

// The largest amount the store keeps shows whole in the price and adjustment
// fields and in the totals, with the sheet at its smallest, in every width of
// currency text.
TEST_F(CartViewTest, TheLargestAmountShowsWholeAtTheSmallestSheet)
{
    struct Case
    {
        QLocale locale;
        const char *currency;
        const char *price;
        const char *adjustment;
    };
    // One case for each width of currency text: the German locale swaps the grouping and decimal
    // marks, the yen has no decimals and the dinar has three. Each price text is parsed to get its
    // amount, so it is written in its case's locale.
    const Case cases[] = {
        { QLocale(QLocale::English, QLocale::UnitedStates), "USD", "999,999,999.99", "-999,999,999.99" },
        { QLocale(QLocale::English, QLocale::UnitedKingdom), "CAD", "999,999,999.99", "-999,999,999.99" },
        { QLocale(QLocale::English, QLocale::UnitedKingdom), "JPY", "999,999,999", "-999,999,999" },
        { QLocale(QLocale::English, QLocale::UnitedKingdom), "KWD", "999,999,998.999", "-999,999,998.999" },
        { QLocale(QLocale::German, QLocale::Germany), "EUR", "999.999.999,99", "-999.999.999,99" },
    };
    const CartItem print = line(QStringLiteral("Print"), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + c.locale.name().toStdString());
        // The locale is set first because the case's price text is written in it and is parsed
        // next.
        QLocale::setDefault(c.locale);
        AppSettings settings = m_store->settings();
        settings.currencyCode = QString::fromUtf8(c.currency);
        m_store->setSettings(settings);
        const double largest = *localenumber::parseLocaleNumber(QString::fromUtf8(c.price));
        CartItem one = print;
        one.price = largest;
        m_store->setCart({ one });
        m_store->setPriceAdjustment(-largest);
        // The sheet is rebuilt at its minimum size, so the layout checked is the smallest one and
        // not one shrunk from 720 × 720.
        m_view.reset();
        view().resize(CartView::minimumWidth, CartView::minimumHeight);
        showActive();
        ASSERT_EQ(view().size(), QSize(CartView::minimumWidth, CartView::minimumHeight));
        keepGrab(view().grab(), QStringLiteral("cart-largest-") + QString::fromUtf8(c.currency));

        auto *price = child<QLineEdit>(view().row(print.id), "priceField");
        auto *adjustment = child<QLineEdit>(&view(), "adjustmentField");
        EXPECT_EQ(price->text(), QString::fromUtf8(c.price));
        EXPECT_EQ(adjustment->text(), QString::fromUtf8(c.adjustment));
        expectWholeText(price);
        expectWholeText(adjustment);

        // The totals, the adjustment's row and then the total's (a larger font).
        auto *totals = child<CartTotalsBlock>(&view(), "totalsBlock");
        // The amounts are checked with the largest discount, and then with none, when the total
        // row shows the full amount in its larger font. Only labels that show a 9 are measured,
        // which skips the row titles and the zero amounts.
        for (const double adjusted : { -largest, 0.0 }) {
            m_store->setPriceAdjustment(adjusted);
            // Lets the layout pass resize the labels before they are measured.
            QCoreApplication::processEvents(); // the layout's pass
            for (QLabel *amount : totals->findChildren<QLabel *>()) {
                if (amount->isHidden() || !amount->text().contains(QLatin1Char('9')))
                    continue;
                SCOPED_TRACE(amount->text().toStdString());
                // Measured in a 2000-pixel square, so the text's natural width is taken without
                // wrapping.
                const QRect needed = amount->fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignRight, amount->text());
                EXPECT_LE(needed.width(), amount->contentsRect().width());
            }
        }
    }
}

// Typed in a row, "123456.78" shows whole once the price is taken; and where
// a field cannot be given the room, one not being edited shows the amount's
// leading digits.
TEST_F(CartViewTest, APriceNotBeingEditedShowsItsLeadingDigits)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppSettings settings = m_store->settings();
    settings.currencyCode = QStringLiteral("USD");
    m_store->setSettings(settings);
    const CartItem print = line(QStringLiteral("Print"), 1);
    m_store->setCart({ print });
    view().resize(CartView::minimumWidth, CartView::minimumHeight);
    showActive();
    auto *price = child<QLineEdit>(view().row(print.id), "priceField");
    auto *adjustment = child<QLineEdit>(&view(), "adjustmentField");
    // Each field is clicked, its text replaced with "123456.78", and left with Tab, which commits
    // it; the grouped result must show whole.
    for (QLineEdit *field : { price, adjustment }) {
        SCOPED_TRACE(field->objectName().toStdString());
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus());
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("123456.78"));
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_FALSE(field->hasFocus());
        EXPECT_EQ(field->text(), "123,456.78");
        expectWholeText(field);

        // The field is then narrowed to the width of "6.78" alone. With the cursor at 0 the start
        // stays in view, so the leading digits show and the tail is clipped.
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("6.78")));
        EXPECT_EQ(field->cursorPosition(), 0);
        EXPECT_EQ(shownRange(field).first, 0);
        EXPECT_LT(shownRange(field).second, field->text().size());
    }
    // Both fields took the typed value; the adjustment here is positive.
    EXPECT_EQ(m_store->cart()[0].price, 123456.78);
    EXPECT_EQ(m_store->priceAdjustment(), 123456.78);
    // A price of six figures is written out, never in the exponent form.
    m_store->setCartPrice(print.id, 100000);
    EXPECT_EQ(price->text(), "100,000");
}

TEST_F(CartViewTest, TabAfterAPriceScrollsOnlyToAFieldThatWouldBeHidden)
{
    std::vector<CartItem> lines;
    for (int i = 0; i < 10; ++i)
        lines.push_back(line(QStringLiteral("Print %1").arg(i + 1), 10 + i));
    m_store->setCart(lines);
    showActive();
    QScrollArea *list = child<QScrollArea>(&view(), "lineList");
    QScrollBar *bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the list must scroll for this test";
    QWidget *viewport = list->viewport();
    // True only when the field's whole rectangle lies inside the viewport.
    const auto shown
        = [&](QWidget *field) { return viewport->rect().contains(QRect(field->mapTo(viewport, QPoint(0, 0)), field->size())); };

    // The fourth line sits just above the list's lower edge; a price typed
    // and Tab: the focus moves on within view, the list stays.
    CartLineRow *row = view().row(lines[3].id);
    QLineEdit *price = child<QLineEdit>(row, "priceField");
    const int rowBottom = row->mapTo(list->widget(), QPoint(0, row->height())).y();
    // This offset puts the fourth row's bottom 10 pixels above the viewport's lower edge: the
    // viewport then spans from rowBottom − height + 10 to rowBottom + 10.
    bar->setValue(rowBottom - viewport->height() + 10);
    ASSERT_TRUE(shown(row));
    // After Tab, the price must be stored, the focus must have moved to a field already in view,
    // and the offset must be unchanged.
    const int before = bar->value();
    price->setFocus(Qt::MouseFocusReason);
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("99"));
    QTest::keyClick(price, Qt::Key_Tab);
    EXPECT_EQ(m_store->cart()[3].price, 99);
    QWidget *next = QApplication::focusWidget();
    ASSERT_TRUE(next);
    EXPECT_NE(next, price);
    EXPECT_TRUE(shown(next));
    EXPECT_EQ(bar->value(), before);

    // A field out of view is scrolled to.
    QLineEdit *last = child<QLineEdit>(view().row(lines.back().id), "priceField");
    bar->setValue(0);
    ASSERT_FALSE(shown(last));
    child<QLineEdit>(view().row(lines[lines.size() - 2].id), "priceField")->setFocus(Qt::MouseFocusReason);
    // Focus starts at the second-to-last price and is tabbed on, at most 8 times, until the last
    // line's price has it; reaching it must scroll the list down.
    for (int i = 0; i < 8 && QApplication::focusWidget() != last; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), last);
    EXPECT_TRUE(shown(last));
    EXPECT_GT(bar->value(), 0);
}

TEST_F(CartViewTest, CommittingAPriceMovesNoRowWhereverTheListIsScrolled)
{
    // A sale as Buy adds it, every price still 0.
    const auto sold = [this](const QString &title, const QString &subtitle, const QString &detail, CartLineKind kind,
                          const QString &picture) {
        CartItem item = line(title, 0, 1, kind);
        item.subtitle = subtitle;
        item.detail = detail;
        if (!picture.isEmpty())
            item.thumbnailPath = thumbnailFile(picture);
        return item;
    };
    // Six lines at price 0, one of them digital with no picture, are enough for the list to
    // scroll.
    const std::vector<CartItem> sale {
        sold(QStringLiteral("Print \u00b7 10\u00d78\""), QStringLiteral("Borderless"), QStringLiteral("Image: IMG_0412.jpg"),
            CartLineKind::product, QStringLiteral("print.png")),
        sold(QStringLiteral("Canvas / block \u00b7 30 \u00d7 20 in"), QStringLiteral("Borderless"),
            QStringLiteral("Image: IMG_0398.jpg"), CartLineKind::product, QStringLiteral("canvas.png")),
        sold(QStringLiteral("Wall art \u00b7 Triptych \u00b7 60 \u00d7 20 in"),
            QStringLiteral("3 images \u00b7 no frame or mount"), QStringLiteral("IMG_0398.jpg, IMG_0412.jpg, IMG_0420.jpg"),
            CartLineKind::product, QStringLiteral("wall.png")),
        sold(QStringLiteral("Album \u00b7 10 \u00d7 10 in \u00b7 20 spreads"), QStringLiteral("Black linen cover"),
            QStringLiteral("Cover: IMG_0420.jpg"), CartLineKind::product, QStringLiteral("album.png")),
        sold(QStringLiteral("Slideshow"), QStringLiteral("Digital"), QString(), CartLineKind::digital, QString()),
        sold(QStringLiteral("Black frame \u00b7 16.4 \u00d7 20.4 in overall"),
            QStringLiteral("4:5 image 16\" \u00b7 White mount 2\""), QStringLiteral("Image: IMG_0431.jpg"), CartLineKind::product,
            QStringLiteral("framed.png")),
    };
    m_store->setCart(sale);
    showActive();
    QScrollArea *list = child<QScrollArea>(&view(), "lineList");
    QScrollBar *bar = list->verticalScrollBar();
    QWidget *viewport = list->viewport();
    QWindow *window = view().windowHandle();
    // Delivers posted events and deferred deletions, so any row replaced through deleteLater is
    // gone before the places are measured.
    const auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto priceField = [this](const CartItem &item) { return child<QLineEdit>(view().row(item.id), "priceField"); };
    // Where each row and its texts are in the window, and the middle of each
    // price field.
    const auto rowPlaces = [&] {
        QList<QRect> places;
        for (const CartItem &item : sale) {
            CartLineRow *row = view().row(item.id);
            // Takes the rectangles of the row, its title and its detail in sheet coordinates; two
            // equal lists mean that no row moved or changed size.
            for (QWidget *part : { static_cast<QWidget *>(row), static_cast<QWidget *>(child<QLabel>(row, "titleLabel")),
                     static_cast<QWidget *>(child<QLabel>(row, "detailLabel")) })
                places << QRect(part->mapTo(&view(), QPoint(0, 0)), part->size());
        }
        return places;
    };
    const auto priceSpot = [&](const CartItem &item) {
        QLineEdit *field = priceField(item);
        return field->mapTo(&view(), field->rect().center());
    };
    // A click where the pointer is, then a new number typed over the old and
    // Tab, all through the window as a person's hand gives them.
    const auto enter = [&](const QPoint &spot, const QString &number) {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, spot);
        // Ctrl+A selects the field's text so the typed digits replace it. The keys go to the
        // window, so they reach whatever has focus, as a person's would.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const QChar key : number)
            QTest::keyClick(window, key.toLatin1());
        QTest::keyClick(window, Qt::Key_Tab);
        settle();
    };

    // Scrolled fully down, so the price fields of the last two lines, indexes 4 and 5, are in
    // view; the spots are taken once, before any edit.
    bar->setValue(bar->maximum());
    settle();
    ASSERT_GT(bar->value(), 0) << "the list must scroll for this test";
    const int offset = bar->value();
    const QList<QRect> places = rowPlaces();
    QList<QPoint> spots;
    for (const CartItem &item : sale)
        spots << priceSpot(item);
    for (const size_t shown : { 4, 5 })
        ASSERT_TRUE(viewport->rect().contains(viewport->mapFrom(&view(), spots[int(shown)])));
    keepGrab(view().grab(), QStringLiteral("cart-scrolled-before"));

    // Each committed price leaves every row and the offset where they were,
    // so a click where the next line's price field was lands in it.
    const std::vector<std::pair<size_t, QString>> entries { { 4, QStringLiteral("150") }, { 5, QStringLiteral("250") },
        { 5, QStringLiteral("1250") }, { 4, QStringLiteral("123456") } };
    // Each entry clicks a spot recorded before the edits began; if a commit had moved a row, the
    // click would miss its field and the stored price would be wrong.
    for (const auto &[index, price] : entries) {
        SCOPED_TRACE(sale[index].title.toStdString() + " " + price.toStdString());
        enter(spots[int(index)], price);
        EXPECT_EQ(m_store->cart()[index].price, price.toDouble());
        EXPECT_EQ(bar->value(), offset);
        EXPECT_EQ(rowPlaces(), places);
    }
    keepGrab(view().grab(), QStringLiteral("cart-scrolled-after"));

    // An adjustment that comes and goes leaves the list as it is.
    QLineEdit *adjustment = child<QLineEdit>(&view(), "adjustmentField");
    // Setting and then clearing the adjustment adds and removes the totals' Adjustment row, which
    // must not move the list.
    for (const QString &amount : { QStringLiteral("-10"), QStringLiteral("0") }) {
        SCOPED_TRACE(amount.toStdString());
        enter(adjustment->mapTo(&view(), adjustment->rect().center()), amount);
        EXPECT_EQ(m_store->priceAdjustment(), amount.toDouble());
        EXPECT_EQ(bar->value(), offset);
        EXPECT_EQ(rowPlaces(), places);
    }

    // A note typed at the bottom outlives the next committed price.
    QPlainTextEdit *notes = child<QPlainTextEdit>(&view(), "notesField");
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, notes->mapTo(&view(), notes->rect().center()));
    ASSERT_EQ(QApplication::focusWidget(), notes);
    // The note is typed but not committed. Clicking the next price field takes the focus away, and
    // the note must keep its text and reach the store.
    for (const QChar key : QStringLiteral("oak frame"))
        QTest::keyClick(window, key.toLatin1());
    enter(spots[5], QStringLiteral("300"));
    EXPECT_EQ(m_store->cart()[5].price, 300);
    EXPECT_EQ(notes->toPlainText(), "oak frame");
    EXPECT_EQ(m_store->orderNotes(), "oak frame");
    EXPECT_EQ(bar->value(), offset);
    EXPECT_EQ(rowPlaces(), places);
}

// The walk of a hand on the keyboard: a price typed, Tab to the line's "−",
// Space asks to remove the line at quantity 1, and Return or Escape on the
// question, as the program's own alert takes them, keeps the line.
TEST_F(CartViewTest, ReturnOrEscapeOnTheRemovalQuestionKeepsTheLine)
{
    // Uses the real QtDialogs and a sheet of its own with no close callback, so the question is a
    // real QMessageBox with its own keyboard handling.
    m_store->setCart({ line(QStringLiteral("Print"), 0) });
    const QUuid id = m_store->cart().front().id;
    QtDialogs dialogs;
    CartView cart(*m_store, dialogs, {});
    cart.resize(720, 720);
    cart.show();
    cart.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cart));
    // Typing 45 and pressing Tab commits the price and moves the focus to the minus, the next
    // field in tab order.
    QLineEdit *price = child<QLineEdit>(cart.row(id), "priceField");
    QTest::mouseClick(price, Qt::LeftButton);
    QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(price, QStringLiteral("45"));
    QTest::keyClick(price, Qt::Key_Tab);
    QToolButton *decrement = child<QToolButton>(cart.row(id), "decrementButton");
    ASSERT_EQ(QApplication::focusWidget(), decrement);
    ASSERT_EQ(m_store->cart().front().price, 45);

    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape }) {
        SCOPED_TRACE(int(key));
        // asked records that the queued check found the alert. The check is queued with a zero
        // timer before Space, so it runs inside the alert's modal loop once the box is up, and
        // fails at once if no box is there.
        bool asked = false;
        // The key goes where a person's goes: to the alert's focused button.
        QTimer::singleShot(0, qApp, [&asked, key] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no question shown";
                return;
            }
            asked = true;
            // The alert takes the keyboard from the sheet, as a window
            // manager gives it to a new modal window.
            box->activateWindow();
            // qWaitFor keeps the event loop running until the box is active and holds the focus;
            // if that never happens, the box is rejected so its modal loop ends and the test goes
            // on.
            const bool keyboard
                = QTest::qWaitFor([box] { return box->isActiveWindow() && box->isAncestorOf(QApplication::focusWidget()); });
            if (!keyboard) {
                ADD_FAILURE() << "the question has no keyboard";
                box->reject();
                return;
            }
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused, key);
        });
        // Space on the focused minus at quantity 1 opens the question. asked is checked right
        // after, so the question must have been shown and answered within this key press.
        QTest::keyClick(decrement, Qt::Key_Space);
        EXPECT_TRUE(asked);
        ASSERT_EQ(m_store->cart().size(), 1u);
        EXPECT_EQ(m_store->cart().front().id, id);
    }
}

TEST_F(CartViewTest, RowsShowOutsideTextPlainAndKindSymbols)
{
    // The title carries markup and an ampersand, which the label must show literally, as plain
    // text.
    CartItem bold = line(QStringLiteral("<b>Bold</b> & co"), 10);
    bold.thumbnailPath = thumbnailFile(QStringLiteral("bold.png"));
    CartItem gone = line(QStringLiteral("Gone"), 10);
    gone.thumbnailPath = m_fixture.paths.cartFolder() + QStringLiteral("/deleted.png");
    const CartItem collection = line(QStringLiteral("Set"), 10, 1, CartLineKind::collection);
    const CartItem digital = line(QStringLiteral("File"), 10, 1, CartLineKind::digital);
    m_store->setCart({ bold, gone, collection, digital });

    CartLineRow *boldRow = view().row(bold.id);
    EXPECT_EQ(child<QLabel>(boldRow, "titleLabel")->textFormat(), Qt::PlainText);
    EXPECT_EQ(child<QLabel>(boldRow, "titleLabel")->text(), "<b>Bold</b> & co");
    EXPECT_EQ(boldRow->findChild<QLineEdit *>("titleField"), nullptr);
    // A product line with a picture shows no symbol, both while the picture loads and after it is
    // shown.
    EXPECT_EQ(boldRow->shownSymbol(), "");
    // The pictures are read in the background.
    QTRY_VERIFY(boldRow->showsPicture());
    EXPECT_EQ(boldRow->shownSymbol(), "");
    // A missing picture file falls back to the "tag" symbol once its read fails; QTRY_COMPARE
    // waits because the read runs in the background.
    QTRY_COMPARE(view().row(gone.id)->shownSymbol(), QStringLiteral("tag"));
    EXPECT_FALSE(view().row(gone.id)->showsPicture());
    // Collection and digital lines show the symbol of their kind.
    EXPECT_EQ(view().row(collection.id)->shownSymbol(), "shippingbox");
    EXPECT_EQ(view().row(digital.id)->shownSymbol(), "arrow.down.doc");
    EXPECT_EQ(child<QLabel>(&view(), "countLabel")->text(), "4 items");
    // A single line reads "1 item".
    m_store->setCart({ digital });
    EXPECT_EQ(child<QLabel>(&view(), "countLabel")->text(), "1 item");
}

TEST_F(CartViewTest, OrderPDFSavesAndOpensTheFile)
{
    // Both exports stay disabled while the cart is empty.
    EXPECT_FALSE(child<QPushButton>(&view(), "orderPDF")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(&view(), "exportButton")->isEnabled());
    m_store->setCart({ line(QStringLiteral("Print"), 45) });
    // The spaces around the name are dropped in the proposed file name.
    m_store->setCustomerName(QStringLiteral("  Anna Smith "));
    EXPECT_TRUE(child<QPushButton>(&view(), "orderPDF")->isEnabled());
    EXPECT_TRUE(child<QToolButton>(&view(), "exportButton")->isEnabled());
    EXPECT_EQ(child<QToolButton>(&view(), "exportButton")->menu()->actions(),
        (QList<QAction *> { child<QAction>(&view(), "lightBlueAction"), child<QAction>(&view(), "sendToCRMAction") }));
    EXPECT_TRUE(child<QAction>(&view(), "lightBlueAction")->isEnabled());
    // Without the program's hand-off there is nothing to send with.
    EXPECT_FALSE(child<QAction>(&view(), "sendToCRMAction")->isEnabled());
    // While a CRM send is under way, the export menu button is disabled but the PDF button is not.
    view().setSendingToCRM(true);
    EXPECT_FALSE(child<QToolButton>(&view(), "exportButton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&view(), "orderPDF")->isEnabled());
    view().setSendingToCRM(false);

    // Cancelled: nothing written, nothing said.
    QTest::mouseClick(child<QPushButton>(&view(), "orderPDF"), Qt::LeftButton);
    ASSERT_EQ(m_dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(m_dialogs.saveRequests[0].proposedName, "Order - Anna Smith 2026-01-02.pdf");
    EXPECT_EQ(m_dialogs.saveRequests[0].message, "Save the order PDF");
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_TRUE(m_dialogs.alerts.empty());

    const QString path = m_fixture.tmp.filePath(QStringLiteral("Anna.pdf"));
    m_dialogs.saveAnswers = { path };
    QTest::mouseClick(child<QPushButton>(&view(), "orderPDF"), Qt::LeftButton);
    QTRY_VERIFY(!view().writingPDF());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(m_opened, QList<QUrl> { QUrl::fromLocalFile(path) });
    EXPECT_TRUE(m_dialogs.alerts.empty());

    // A path in a folder that does not exist makes the write fail. The "Order" alert is raised, no
    // export message stays on the sheet, and nothing new is opened.
    m_dialogs.saveAnswers = { m_fixture.tmp.filePath(QStringLiteral("missing/folder/order.pdf")) };
    QTest::mouseClick(child<QPushButton>(&view(), "orderPDF"), Qt::LeftButton);
    QTRY_VERIFY(!view().writingPDF());
    ASSERT_EQ(m_dialogs.alerts.size(), 1u);
    EXPECT_EQ(m_dialogs.alerts[0].title, "Order");
    EXPECT_EQ(m_dialogs.alerts[0].informativeText, "Sorry \u2014 the PDF could not be created.");
    EXPECT_FALSE(view().exportMessage());
    EXPECT_EQ(m_opened.size(), 1);

    // Nothing on this desktop opens PDFs: the sheet says where the file is.
    m_openFails = true;
    m_dialogs.saveAnswers = { path };
    QTest::mouseClick(child<QPushButton>(&view(), "orderPDF"), Qt::LeftButton);
    QTRY_VERIFY(!view().writingPDF());
    EXPECT_EQ(m_opened.size(), 2);
    ASSERT_EQ(m_dialogs.alerts.size(), 2u);
    // The alert names the file and the folder it was written to.
    EXPECT_EQ(m_dialogs.alerts[1].informativeText,
        QStringLiteral("No application could open \u201CAnna.pdf\u201D. It is in ") + m_fixture.tmp.path() + ".");
}

TEST_F(CartViewTest, LightBlueExportAsksForThePathAndWritesThere)
{
    ImageItem photo = m_fixture.makeImage(QStringLiteral("IMG_0001.jpg"));
    m_store->setItems({ photo });
    CartItem print = line(QStringLiteral("Print 8 x 10"), 25.5);
    // The line refers to a real image item through imageIDs, as an export would see it.
    print.imageIDs = { photo.id };
    m_store->setCart({ print });
    // In the proposed file name, the slash in the name becomes a space and the outer spaces are
    // dropped.
    m_store->setCustomerName(QStringLiteral(" Anna/Smith "));
    // Builds the sheet so its action exists before it is checked.
    view();
    ASSERT_TRUE(child<QAction>(&view(), "lightBlueAction")->isEnabled());

    // Cancelled: nothing written, nothing said.
    child<QAction>(&view(), "lightBlueAction")->trigger();
    ASSERT_EQ(m_dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(m_dialogs.saveRequests[0].proposedName, "Order - Anna Smith 2026-01-02.xml");
    EXPECT_EQ(m_dialogs.saveRequests[0].message, "Export the order as a Light Blue / ProSelect XML");
    EXPECT_EQ(m_dialogs.saveRequests[0].defaultSuffix, "xml");
    EXPECT_TRUE(m_dialogs.alerts.empty());

    const QString path = m_fixture.tmp.filePath(QStringLiteral("order.xml"));
    m_dialogs.saveAnswers = { path };
    child<QAction>(&view(), "lightBlueAction")->trigger();
    QTRY_VERIFY(!view().writingLightBlue());
    // What the file holds is OrderExportController's (its own test reads it back).
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(m_dialogs.alerts.empty());
    // Unlike the PDF, the XML is not opened after it is written.
    EXPECT_TRUE(m_opened.isEmpty());

    m_dialogs.saveAnswers = { m_fixture.tmp.filePath(QStringLiteral("missing/folder/order.xml")) };
    child<QAction>(&view(), "lightBlueAction")->trigger();
    QTRY_VERIFY(!view().writingLightBlue());
    ASSERT_EQ(m_dialogs.alerts.size(), 1u);
    EXPECT_EQ(m_dialogs.alerts[0].title, "Order");
    EXPECT_EQ(m_dialogs.alerts[0].informativeText, "Sorry \u2014 the Light Blue export could not be created.");
    EXPECT_FALSE(view().exportMessage());
}

// The exports' files are written in the background: a write that does not
// end (held here) leaves the sheet answering, showing nothing yet and closed
// to the same export, until it lands; then the PDF opens, and a failure is
// told as ever.
TEST_F(CartViewTest, AnExportBeingWrittenLeavesTheSheetFreeAndCannotStartAgain)
{
    m_store->setCart({ line(QStringLiteral("Print"), 45) });
    TestGate gate;
    // Each writer waits at the gate and then calls the standard writer, so the test decides when a
    // write ends; the standard writers are captured by value in the lambdas.
    const OrderExportController::Writers standard = OrderExportController::Writers::standard();
    view().setOrderWriters({ [standard, wait = gate.waiter()](const std::vector<InvoicePage> &pages, const QString &path) {
                                wait();
                                return standard.pdf(pages, path);
                            },
        [standard, wait = gate.waiter()](const OrderXmlInput &input, const QString &path) {
            wait();
            return standard.lightBlue(input, path);
        } });
    showActive();
    QPushButton *orderPDF = child<QPushButton>(&view(), "orderPDF");
    QAction *lightBlue = child<QAction>(&view(), "lightBlueAction");
    const QString pdf = m_fixture.tmp.filePath(QStringLiteral("order.pdf"));
    const QString xml = m_fixture.tmp.filePath(QStringLiteral("missing/order.xml"));
    m_dialogs.saveAnswers = { pdf, xml };

    // The PDF is started by a real click and the Light Blue export by its action, and they take
    // the two queued paths in order. The XML path's folder does not exist, so that write will
    // fail.
    ASSERT_TRUE(realClick(orderPDF));
    lightBlue->trigger();
    // Both calls came back to the event loop with the PDF's write held.
    ASSERT_TRUE(gate.reached(1));
    EXPECT_TRUE(view().writingPDF());
    EXPECT_TRUE(view().writingLightBlue());
    EXPECT_FALSE(orderPDF->isEnabled());
    EXPECT_FALSE(lightBlue->isEnabled());
    EXPECT_TRUE(child<QToolButton>(&view(), "exportButton")->isEnabled());
    // While both are writing, a click and direct calls of saveOrderPDF and exportLightBlue start
    // nothing: there are still two save requests, no file, nothing opened and no alert.
    QTest::mouseClick(orderPDF, Qt::LeftButton);
    view().saveOrderPDF();
    view().exportLightBlue();
    EXPECT_EQ(m_dialogs.saveRequests.size(), 2u);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_TRUE(m_dialogs.alerts.empty());

    // Once the gate opens, both writes finish. The PDF exists and is opened, the XML's failure
    // raises one alert, and both exports are enabled again.
    gate.open();
    QTRY_VERIFY(!view().writingPDF() && !view().writingLightBlue());
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(m_opened, QList<QUrl> { QUrl::fromLocalFile(pdf) });
    ASSERT_EQ(m_dialogs.alerts.size(), 1u);
    EXPECT_EQ(m_dialogs.alerts[0].informativeText, "Sorry \u2014 the Light Blue export could not be created.");
    EXPECT_TRUE(orderPDF->isEnabled());
    EXPECT_TRUE(lightBlue->isEnabled());
}

// Closing as Done does keeps the price being typed: the field hands it over
// before onClose, whatever the close then does with the window.
TEST_F(CartViewTest, ClosingAsDoneKeepsThePriceBeingTyped)
{
    m_store->setCart({ line(QStringLiteral("Print"), 0) });
    const QUuid id = m_store->cart().front().id;
    showActive();
    QLineEdit *price = child<QLineEdit>(view().row(id), "priceField");
    QTest::mouseClick(price, Qt::LeftButton);
    QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(price, QStringLiteral("45"));
    // The typed 45 has not been committed yet, so the store still holds 0.
    ASSERT_EQ(m_store->cart().front().price, 0);

    // closeAsDone commits the price before it calls onClose; the store holds 45 and the close is
    // counted once.
    view().closeAsDone();
    EXPECT_EQ(m_store->cart().front().price, 45);
    EXPECT_EQ(m_closes, 1);
}

TEST_F(CartViewTest, EscapeAndReturnClose)
{
    m_store->setCart({ line(QStringLiteral("Print"), 45) });
    m_fixture.settle(*m_store);
    showActive();
    child<LabeledTextField>(&view(), "customerNameField")->field()->setFocus();
    // Return in a text field does not close, Return with Done focused does, and Escape closes from
    // a field; none of this writes a save.
    QTest::keyClick(&view(), Qt::Key_Return);
    EXPECT_EQ(m_closes, 0);
    child<QPushButton>(&view(), "doneButton")->setFocus();
    QTest::keyClick(&view(), Qt::Key_Return);
    EXPECT_EQ(m_closes, 1);
    child<LabeledTextField>(&view(), "customerNameField")->field()->setFocus();
    QTest::keyClick(&view(), Qt::Key_Escape);
    EXPECT_EQ(m_closes, 2);
    m_store->flushPendingSave();
    EXPECT_EQ(saves(), 0);
}

// Opening the cart over lines with pictures of the size the program writes:
// the sheet shows at once with empty tiles and reads no picture on the main
// thread; each picture is read once, in the background and fitted to its
// small copy, and neither a price typed nor opening the sheet again reads one.
TEST_F(CartViewTest, OpeningTheCartReadsNoLinePictureOnTheMainThread)
{
    // Reads are recorded from the threads that make them, so the record sits behind a mutex and is
    // shared by pointer with the reader the store keeps.
    struct Reads
    {
        std::mutex mutex;
        std::vector<std::pair<QThread *, QSize>> asked; // the thread and the size asked for
        std::vector<QSize> decoded;
    };
    const auto reads = std::make_shared<Reads>();
    TestGate gate;
    StoreEnvironment environment = m_fixture.environment();
    // The store's picture reader is replaced with one that waits at the gate, reads the file
    // fitted within the size asked for, and records the thread, the size asked for and the size
    // decoded.
    environment.readCartPicture = [wait = gate.waiter(), reads](const QString &path, QSize most) {
        wait();
        const QImage image = outsidepicture::readOutsidePictureWithin(path, most).valueOr(QImage());
        const std::lock_guard lock(reads->mutex);
        reads->asked.emplace_back(QThread::currentThread(), most);
        reads->decoded.push_back(image.size());
        return image;
    };
    // A new store is built from the changed environment in place of the fixture's; setCart comes
    // after, so this reader serves every read.
    m_store = std::make_unique<ContentStore>(environment);
    ReadsLeftBehind leftBehind(gate);
    const auto readCount = [&] {
        const std::lock_guard lock(reads->mutex);
        return reads->asked.size();
    };

    std::vector<CartItem> lines;
    for (int i = 0; i < 3; ++i) {
        CartItem print = line(QStringLiteral("Print %1").arg(i), 40);
        // Each picture is written as a PNG under the cart folder, with its own fill so that the
        // three files differ.
        QImage picture(1576, 1272, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 90, 160, 200));
        print.thumbnailPath = m_fixture.paths.cartFolder() + QStringLiteral("/print-%1.png").arg(i);
        ASSERT_TRUE(QDir().mkpath(m_fixture.paths.cartFolder()));
        ASSERT_TRUE(picture.save(print.thumbnailPath, "PNG"));
        lines.push_back(print);
    }
    m_store->setCart(lines);

    // Shown before any read can end, each row shows neither a picture nor a symbol: an empty tile.
    view().show();
    for (const CartItem &l : lines) {
        CartLineRow *row = view().row(l.id);
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->showsPicture());
        EXPECT_EQ(row->shownSymbol(), "") << "an empty tile while the picture is read";
    }
    // Two reads under way at once, neither on this thread, which goes on.
    EXPECT_TRUE(gate.reached(2));
    gate.open();
    // Once the gate is open, each row shows its picture. Each read must have run off the main
    // thread, asked for a smallSide square and decoded no side larger than that.
    for (const CartItem &l : lines)
        QTRY_VERIFY(view().row(l.id)->showsPicture());
    {
        const std::lock_guard lock(reads->mutex);
        ASSERT_EQ(reads->asked.size(), lines.size());
        for (size_t i = 0; i < reads->asked.size(); ++i) {
            EXPECT_NE(reads->asked[i].first, QThread::currentThread());
            EXPECT_EQ(reads->asked[i].second, QSize(CartPictureLoader::smallSide, CartPictureLoader::smallSide));
            EXPECT_LE(std::max(reads->decoded[i].width(), reads->decoded[i].height()), CartPictureLoader::smallSide);
        }
    }

    // A price change and a quantity change keep the picture shown. A rebuilt sheet shows every
    // picture at once, and the read count stays at one per line.
    m_store->setCartPrice(lines[0].id, 55);
    m_store->setCartQuantity(lines[1].id, 3);
    EXPECT_TRUE(view().row(lines[0].id)->showsPicture());
    m_view.reset();
    view().show();
    for (const CartItem &l : lines)
        EXPECT_TRUE(view().row(l.id)->showsPicture()) << "shown at once from the small copy";
    EXPECT_EQ(readCount(), lines.size());
}

// A sheet built ahead, hidden, builds a few rows at each pass of the event
// loop, so that no pass holds the window for long, and ends with every row in
// the lines' order; one about to open builds the rest at once.
TEST_F(CartViewTest, AHiddenSheetBuildsItsRowsInStepsAndAllBeforeItOpens)
{
    std::vector<CartItem> lines;
    for (int i = 0; i < 7; ++i)
        lines.push_back(line(QStringLiteral("Print %1").arg(i), 10 + i));
    m_store->setCart(lines);
    const auto built = [&](const CartView &sheet) {
        return std::count_if(lines.begin(), lines.end(), [&](const CartItem &l) { return sheet.row(l.id) != nullptr; });
    };

    // A sheet built in steps makes rowsPerStep rows in its constructor, and each pass of
    // processEvents may add at most that many more. The loop stops after 50 passes, so a sheet
    // that never finishes fails instead of hanging.
    CartView stepped(*m_store, m_dialogs, {}, nullptr, CartView::RowBuilding::inSteps);
    EXPECT_EQ(built(stepped), CartView::rowsPerStep);
    for (int pass = 0; pass < 50 && built(stepped) < qsizetype(lines.size()); ++pass) {
        const auto before = built(stepped);
        QCoreApplication::processEvents();
        EXPECT_LE(built(stepped) - before, CartView::rowsPerStep) << "pass " << pass;
    }
    ASSERT_EQ(built(stepped), qsizetype(lines.size()));
    // Shown tall enough for all seven rows. QTRY_VERIFY waits until the layout has placed the last
    // row; each row must then lie wholly below the one before, in the lines' order.
    stepped.resize(720, 1400);
    stepped.show();
    QTRY_VERIFY(stepped.row(lines.back().id)->geometry().top() > 0);
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_LT(stepped.row(lines[i - 1].id)->geometry().bottom(), stepped.row(lines[i].id)->geometry().top())
            << "row " << i << " in its line's place";

    // prepareToOpen builds every remaining row at once.
    CartView opened(*m_store, m_dialogs, {}, nullptr, CartView::RowBuilding::inSteps);
    ASSERT_LT(built(opened), qsizetype(lines.size()));
    opened.prepareToOpen();
    EXPECT_EQ(built(opened), qsizetype(lines.size()));
}
