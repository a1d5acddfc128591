/*
 * Drives the settings pane's Pricing, Collections and Order PDF sections through the fixture's
 * store and fake dialogs, then checks what the store holds and what the pane shows after each
 * widget action. Widgets are found by object name or by their exact visible text, and are driven
 * by real clicks, typed keys or commit. Store changes made with edit check that the pane follows
 * the store back. Logo tests write image and PDF files into the temporary folder and queue them as
 * answers to the fake open panel; pictures are drawn later, so those checks wait with QTRY.
 */
#include "SettingsFixture.h"

#include "app/GrabSupport.h"
#include "settings/NumberField.h"
#include "settings/PricingSections.h"
#include "settings/RowList.h"
#include "settings/SettingsEdits.h"
#include "support/Child.h"
#include "support/PictureBomb.h"
#include "support/RealClick.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using SettingsPricingTest = SettingsFixture;

// Returns the first descendant label, found recursively by findChildren, whose text matches
// exactly, or nullptr when none does; callers check for nullptr before use.
QLabel *labelWithText(QWidget *parent, const QString &text)
{
    for (QLabel *label : parent->findChildren<QLabel *>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// Same search as labelWithText, but for push buttons matched by their exact caption.
QPushButton *buttonWithText(QWidget *parent, const QString &text)
{
    for (QPushButton *button : parent->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// A stored code outside the picker's five entries leaves the picker on no entry (index -1) and
// leaves the stored code untouched until an entry is activated.
TEST_F(SettingsPricingTest, CurrencyPickerKeepsAnUnknownCodeUntilOneIsPicked)
{
    edit([](AppSettings &s) { s.currencyCode = QStringLiteral("NZD"); });
    open(SettingsTab::pricing);
    auto *currency = child<QComboBox>(section("Pricing"), QStringLiteral("currency"));
    ASSERT_NE(currency, nullptr);
    ASSERT_EQ(currency->count(), 5);
    EXPECT_EQ(currency->itemText(0), QStringLiteral("£ GBP"));
    EXPECT_EQ(currency->itemText(4), QStringLiteral("$ CAD"));
    EXPECT_EQ(currency->currentIndex(), -1);
    EXPECT_EQ(store->settings().currencyCode, QStringLiteral("NZD"));

    // setCurrentIndex alone does not reach the store, so the activation is emitted by hand as a
    // user's pick would emit it; entry 1 is expected to store EUR.
    currency->setCurrentIndex(1);
    emit currency->activated(1);
    EXPECT_EQ(store->settings().currencyCode, QStringLiteral("EUR"));
    // A change made in the store moves the picker too, so USD then shows as its entry.
    edit([](AppSettings &s) { s.currencyCode = QStringLiteral("USD"); });
    EXPECT_EQ(currency->currentText(), QStringLiteral("$ USD"));
}

// Picking a currency with fewer decimals (here after a row brought one with
// three) rounds the cart's prices and the adjustment to its minor unit, and
// the session is saved.
TEST_F(SettingsPricingTest, PickingACurrencyRoundsTheCartToItsMinorUnit)
{
    // Worked numbers: 10.505 per item times 3 is stored unrounded. After the pick, at two
    // decimals, the price becomes 10.51 and the adjustment 0.125 becomes 0.13. Items are then
    // 10.51 × 3 = 31.53, and gross is 31.53 + 0.13 = 31.66.
    edit([](AppSettings &s) { s.currencyCode = QStringLiteral("KWD"); });
    CartItem line;
    line.price = 10.505;
    line.quantity = 3;
    store->setCart({ line });
    store->setPriceAdjustment(0.125);
    ASSERT_EQ(store->cart()[0].price, 10.505);
    open(SettingsTab::pricing);
    fixture.settle(*store);
    auto *currency = child<QComboBox>(section("Pricing"), QStringLiteral("currency"));
    ASSERT_NE(currency, nullptr);
    ASSERT_EQ(currency->currentIndex(), -1);

    // With no entry selected, Down moves to entry 0 and activates GBP, the way a keyboard user
    // would pick it.
    currency->setFocus();
    QTest::keyClick(currency, Qt::Key_Down);
    ASSERT_EQ(store->settings().currencyCode, QStringLiteral("GBP"));
    EXPECT_EQ(store->cart()[0].price, 10.51);
    EXPECT_EQ(store->priceAdjustment(), 0.13);
    EXPECT_EQ(store->totals().items, 31.53);
    EXPECT_EQ(store->totals().gross, 31.66);
    // The rounding must reach disk as exactly one write of library.json once pending saves finish.
    ASSERT_TRUE(store->waitForSaves());
    EXPECT_EQ(fixture.disk.count(QStringLiteral("library.json")), 1);
}

TEST_F(SettingsPricingTest, TaxLabelNamesTheRateRowAndTheCaption)
{
    open(SettingsTab::pricing);
    QWidget *pricing = section("Pricing");
    auto *label = child<QLineEdit>(pricing, QStringLiteral("taxLabel"));
    auto *rate = child<NumberField>(pricing, QStringLiteral("taxRate"));
    auto *caption = child<QLabel>(pricing, QStringLiteral("taxCaption"));
    ASSERT_TRUE(label && rate && caption);
    // Each case clears the field and types. An empty label falls back to VAT in the row label and
    // caption, while the store keeps the empty string. A lone space is kept as typed rather than
    // replaced.
    const struct
    {
        const char *typed;
        const char *shown;
    } cases[] = { { "", "VAT" }, { "GST", "GST" }, { " ", " " } };
    for (const auto &c : cases) {
        label->setFocus();
        label->selectAll();
        // Backspace over the selection empties the field, so the empty case types nothing on top
        // of it.
        QTest::keyClick(label, Qt::Key_Backspace);
        QTest::keyClicks(label, QString::fromUtf8(c.typed));
        const QString tax = QString::fromUtf8(c.shown);
        EXPECT_EQ(store->settings().vatLabel, QString::fromUtf8(c.typed));
        EXPECT_NE(labelWithText(pricing, tax + QStringLiteral(" rate")), nullptr) << c.typed;
        EXPECT_EQ(caption->text(),
            QStringLiteral("The price you enter for each item includes ") + tax + QStringLiteral("; the ") + tax
                + QStringLiteral(" portion is shown deducted on the cart and order."));
    }
    // A zero rate stores 0.0 and still keeps the sentence about the deducted portion; text that is
    // not a number leaves the stored rate at 0.0.
    commit(rate, QStringLiteral("0"));
    EXPECT_EQ(store->settings().vatRatePercent, 0.0);
    EXPECT_TRUE(caption->text().contains(QStringLiteral(" portion")));
    commit(rate, QStringLiteral("abc"));
    EXPECT_EQ(store->settings().vatRatePercent, 0.0);
}

// Two adds make two default presets (New collection, price 0) with different ids, and the
// empty-list hint hides once a preset exists.
TEST_F(SettingsPricingTest, CollectionsAddEditAndRemoveByID)
{
    open(SettingsTab::pricing);
    QWidget *collections = section("Collections");
    QLabel *hint
        = labelWithText(collections, QStringLiteral("Add preset collections/packages with a price; choose them in the cart."));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    QPushButton *add = buttonWithText(collections, QStringLiteral("Add Collection"));
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(realClick(add));
    ASSERT_TRUE(realClick(add));
    const std::vector<CollectionPreset> &presets = store->settings().collections;
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_FALSE(hint->isVisible());
    for (const CollectionPreset &preset : presets) {
        EXPECT_EQ(preset.name, QStringLiteral("New collection"));
        EXPECT_EQ(preset.price, 0.0);
    }
    EXPECT_NE(presets[0].id, presets[1].id);

    auto *rows = collections->findChild<RowList *>();
    ASSERT_EQ(rows->rows().size(), 2u);
    // Edits made in the second row must land on the second preset.
    commit(child<QLineEdit>(rows->rows()[1], QStringLiteral("name")), QStringLiteral("Gold"));
    commit(child<NumberField>(rows->rows()[1], QStringLiteral("price")), QStringLiteral("450"));
    EXPECT_EQ(store->settings().collections[1].name, QStringLiteral("Gold"));
    EXPECT_EQ(store->settings().collections[1].price, 450.0);

    // Removing the first row must leave the preset with this id, which shows that rows map to
    // presets by id and not by position.
    const QUuid kept = store->settings().collections[1].id;
    ASSERT_TRUE(realClick(rows->rows()[0]->findChild<QToolButton *>(QStringLiteral("trash"))));
    ASSERT_EQ(store->settings().collections.size(), 1u);
    EXPECT_EQ(store->settings().collections[0].id, kept);
    EXPECT_EQ(store->settings().collections[0].name, QStringLiteral("Gold"));
}

// Unticking hides the name field but keeps the stored name, so ticking again brings back the same
// text.
TEST_F(SettingsPricingTest, CompanyNameHidesWithItsToggleAndKeepsItsText)
{
    edit([](AppSettings &s) {
        s.showCompanyName = true;
        s.companyName = QStringLiteral("Ostrandel");
    });
    open(SettingsTab::pricing);
    QWidget *pdf = section("Order PDF");
    auto *toggle = child<QCheckBox>(pdf, QStringLiteral("showCompanyName"));
    auto *company = child<QLineEdit>(pdf, QStringLiteral("companyName"));
    ASSERT_TRUE(toggle && company);
    EXPECT_TRUE(company->isVisible());
    ASSERT_TRUE(realClick(toggle));
    EXPECT_FALSE(store->settings().showCompanyName);
    EXPECT_FALSE(company->isVisible());
    EXPECT_EQ(store->settings().companyName, QStringLiteral("Ostrandel"));
    ASSERT_TRUE(realClick(toggle));
    EXPECT_TRUE(company->isVisible());
    EXPECT_EQ(company->text(), QStringLiteral("Ostrandel"));

    // The letterhead offset is stored as typed, in millimetres.
    commit(child<NumberField>(pdf, QStringLiteral("letterheadTop")), QStringLiteral("25"));
    EXPECT_EQ(store->settings().letterheadTopMM, 25.0);
}

// Both files have upper-case extensions; the stored PDF path is later expected to end in
// lower-case .pdf.
TEST_F(SettingsPricingTest, LogoPreviewFromAnImageOrAPdfAndNoneWithout)
{
    const QString png = fixture.tmp.filePath(QStringLiteral("Logo.PNG"));
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(png, "PNG"));
    const QString pdf = fixture.tmp.filePath(QStringLiteral("Mark.PDF"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QSizeF(60, 20), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        painter.fillRect(QRect(QPoint(0, 0), painter.viewport().size()), Qt::red);
    }

    open(SettingsTab::pricing);
    QWidget *pdfSection = section("Order PDF");
    auto *preview = child<QLabel>(pdfSection, QStringLiteral("logoPreview"));
    auto *remove = child<QPushButton>(pdfSection, QStringLiteral("removeLogo"));
    ASSERT_TRUE(preview && remove);
    // With no logo, the preview reads None and the remove button is hidden.
    EXPECT_EQ(preview->text(), QStringLiteral("None"));
    EXPECT_FALSE(remove->isVisible());

    // The fake open panel returns the queued answer to the next request, and records the request
    // itself for the checks that follow.
    dialogs.openAnswers.push_back({ png });
    ASSERT_TRUE(realClick(child<QPushButton>(pdfSection, QStringLiteral("chooseLogo"))));
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].message, QStringLiteral("Choose a logo image for the order PDF"));
    EXPECT_FALSE(dialogs.openRequests[0].multipleSelection);
    EXPECT_FALSE(dialogs.openRequests[0].chooseFolders);
    QTRY_VERIFY(store->settings().logoPath.has_value());
    QTRY_VERIFY(!preview->pixmap().isNull());
    // The preview is scaled to the fixed logo height in device-independent pixels, whatever the
    // screen's scale.
    EXPECT_EQ(preview->pixmap().deviceIndependentSize().height(), PricingSections::logoPreviewHeight);
    EXPECT_TRUE(remove->isVisible());

    dialogs.openAnswers.push_back({ pdf });
    ASSERT_TRUE(realClick(child<QPushButton>(pdfSection, QStringLiteral("chooseLogo"))));
    // A PDF becomes the logo once its picture is drawn.
    QTRY_VERIFY(store->settings().logoPath.value_or(QString()).endsWith(QStringLiteral(".pdf")));
    // Reads the preview's centre pixel, or an invalid colour while no picture is shown yet, so
    // that QTRY_COMPARE can poll until red appears.
    const auto centre = [preview] {
        const QImage shown = preview->pixmap().toImage();
        return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    QTRY_COMPARE(centre(), QColor(Qt::red));

    // Only the last component of the stored name counts.
    const QString stored = *store->settings().logoPath;
    edit([&stored](AppSettings &s) { s.logoPath = QStringLiteral("/some/other/folder/") + stored; });
    EXPECT_FALSE(preview->pixmap().isNull());
    // A stored name whose file is missing shows None, yet the remove button stays because a path
    // is still set.
    edit([](AppSettings &s) { s.logoPath = QStringLiteral("gone.png"); });
    QTRY_COMPARE(preview->text(), QStringLiteral("None"));
    EXPECT_TRUE(remove->isVisible());

    // Remove clears the stored path and returns the section to its no-logo state.
    ASSERT_TRUE(realClick(remove));
    EXPECT_FALSE(store->settings().logoPath.has_value());
    EXPECT_EQ(preview->text(), QStringLiteral("None"));
    EXPECT_FALSE(remove->isVisible());
}

} // namespace

namespace {

// Fills the collections and PDF fields so the pricing grab shows them. The window is then sized to
// the content's preferred height plus 80, so nothing is scrolled out of view, and processEvents
// lets the layout apply before the grab.
TEST_F(SettingsPricingTest, Grabs)
{
    edit([](AppSettings &s) {
        s.collections = { settingsedits::newCollectionPreset() };
        s.showCompanyName = true;
        s.companyName = QStringLiteral("Ostrandel");
        s.orderFooterText = QStringLiteral("Payment due on ordering.\nPrints take ten working days.");
    });
    open(SettingsTab::pricing);
    view->resize(900, child<QScrollArea>(view, "scrollArea")->widget()->sizeHint().height() + 80);
    QCoreApplication::processEvents();
    keepGrab(view->grab(), QStringLiteral("settings-pricing"));
    open(SettingsTab::display);
    view->resize(900, child<QScrollArea>(view, "scrollArea")->widget()->sizeHint().height() + 80);
    QCoreApplication::processEvents();
    // On the display tab only the Tags section is grabbed.
    keepGrab(section("Tags (Choose)")->grab(), QStringLiteral("settings-tags"));
}

} // namespace

// With the bytes from pictureBombJpeg chosen as the logo, the path is still stored, but the
// preview shows the text Cannot be read and no pixmap.
TEST_F(SettingsPricingTest, APictureBombAsLogoShowsAsCannotBeRead)
{
    const QString bomb = fixture.tmp.filePath(QStringLiteral("bomb.jpg"));
    QFile file(bomb);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pictureBombJpeg());
    file.close();

    open(SettingsTab::pricing);
    QWidget *pdfSection = section("Order PDF");
    auto *preview = child<QLabel>(pdfSection, QStringLiteral("logoPreview"));
    auto *choose = child<QPushButton>(pdfSection, QStringLiteral("chooseLogo"));
    ASSERT_TRUE(preview && choose);
    dialogs.openAnswers.push_back({ bomb });
    QTest::mouseClick(choose, Qt::LeftButton);
    QTRY_VERIFY(store->settings().logoPath.has_value());
    QTRY_COMPARE(preview->text(), QStringLiteral("Cannot be read"));
    EXPECT_TRUE(preview->pixmap().isNull());
}
