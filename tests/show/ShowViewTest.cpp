/*
 * Tests the Show screen as a widget, against an observed ContentStore from StoreFixture, three
 * test screens, a KeyMonitor, an ImageCache and FakeDialogs. FakeDialogs records alerts and save
 * requests and returns queued answers. The fixture builds the view lazily, so a test can fill the
 * store first and see the view built from that state. Helpers add photo records, write real JPEGs
 * to import and wait for an import to finish. Tests find children by object name, drive them with
 * QTest clicks, keys and drag events, and check the store, the grid model and the recorded
 * dialogs.
 */
#include "show/ShowView.h"

#include "app/GrabSupport.h"
#include "platform/DropOverlay.h"
#include "platform/KeyMonitor.h"
#include "platform/LabeledTextField.h"
#include "platform/Screens.h"
#include "show/IngestOnboardingView.h"
#include "show/PlaybackPopover.h"
#include "show/ShowGrid.h"
#include "show/ShowGridModel.h"
#include "show/SlideshowHost.h"
#include "store/ImageCache.h"
#include "store/JpegFixtures.h"
#include "store/StoreFixture.h"
#include "support/Child.h"
#include "support/FakeDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ShowViewTest : public ::testing::Test
{
protected:
    // The body runs after every member is built, so the Screens IDs are copied into the fixture
    // only once Screens exists; members are built in declaration order, and m_store comes before
    // m_screens.
    ShowViewTest()
        : m_store(m_fixture.makeObservedStore())
    {
        m_fixture.screens = m_screens.ids();
    }

    // Built on the first call and then reused. It is sized and shown so that isVisible checks on
    // its children mean something.
    ShowView &view()
    {
        if (!m_view) {
            m_view = std::make_unique<ShowView>(*m_store, m_screens, m_keys, m_cache, m_dialogs);
            m_view->resize(900, 640);
            m_view->show();
        }
        return *m_view;
    }

    void addPhotos(int count)
    {
        // Adds to the photos already in the store, named p0.jpg, p1.jpg and so on, and writes the
        // whole list back in one setItems call.
        std::vector<ImageItem> items = m_store->items();
        for (int i = 0; i < count; ++i)
            items.push_back(m_fixture.makeImage(QStringLiteral("p%1.jpg").arg(i)));
        m_store->setItems(items);
    }

    // A folder of real JPEGs to import.
    QString jpegFolder(int count)
    {
        // Lives under the fixture's temporary folder; mkpath also succeeds when the folder already
        // exists.
        const QString folder = m_fixture.tmp.path() + QStringLiteral("/shoot");
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i)
            fixtures::writeJpeg(folder + QStringLiteral("/IMG_%1.jpg").arg(i), QSize(64, 48));
        return folder;
    }

    void importAndWait(const QList<QUrl> &urls)
    {
        // The spy is made before the import starts so no change signal is missed. The wait ends
        // only when the import is no longer under way and at least one change was seen, within 10
        // s.
        QSignalSpy done(m_store.get(), &ContentStore::isImportingChanged);
        m_store->importImages(urls);
        QTRY_VERIFY_WITH_TIMEOUT(!m_store->importUnderWay() && !done.isEmpty(), 10000);
    }

    StoreFixture m_fixture;
    std::unique_ptr<ContentStore> m_store;
    Screens m_screens;
    KeyMonitor m_keys;
    ImageCache m_cache;
    FakeDialogs m_dialogs;
    // Declared last so it is destroyed first, before the store, screens, keys, cache and dialogs
    // it holds references to.
    std::unique_ptr<ShowView> m_view;
};

} // namespace

TEST_F(ShowViewTest, ButtonsFollowPhotosAutoTimingAndTheShow)
{
    // No photos: the empty state and a disabled Play.
    EXPECT_TRUE(child<QWidget>(&view(), "emptyState")->isVisible());
    EXPECT_FALSE(child<QPushButton>(&view(), "playButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&view(), "stopButton")->isVisible());

    addPhotos(3);
    EXPECT_FALSE(child<QWidget>(&view(), "emptyState")->isVisible());
    EXPECT_TRUE(view().grid()->isVisible());
    EXPECT_EQ(view().gridModel()->rowCount(), 3);
    EXPECT_TRUE(child<QPushButton>(&view(), "playButton")->isEnabled());

    // Auto timing without a song: Play stays disabled.
    AppSettings settings = m_store->settings();
    settings.autoSlideshow = true;
    m_store->setSettings(settings);
    // With auto timing on and no song, Play turns off, matching the needsMusic result. The setting
    // is then turned off again for the rest of the test.
    EXPECT_FALSE(child<QPushButton>(&view(), "playButton")->isEnabled());
    settings.autoSlideshow = false;
    m_store->setSettings(settings);

    // Play opens the show on the second display; Stop takes its place.
    view().playSlideshow();
    ASSERT_TRUE(view().slideshow().isRunning());
    EXPECT_TRUE(child<QPushButton>(&view(), "stopButton")->isVisible());
    EXPECT_FALSE(child<QPushButton>(&view(), "playButton")->isVisible());
    // Stop is pressed with a real click, so the button's own connection ends the show and brings
    // Play back.
    QTest::mouseClick(child<QPushButton>(&view(), "stopButton"), Qt::LeftButton);
    EXPECT_FALSE(view().slideshow().isRunning());
    EXPECT_TRUE(child<QPushButton>(&view(), "playButton")->isVisible());
}

TEST_F(ShowViewTest, DisplayPickerDefaultsToTheSecondScreen)
{
    view();
    ASSERT_EQ(m_screens.ids().size(), 3u);
    // With no saved choice, the store's display becomes the second screen as soon as the view
    // exists.
    EXPECT_EQ(m_store->selectedDisplayID(), m_screens.ids()[1]);
    QComboBox *picker = child<QComboBox>(&view(), "displayPicker");
    ASSERT_EQ(picker->count(), 3);
    // Index 0 is the main screen, so it carries the "(main)" suffix, while the selection sits at
    // index 1.
    EXPECT_TRUE(picker->itemText(0).endsWith(QStringLiteral(" (main)")));
    EXPECT_EQ(picker->currentIndex(), 1);
    // Picking in the combo writes the choice straight to the store.
    picker->setCurrentIndex(2);
    EXPECT_EQ(m_store->selectedDisplayID(), m_screens.ids()[2]);
}

TEST_F(ShowViewTest, ImportCaptionAndSettingsAreSaved)
{
    view();
    // Total and progress are set before the importing flag, so the caption shows 0.5 × 12 = 6 of
    // 12 when it appears.
    m_store->setImportTotal(12);
    m_store->setImportProgress(0.5);
    m_store->setIsImporting(true);
    EXPECT_TRUE(child<QLabel>(&view(), "importCaption")->isVisible());
    EXPECT_EQ(child<QLabel>(&view(), "importCaption")->text(), QStringLiteral("Importing… 6/12"));
    m_store->setIsImporting(false);

    // Events are cleared so only the save caused by this settings change is counted; exactly one
    // is expected.
    m_fixture.events.clear();
    AppSettings settings = m_store->settings();
    settings.slideDuration = 7.5;
    m_store->setSettings(settings);
    m_store->waitForSaves();
    EXPECT_EQ(m_fixture.events, QStringList { QStringLiteral("saved") });
}

TEST_F(ShowViewTest, DeleteAsksBeforeRemovingTheSelectedPhoto)
{
    addPhotos(2);
    const ImageItem first = m_store->slideshowItems()[0];
    // Gives the grid focus so the key clicks below reach it.
    view().grid()->setFocus();

    // Nothing selected: no alert, the key goes on.
    EXPECT_FALSE(view().confirmRemoveSelected());
    EXPECT_TRUE(m_dialogs.alerts.empty());

    view().setSelectedID(first.id);
    // Answers are button indexes in the order listed below, so 1 picks Cancel and 0 picks Remove.
    m_dialogs.alertAnswers = { 1 }; // Cancel
    QTest::keyClick(view().grid(), Qt::Key_Delete);
    ASSERT_EQ(m_dialogs.alerts.size(), 1u);
    EXPECT_EQ(m_dialogs.alerts[0].title, QStringLiteral("Remove this photo from the folio?"));
    EXPECT_EQ(m_dialogs.alerts[0].informativeText,
        QStringLiteral("It'll be removed from Choose, Show and the cart. Your original file is not deleted."));
    EXPECT_EQ(m_dialogs.alerts[0].buttons, (QStringList { QStringLiteral("Remove"), QStringLiteral("Cancel") }));
    // Cancel keeps both photos and the selection.
    EXPECT_EQ(m_store->items().size(), 2u);
    EXPECT_EQ(view().selectedID(), first.id);

    m_dialogs.alertAnswers = { 0 }; // Remove
    // Backspace works like Delete. After Remove, the photo leaves the store and the grid, the
    // selection is cleared and its display file is deleted from disk.
    QTest::keyClick(view().grid(), Qt::Key_Backspace);
    EXPECT_EQ(m_store->items().size(), 1u);
    EXPECT_EQ(view().selectedID(), std::nullopt);
    EXPECT_EQ(view().gridModel()->rowCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(first.displayPath));
}

TEST_F(ShowViewTest, DroppingAFolderImportsItsJpegs)
{
    const QString folder = jpegFolder(3);
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(folder) });
    const QPoint centre = view().rect().center();
    // A drag that carries a folder URL is accepted, and the overlay appears with its prompt text;
    // the grab is kept as an image for inspection.
    QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(view().dropOverlay()->isVisible());
    EXPECT_EQ(view().dropOverlay()->text(), QStringLiteral("Drop JPGs or folders to import"));
    keepGrab(view().grab(), QStringLiteral("show-drop-overlay"));
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&view(), &leave);
    // isShown turns false at once, while the overlay stays visible until its fade-out ends.
    EXPECT_FALSE(view().dropOverlay()->isShown());
    QTRY_VERIFY(!view().dropOverlay()->isVisible()); // once faded out

    // The drop is preceded by a fresh enter, as in a real drag. Dropping hides the overlay and
    // starts an asynchronous import of the folder's three JPEGs.
    QCoreApplication::sendEvent(&view(), &enter);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view(), &drop);
    EXPECT_FALSE(view().dropOverlay()->isShown());
    EXPECT_TRUE(m_store->importUnderWay());
    QTRY_VERIFY_WITH_TIMEOUT(!m_store->importUnderWay(), 10000);
    EXPECT_EQ(m_store->items().size(), 3u);
    EXPECT_EQ(view().gridModel()->rowCount(), 3);
}

TEST_F(ShowViewTest, FolioPromptAfterTheFirstImportOnly)
{
    view();
    // The first import of the session opens the folio prompt, with the photo count in its text.
    importAndWait({ QUrl::fromLocalFile(jpegFolder(2)) });
    IngestOnboardingView *prompt = view().folioPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->findChild<QLabel *>(QStringLiteral("photoCount"))->text(), QStringLiteral("2 photos imported"));

    // Blank names keep Save disabled.
    EXPECT_FALSE(child<QPushButton>(prompt, "saveButton")->isEnabled());
    // A name of only a space and a tab keeps Save disabled.
    QTest::keyClicks(child<LabeledTextField>(prompt, "nameField")->field(), QStringLiteral(" \t"));
    EXPECT_FALSE(child<QPushButton>(prompt, "saveButton")->isEnabled());
    child<LabeledTextField>(prompt, "nameField")->field()->clear();
    QTest::keyClicks(child<LabeledTextField>(prompt, "nameField")->field(), QStringLiteral("Ann/Lee "));
    // The typed name reaches the store unchanged, slash and trailing space included. The proposed
    // file name below turns it into "Ann Lee.qfo".
    EXPECT_EQ(m_store->customerName(), QStringLiteral("Ann/Lee "));
    EXPECT_TRUE(child<QPushButton>(prompt, "saveButton")->isEnabled());

    // A save that fails says so and leaves the prompt open.
    m_dialogs.saveAnswers = { m_fixture.tmp.path() + QStringLiteral("/no/such/folder/Ann.qfo") };
    QTest::mouseClick(child<QPushButton>(prompt, "saveButton"), Qt::LeftButton);
    ASSERT_EQ(m_dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(m_dialogs.saveRequests[0].proposedName, QStringLiteral("Ann Lee.qfo"));
    // The archive is written on the store's worker: the alert follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dialogs.alerts.empty(); }));
    ASSERT_EQ(m_dialogs.alerts.size(), 1u);
    EXPECT_EQ(m_dialogs.alerts[0].title, QStringLiteral("Folio"));
    EXPECT_EQ(m_dialogs.alerts[0].informativeText, QStringLiteral("The Folio could not be saved."));
    EXPECT_TRUE(prompt->isVisible());

    // A save that works closes it; a second import asks no more.
    const QString good = m_fixture.tmp.path() + QStringLiteral("/Ann Lee.qfo");
    m_dialogs.saveAnswers = { good };
    QTest::mouseClick(child<QPushButton>(prompt, "saveButton"), Qt::LeftButton);
    QTRY_VERIFY(view().folioPrompt() == nullptr);
    EXPECT_TRUE(QFileInfo::exists(good));
    // Even with the name cleared again, a second import does not reopen the prompt once a folio
    // has been saved.
    m_store->setCustomerName({});
    importAndWait({ QUrl::fromLocalFile(m_fixture.makeImage(QStringLiteral("x.jpg")).displayPath) });
    EXPECT_EQ(view().folioPrompt(), nullptr);
}

TEST_F(ShowViewTest, PopoverShowsAutoLabelAndIntroTicks)
{
    addPhotos(2);
    AppSettings settings = m_store->settings();
    settings.showWelcomeSlides = true;
    // A default-constructed slide shows up here with the tick label "Image", as the only image
    // among the intro slides.
    WelcomeSlide image;
    WelcomeSlide name;
    name.kind = WelcomeSlide::Kind::customerName;
    settings.welcomeSlides = { image, name };
    m_store->setSettings(settings);
    view().openSettingsPopover();
    PlaybackPopover *popover = view().settingsPopover();
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(popover->isVisible());

    QStringList ticks;
    const QList<QCheckBox *> boxes = popover->findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes)
        ticks.append(box->text());
    EXPECT_TRUE(ticks.contains(QStringLiteral("Image")));
    EXPECT_TRUE(ticks.contains(QStringLiteral("Name")));
    QCheckBox *nameTick
        = *std::find_if(boxes.begin(), boxes.end(), [](QCheckBox *b) { return b->text() == QStringLiteral("Name"); });
    // Unticking adds the slide's ID to the view's disabled set, while the saved settings keep both
    // slides.
    nameTick->setChecked(false);
    EXPECT_TRUE(view().disabledWelcomeIDs().contains(name.id));
    EXPECT_EQ(m_store->settings().welcomeSlides.size(), 2u); // ticks are never saved

    // Auto on: the Auto label replaces the pace stepper.
    QCheckBox *autoBox
        = *std::find_if(boxes.begin(), boxes.end(), [](QCheckBox *b) { return b->text().startsWith(QStringLiteral("Auto")); });
    // Turning Auto on is written to the store. The popover then shows a row label in place of the
    // pace stepper; with no tracks, that label and the music summary both ask for music.
    autoBox->setChecked(true);
    EXPECT_TRUE(m_store->settings().autoSlideshow);
    // The rows are rebuilt after the change, possibly later, so the check polls.
    QTRY_VERIFY(!popover->findChildren<QLabel *>(QStringLiteral("rowText")).isEmpty());
    EXPECT_EQ(popover->findChildren<QLabel *>(QStringLiteral("rowText")).first()->text(), QStringLiteral("Add music for Auto"));
    EXPECT_EQ(popover->findChild<QLabel *>(QStringLiteral("musicSummary"))->text(), QStringLiteral("No music"));
}

TEST_F(ShowViewTest, NotNowKeepsWhatWasTypedAndSavesIt)
{
    view();
    importAndWait({ QUrl::fromLocalFile(jpegFolder(1)) });
    IngestOnboardingView *prompt = view().folioPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->findChild<QLabel *>(QStringLiteral("photoCount"))->text(), QStringLiteral("1 photo imported"));
    const QList<LabeledTextField *> fields = prompt->findChildren<LabeledTextField *>();
    ASSERT_EQ(fields.size(), 3);
    // Fields are found in their layout order: the second takes the email and the third the
    // nickname, and the name is left empty.
    QTest::keyClicks(fields[1]->field(), QStringLiteral("ann@example.com"));
    QTest::keyClicks(fields[2]->field(), QStringLiteral("The Lees"));
    m_fixture.events.clear();
    // Not now closes the prompt and triggers exactly one save that keeps what was typed. The check
    // on the library file below confirms the nickname reached the disk.
    QTest::mouseClick(child<QPushButton>(prompt, "notNowButton"), Qt::LeftButton);
    m_store->waitForSaves();
    EXPECT_EQ(m_fixture.events, QStringList { QStringLiteral("saved") });
    QTRY_VERIFY(view().folioPrompt() == nullptr);
    EXPECT_EQ(m_store->customerEmail(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(m_store->customerNickname(), QStringLiteral("The Lees"));
    EXPECT_TRUE(StoreFixture::readBytes(m_fixture.paths.libraryFile()).contains("The Lees"));
}

// A decision or a tag redraws only the rows of its photo; a new show order
// takes the rows afresh.
TEST_F(ShowViewTest, TheGridRedrawsOnlyTheRowsOfAChangedPhoto)
{
    // The show order is reversed, so photo k of the four stored sits at grid row 3 − k.
    addPhotos(4);
    std::vector<QUuid> order;
    for (const ImageItem &item : m_store->items())
        order.insert(order.begin(), item.id);
    m_store->setShuffledOrder(order); // the last photo first
    ShowGridModel *model = view().gridModel();
    ASSERT_EQ(model->rowCount(), 4);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    // The decision on photo 1 redraws only row 2, and the tag on photo 3 redraws only row 0. Each
    // change emits one single-row dataChanged, and the model is never reset.
    m_store->setDecision(Decision::maybe, m_store->items()[1].id);
    m_store->toggleTag(QUuid::createUuid(), m_store->items()[3].id);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 2);
    EXPECT_EQ(changed[1][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[1][1].toModelIndex().row(), 0);
    EXPECT_EQ(model->item(2).decision, Decision::maybe);
    EXPECT_EQ(model->item(0).tagIDs, m_store->items()[3].tagIDs);
    EXPECT_EQ(reset.count(), 0);
}
