/*
 * Widget tests of the settings view, run on SettingsFixture, which supplies a store, a view,
 * recorded save events, fake dialogs and a record of opened folders. Each test opens a tab and
 * finds a section by its title. It reaches controls by object name or visible text, drives them
 * with real clicks, key presses, commits or setValue calls, and checks both the store's settings
 * and what the widgets show. Tests that read fixture.events or the globals file first wait for
 * pending saves through store->waitForSaves(). The rest cover price bounds, the remove-all
 * confirmation, the backups-folder fallback, tab switching and scrolling, and screenshots of the
 * products and display tabs.
 */
#include "settings/SettingsView.h"

#include "SettingsFixture.h"

#include "app/GrabSupport.h"
#include "model/Money.h"
#include "platform/SegmentedPicker.h"
#include "settings/ColourWell.h"
#include "settings/InchesField.h"
#include "settings/NumberField.h"
#include "settings/RowList.h"
#include "store/ContentStore.h"
#include "support/Child.h"
#include "support/FakeDialogs.h"
#include "support/RealClick.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using SettingsViewTest = SettingsFixture;

TEST_F(SettingsViewTest, FirstAppearanceSavesNothingAndEveryChangeSaves)
{
    ASSERT_TRUE(store->waitForSaves()); // the load's own write of the file
    // With the file written by the load removed, its return below can only come from a save made
    // through the view.
    QFile::remove(fixture.paths.globalsFile());
    open(SettingsTab::display);
    // Visiting every tab builds and fills each section, and none of that may count as a change.
    for (SettingsTab tab : allSettingsTabs)
        view->setTab(tab);
    store->waitForSaves();
    // No save event, no file and no dirty folio: showing values must not write them back.
    EXPECT_TRUE(fixture.events.isEmpty());
    EXPECT_FALSE(QFile::exists(fixture.paths.globalsFile()));
    EXPECT_FALSE(store->folioDirty());

    view->setTab(SettingsTab::display);
    QCheckBox *toggle = nullptr;
    for (QCheckBox *box : section("Slideshow")->findChildren<QCheckBox *>()) {
        if (box->text() == "Auto (match song length)")
            toggle = box;
    }
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(realClick(toggle));
    EXPECT_TRUE(store->settings().autoSlideshow);
    store->waitForSaves();
    EXPECT_EQ(fixture.events, QStringList { "saved" });
    EXPECT_TRUE(store->folioDirty());
    const QByteArray saved = StoreFixture::readBytes(fixture.paths.globalsFile());
    // Both JSON spacings are accepted, so the check does not depend on how the writer formats
    // objects.
    EXPECT_TRUE(saved.contains("\"autoSlideshow\": true") || saved.contains("\"autoSlideshow\":true")) << saved.constData();

    // Each slider step saves.
    auto *dissolve = child<QSlider>(section("Slideshow"), QStringLiteral("Dissolve speed"));
    // Each one-notch step adds one save, and two steps bring the dissolve duration to 2.2; with
    // the toggle's save that makes three events.
    dissolve->setValue(dissolve->value() + 1);
    store->waitForSaves();
    dissolve->setValue(dissolve->value() + 1);
    store->waitForSaves();
    EXPECT_DOUBLE_EQ(store->settings().dissolveDuration, 2.2);
    EXPECT_EQ(fixture.events.size(), 3);
}

TEST_F(SettingsViewTest, SlideshowShowsTheAutoOrTheManualRows)
{
    open(SettingsTab::display);
    QWidget *slideshow = section("Slideshow");
    auto *fastest = child<QSlider>(slideshow, QStringLiteral("Fastest per slide"));
    auto *perSlide = child<QSlider>(slideshow, QStringLiteral("Time per slide"));
    EXPECT_FALSE(fastest->isVisible());
    EXPECT_TRUE(perSlide->isVisible());
    AppSettings changed = store->settings();
    changed.autoSlideshow = true;
    store->setSettings(changed);
    EXPECT_TRUE(fastest->isVisible());
    EXPECT_FALSE(perSlide->isVisible());
    // The limits are independent: fastest 2.0 over slowest 1.0.
    fastest->setValue(fastest->maximum());
    auto *slowest = child<QSlider>(slideshow, QStringLiteral("Slowest per slide"));
    slowest->setValue(slowest->minimum());
    EXPECT_DOUBLE_EQ(store->settings().autoMinPerSlide, 2.0);
    EXPECT_DOUBLE_EQ(store->settings().autoMaxPerSlide, 1.0);

    auto *autosave = child<QSlider>(section("Folios"), QStringLiteral("Auto-save every"));
    autosave->setValue(0);
    // The value label is whatever QLabel findChild returns under the slider's parent, so this
    // relies on that row holding just the one value label.
    const auto valueText = [](QSlider *slider) { return slider->parentWidget()->findChild<QLabel *>()->text(); };
    EXPECT_EQ(valueText(autosave), "Off");
    autosave->setValue(1);
    EXPECT_EQ(valueText(autosave), "0.5 min");
    EXPECT_EQ(store->settings().autosaveMinutes, 0.5);
}

TEST_F(SettingsViewTest, InchesFieldsShowTheUnitAndSnapBackOnRefusedText)
{
    open(SettingsTab::display);
    auto *screen = child<InchesField>(section("Review screen (Compare)"), QStringLiteral("Screen width"));
    auto *minimum = child<InchesField>(section("Review screen (Compare)"), QStringLiteral("Minimum picture size"));
    auto *units = child<SegmentedPicker>(section("Measurements"), QStringLiteral("units"));
    EXPECT_EQ(screen->field()->text(), "24");
    EXPECT_EQ(screen->unitLabel()->text(), "in");

    // Segment 2 is millimetres and segment 1 is centimetres. Only the shown text changes; the
    // store keeps 24 inches, as checked after the second click.
    ASSERT_TRUE(realClick(units->segment(2)));
    EXPECT_EQ(store->settings().units, LengthUnit::millimetres);
    // 24 in × 25.4 shows the unrounded 609.5999999999999, and the minimum of 4 in shows as 101.6.
    EXPECT_EQ(screen->field()->text(), "609.5999999999999");
    EXPECT_EQ(minimum->field()->text(), "101.6");
    EXPECT_EQ(screen->unitLabel()->text(), "mm");
    ASSERT_TRUE(realClick(units->segment(1)));
    EXPECT_EQ(screen->field()->text(), "60.96");
    EXPECT_EQ(store->settings().screenWidthInches, 24.0);

    // In centimetres "24,5" is read as 24.5 cm and stored as 24.5 / 2.54 = 9.645669291338583 in.
    // Converting back gives 24.500000000000004, which becomes the field's text.
    commit(screen->field(), QStringLiteral("24,5"));
    EXPECT_EQ(store->settings().screenWidthInches, 9.645669291338583);
    EXPECT_EQ(screen->field()->text(), "24.500000000000004");

    // Each refused text leaves the stored width alone and puts the last committed value back into
    // the field.
    for (const char *refused : { "abc", "", " 24", "24 cm", "inf", "nan" }) {
        SCOPED_TRACE(refused);
        commit(screen->field(), QString::fromUtf8(refused));
        EXPECT_EQ(store->settings().screenWidthInches, 9.645669291338583);
        EXPECT_EQ(screen->field()->text(), "24.500000000000004");
    }
    // A negative width is not refused: -3 cm is stored as -3 / 2.54 inches.
    commit(screen->field(), QStringLiteral("-3"));
    EXPECT_DOUBLE_EQ(store->settings().screenWidthInches, -3 / 2.54);
    EXPECT_EQ(screen->field()->text(), "-3");

    // The field being edited keeps its text while the unit changes (here through
    // the store, as the studio sync changes it: a press on the picker would
    // take the focus); the other follows.
    screen->field()->setFocus();
    // Typed but not committed, so only the focused field holds 12.
    screen->field()->setText(QStringLiteral("12"));
    AppSettings inches = store->settings();
    inches.units = LengthUnit::inches;
    store->setSettings(inches);
    EXPECT_EQ(screen->field()->text(), "12");
    // The unfocused minimum field follows the switch to inches and shows 4 again.
    EXPECT_EQ(minimum->field()->text(), "4");
}

TEST_F(SettingsViewTest, ProductsOnBuyRefusesToSwitchOffTheLastCategory)
{
    AppSettings settings = store->settings();
    settings.enabledProductCategories = { QStringLiteral("Print") };
    store->setSettings(settings);
    fixture.settle(*store);
    open(SettingsTab::products);
    QWidget *products = section("Products on Buy");
    auto *print = child<QCheckBox>(products, QStringLiteral("enabled:Print"));
    auto *album = child<QCheckBox>(products, QStringLiteral("enabled:Album"));
    EXPECT_TRUE(print->isChecked());
    EXPECT_FALSE(album->isChecked());
    // Unchecking the only enabled category is refused: the box stays checked, the list is
    // unchanged and no save follows.
    ASSERT_TRUE(realClick(print));
    EXPECT_TRUE(print->isChecked());
    EXPECT_EQ(store->settings().enabledProductCategories, std::vector<QString> { "Print" });
    store->waitForSaves();
    EXPECT_TRUE(fixture.events.isEmpty());

    // With Album enabled first, Print is no longer the last category and can be switched off.
    ASSERT_TRUE(realClick(album));
    ASSERT_TRUE(realClick(print));
    EXPECT_FALSE(print->isChecked());
    EXPECT_EQ(store->settings().enabledProductCategories, std::vector<QString> { "Album" });

    auto *framedName = child<QLineEdit>(products, QStringLiteral("name:Framed"));
    EXPECT_EQ(framedName->placeholderText(), "Framed");
    framedName->setFocus();
    // Typing into the empty field stores a display name under the key Framed, while the
    // placeholder shows the default name.
    QTest::keyClicks(framedName, QStringLiteral("Frames"));
    EXPECT_EQ(store->settings().productCategoryNames.at(QStringLiteral("Framed")), "Frames");
    framedName->selectAll();
    // Replacing the name with spaces removes the entry instead of storing a blank name.
    QTest::keyClicks(framedName, QStringLiteral("   "));
    EXPECT_FALSE(store->settings().productCategoryNames.contains(QStringLiteral("Framed")));
    framedName->clearFocus();
    // Committing the spaces-only text leaves the field empty, so the placeholder shows again.
    QTest::keyClick(framedName, Qt::Key_Return);
    EXPECT_EQ(framedName->text(), "");
}

TEST_F(SettingsViewTest, SizeListsAddAndRemoveRowsInTheDisplayUnit)
{
    AppSettings settings = store->settings();
    // Starting empty and in centimetres makes the caption visible and shows new rows converted
    // from inches.
    settings.printSizes.clear();
    settings.units = LengthUnit::centimetres;
    store->setSettings(settings);
    open(SettingsTab::products);
    QWidget *prints = section("Print sizes");
    auto *rows = prints->findChild<RowList *>();
    ASSERT_NE(rows, nullptr);
    EXPECT_TRUE(rows->rows().empty());
    QLabel *caption = nullptr;
    for (QLabel *label : prints->findChildren<QLabel *>()) {
        if (label->text() == "Add standard sizes (inches) selectable in the Buy designer.")
            caption = label;
    }
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());

    QPushButton *add = nullptr;
    for (QPushButton *button : prints->findChildren<QPushButton *>()) {
        if (button->text() == "Add size")
            add = button;
    }
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(realClick(add));
    ASSERT_TRUE(realClick(add));
    ASSERT_EQ(rows->rows().size(), 2u);
    EXPECT_FALSE(caption->isVisible());
    auto *width = child<NumberField>(rows->rows()[0], QStringLiteral("W"));
    auto *height = child<NumberField>(rows->rows()[0], QStringLiteral("H"));
    // A new size is 10 × 8 inches, shown as 25.4 × 20.32 in centimetres and written in the current
    // locale.
    EXPECT_EQ(width->text(), QLocale().toString(25.4, 'f', QLocale::FloatingPointShortest));
    EXPECT_EQ(height->text(), QLocale().toString(20.32, 'f', QLocale::FloatingPointShortest));
    // 50 cm is stored as 50 / 2.54 inches. "fifty" is then refused, which keeps that value and
    // puts the text 50 back.
    commit(width, QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(store->settings().printSizes[0].widthInches, 50 / 2.54);
    commit(width, QStringLiteral("fifty"));
    EXPECT_DOUBLE_EQ(store->settings().printSizes[0].widthInches, 50 / 2.54);
    EXPECT_EQ(width->text(), "50");

    // Both rows show the same size; the trash removes only its own.
    const QUuid second = store->settings().printSizes[1].id;
    // The check goes through the id, since two equal sizes cannot be told apart by their values.
    ASSERT_TRUE(realClick(rows->rows()[0]->findChild<QToolButton *>(QStringLiteral("trash"))));
    ASSERT_EQ(store->settings().printSizes.size(), 1u);
    EXPECT_EQ(store->settings().printSizes[0].id, second);
    EXPECT_EQ(rows->rows().size(), 1u);
}

TEST_F(SettingsViewTest, DigitalOptionsDimWhenOffAndAlbumColoursTakeTheChosenColour)
{
    open(SettingsTab::products);
    QWidget *digital = section("Digital options (Buy)");
    auto *rows = digital->findChild<RowList *>();
    ASSERT_FALSE(rows->rows().empty());
    const QUuid first = store->settings().digitalOptions[0].id;
    // Unchecking dims the row to half opacity and keeps its id, so the option is switched off in
    // place rather than replaced.
    ASSERT_TRUE(realClick(child<QCheckBox>(rows->rows()[0], QStringLiteral("enabled"))));
    EXPECT_FALSE(store->settings().digitalOptions[0].enabled);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(rows->rows()[0]->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.5);
    EXPECT_EQ(store->settings().digitalOptions[0].id, first);

    QWidget *album = section("Album (Buy)");
    auto *colours = album->findChild<RowList *>();
    ASSERT_FALSE(colours->rows().empty());
    // Choosing a colour through the well stores it as upper-case #RRGGBB text.
    colours->rows()[0]->findChild<ColourWell *>()->choose(QColor(255, 0, 0));
    EXPECT_EQ(store->settings().albumColours[0].hex, "#FF0000");
}

// Prices typed in the settings obey the cart's bounds: one beyond them is
// refused, and "-0" is 0 without a sign.
TEST_F(SettingsViewTest, PriceFieldsTakeAmountsWithinTheBoundsOnly)
{
    open(SettingsTab::products);
    auto *album = child<NumberField>(section("Album (Buy)"), QStringLiteral("albumPrice"));
    auto *digital
        = child<NumberField>(section("Digital options (Buy)")->findChild<RowList *>()->rows()[0], QStringLiteral("price"));
    // Each pair is the typed text and the price expected after it, starting from 12. 1e308 and
    // 1000000000 are beyond the bound and leave 12; 999999999.99 is stored as maxMoneyAmount; -0
    // is stored as 0.
    const std::vector<std::pair<QString, double>> entries { { "1e308", 12 }, { "1000000000", 12 },
        { "999999999.99", maxMoneyAmount }, { "-0", 0 } };
    for (NumberField *field : { album, digital }) {
        SCOPED_TRACE(field->objectName().toStdString());
        commit(field, QStringLiteral("12"));
        for (const auto &[typed, stored] : entries) {
            SCOPED_TRACE(typed.toStdString());
            commit(field, typed);
            const double price = field == album ? store->settings().albumPrice : store->settings().digitalOptions[0].price;
            EXPECT_EQ(price, stored);
            // signbit rules out a stored -0.0, which would still compare equal to 0.
            EXPECT_FALSE(std::signbit(price));
        }
    }
}

TEST_F(SettingsViewTest, RemoveAllImagesAsksFirstAndKeepsTheCart)
{
    // Two images and one cart line pointing at the first, so the test can see that removing images
    // leaves that line untouched.
    store->setItems({ fixture.makeImage(QStringLiteral("a.jpg")), fixture.makeImage(QStringLiteral("b.jpg")) });
    CartItem line;
    line.title = QStringLiteral("Print");
    line.imageIDs = { store->items()[0].id };
    store->setCart({ line });
    open(SettingsTab::display);
    QWidget *library = section("Library");
    auto *count = child<QLabel>(library, QStringLiteral("importedImages"));
    EXPECT_EQ(count->text(), "2");
    auto *remove = child<QPushButton>(library, QStringLiteral("removeAllImages"));

    // The fake dialog answers with button 1, which the checks below show is Cancel: both items
    // stay.
    dialogs.alertAnswers = { 1 };
    ASSERT_TRUE(realClick(remove));
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].title, "Remove all imported images?");
    EXPECT_EQ(dialogs.alerts[0].buttons, (QStringList { "Remove All", "Cancel" }));
    EXPECT_EQ(dialogs.alerts[0].style, AlertStyle::Warning);
    EXPECT_EQ(store->items().size(), 2u);

    dialogs.alertAnswers = { 0 };
    ASSERT_TRUE(realClick(remove));
    EXPECT_TRUE(store->items().empty());
    EXPECT_EQ(count->text(), "0");
    // The cart keeps its line even though the line's image id no longer matches any item.
    EXPECT_EQ(store->cart(), std::vector<CartItem> { line });
}

TEST_F(SettingsViewTest, BackupButtons)
{
    open(SettingsTab::display);
    QPushButton *openFolder = nullptr;
    for (QPushButton *button : section("Folios")->findChildren<QPushButton *>()) {
        if (button->text() == "Open backups folder")
            openFolder = button;
    }
    ASSERT_NE(openFolder, nullptr);
    realClick(openFolder);
    EXPECT_EQ(openedFolders, QStringList { fixture.paths.backupsFolder() });
    EXPECT_TRUE(dialogs.alerts.empty());

    // Where nothing can open it, the studio is told where the folder is.
    failNextOpen = true;
    realClick(openFolder);
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].title, "The backups folder could not be opened");
    EXPECT_EQ(dialogs.alerts[0].informativeText, filereveal::revealFailedText(fixture.paths.backupsFolder()));
}

TEST_F(SettingsViewTest, TabPickerSwitchesSectionsWithoutScrolling)
{
    open(SettingsTab::products);
    EXPECT_NE(section("Products on Buy"), nullptr);
    EXPECT_EQ(section("Measurements"), nullptr);
    // Segments are indexed by the SettingsTab value, as the cast in the next test shows, and 3 is
    // display. Only the chosen tab's sections exist as widgets, so section() returns null for the
    // other tab.
    ASSERT_TRUE(realClick(child<SegmentedPicker>(view, "settingsTabs")->segment(3)));
    EXPECT_EQ(view->tab(), SettingsTab::display);
    EXPECT_NE(section("Measurements"), nullptr);
    EXPECT_EQ(section("Products on Buy"), nullptr);
}

// Scrolled down on one tab, the next tab chosen in the picker opens at its top.
TEST_F(SettingsViewTest, EachTabOpensAtItsTop)
{
    // A short 900 × 400 view makes the content taller than the viewport, so the bar has room to
    // scroll.
    open(SettingsTab::display, std::nullopt, { 900, 400 });
    QScrollBar *bar = child<QScrollArea>(view, "scrollArea")->verticalScrollBar();
    // The last step returns to display, so each of the three tabs is reached from a scrolled-down
    // one.
    for (SettingsTab next : { SettingsTab::products, SettingsTab::account, SettingsTab::display }) {
        SCOPED_TRACE(settingstab::settingsTabTitle(next).toStdString());
        // QTRY_VERIFY waits until layout has given the bar a range, and only then scrolls to the
        // bottom.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QPushButton *segment = child<SegmentedPicker>(view, "settingsTabs")->segment(static_cast<int>(next));
        QTest::mouseClick(segment, Qt::LeftButton, {}, segment->rect().center());
        ASSERT_EQ(view->tab(), next);
        // Posted events are flushed before the bar is read, so anything the tab switch posted has
        // been handled.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(bar->value(), 0);
    }
}

TEST_F(SettingsViewTest, AnchorThatNoSectionCarriesScrollsNothing)
{
    open(SettingsTab::display, QStringLiteral("nowhere"));
    // The anchor request still counts as handled when no section carries it, and the view stays at
    // the top.
    ASSERT_TRUE(scrolledToAnchor());
    EXPECT_EQ(child<QScrollArea>(view, "scrollArea")->verticalScrollBar()->value(), 0);
}

TEST_F(SettingsViewTest, Grabs)
{
    AppSettings settings = store->settings();
    settings.autoSlideshow = true;
    store->setSettings(settings);
    for (SettingsTab tab : { SettingsTab::products, SettingsTab::display }) {
        open(tab);
        // The height is the scroll content's preferred height plus 80, so the whole tab is
        // grabbed. The name takes the first seven characters of the tab title, lower-cased.
        view->resize(900, child<QScrollArea>(view, "scrollArea")->widget()->sizeHint().height() + 80);
        QCoreApplication::processEvents();
        keepGrab(view->grab(), QStringLiteral("settings-") + settingstab::settingsTabTitle(tab).left(7).toLower());
    }
}

} // namespace
