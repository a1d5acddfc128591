/*
 * Drives the Make view as a user would, using a fixture store, fake dialogs and a reveal function
 * the test controls. It checks tab switching, that copy options are saved, the source panel before
 * and after an order exists, the live folder-name preview, and a copy run with its closing alert.
 * The view is built on first use, so a test can change the store or the reveal behaviour
 * beforehand. Reveal answers are either given at once or held, so the test decides when the file
 * manager replies. AlertHookDialogs runs one test step while an alert is up, to check what arrives
 * late.
 */
#include "make/MakeView.h"

#include "MakeFixtures.h"

#include "app/GrabSupport.h"
#include "make/CapsuleLabel.h"
#include "make/ElidedLabel.h"
#include "make/MakeButton.h"
#include "make/MakeController.h"
#include "make/MakeCopyOptionsPanel.h"
#include "make/MakeDestinationPanel.h"
#include "make/MakeHeader.h"
#include "make/MakePreviewCard.h"
#include "make/MakeReadinessRow.h"
#include "make/MakeSourcePanel.h"
#include "make/MakeStepCard.h"
#include "make/MakeTabButton.h"
#include "make/SubfolderKeys.h"
#include "store/ContentStore.h"
#include "store/StoreFixture.h"
#include "support/Child.h"
#include "support/FakeDialogs.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

using namespace maketest;

namespace {

// Clicks a check box on its indicator (a stretched box ignores clicks beside its text).
void clickBox(QCheckBox *box)
{
    // x = 6 lands inside the indicator at the box's left edge, and y is the vertical middle.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Keeps a picture of the view once its posted layout requests have run.
void keepSettledGrab(QWidget &widget, const QString &name)
{
    // A layout request can post another one further up.
    for (int round = 0; round < 4; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    keepGrab(widget.grab(), name);
}

// Dialogs that run a step of the test while an alert is up, as events do
// while a real alert waits for its button.
class AlertHookDialogs : public FakeDialogs
{
public:
    int alert(const AlertRequest &request) override
    {
        // The answer is taken from the base before the hook runs, so the hook cannot change it.
        const int answer = FakeDialogs::alert(request);
        if (whileUp)
            std::exchange(whileUp, nullptr)();
        return answer;
    }
    std::function<void()> whileUp;
};

class MakeViewTest : public ::testing::Test
{
protected:
    MakeViewTest()
    {
        m_fixture.setAllMigrationFlags();
        m_store = m_fixture.makeStore();
    }

    MakeView &view()
    {
        // Built lazily so a test can first set settings, items or m_revealShownAtOnce; setUpOrder
        // may also run after, as the view follows store changes.
        if (!m_view) {
            MakeEnvironment environment = MakeEnvironment::standard(*m_store);
            // Every folder asked for is recorded. The answer callback is either called with true
            // at once or parked for the test to call later with true or false. The flag is read at
            // call time, so changing it after view() still takes effect.
            environment.reveal = [this](const QString &folder, const RevealAnswer &answer) {
                m_revealed.append(folder);
                if (m_revealShownAtOnce)
                    answer(true);
                else
                    m_revealAnswers.push_back(answer);
            };
            // Time comes from the fixture clock, so a {date:…} placeholder in the folder template
            // gives a fixed text.
            environment.now = [this] { return m_fixture.clock; };
            m_view = std::make_unique<MakeView>(*m_store, m_dialogs, environment);
            m_view->resize(900, 1100);
            // Showing the view is needed for the isVisible checks on its children to report true.
            m_view->show();
        }
        return *m_view;
    }

    // The folder the originals are written to. Each image records it as its source, so the view
    // finds it as the source folder.
    QString source() const { return m_fixture.tmp.path() + QStringLiteral("/Shoot 2026-01-02"); }

    // A session of five photos with their originals, a cart of two lines and a customer.
    void setUpOrder()
    {
        TagDef album = tag(QStringLiteral("Album"));
        album.colorHex = QStringLiteral("#3A7BD5");
        TagDef wall = tag(QStringLiteral("Wall art"));
        std::vector<ImageItem> items;
        // Three yes, one maybe and one no. Only the second image gets true for the flag argument.
        const Decision decisions[] = { Decision::yes, Decision::yes, Decision::maybe, Decision::no, Decision::yes };
        for (int i = 0; i < 5; ++i) {
            // The names run from IMG_4810 to IMG_4814, and each file holds its own name as
            // content.
            const QString name = QStringLiteral("IMG_%1.jpg").arg(4810 + i);
            writeFile(source() + u'/' + name, name.toUtf8());
            items.push_back(image(name, decisions[i], i == 1, {}, source()));
        }
        // Album is on images 0 and 1, so the Album subfolder line later reads 2 files; Wall art is
        // only on image 1.
        items[0].tagIDs = { album.id };
        items[1].tagIDs = { album.id, wall.id };
        m_store->setItems(items);
        m_store->setFolioTags({ album, wall });
        // The cart lines point at images 0, 1 and 4: three distinct images. That count is the "3
        // ordered images" the source badge and the preview report.
        CartItem print;
        print.title = QStringLiteral("Framed print");
        print.price = 240;
        print.imageIDs = { items[0].id };
        CartItem collage;
        collage.title = QStringLiteral("Collage");
        collage.price = 390;
        collage.imageIDs = { items[1].id, items[4].id };
        m_store->setCart({ print, collage });
        // The default folder name is this customer name followed by " Order", as the preview
        // checks expect.
        m_store->setCustomerName(QStringLiteral("Jane Smith"));
    }

    StoreFixture m_fixture;
    std::unique_ptr<ContentStore> m_store;
    AlertHookDialogs m_dialogs;
    QStringList m_revealed;
    // Whether the file manager shows the folder at once; if not, the answers
    // wait here for the test.
    bool m_revealShownAtOnce = true;
    std::vector<RevealAnswer> m_revealAnswers;
    std::unique_ptr<MakeView> m_view;
};

TEST_F(MakeViewTest, OpensOnExportFilesAndSwitchesTabs)
{
    MakeView &make = view();
    EXPECT_EQ(make.makeTab(), MakeTab::files);
    EXPECT_TRUE(make.tabButton(MakeTab::files)->isChecked());
    EXPECT_EQ(make.header()->description(), QStringLiteral("Organise this order's files into a tidy folder after a sale."));
    EXPECT_EQ(make.header()->symbol(), QStringLiteral("shippingbox.fill"));
    QStringList titles;
    // Only direct children of the page are read, so nested cards are not counted, and the titles
    // come in child order.
    for (const MakeStepCard *card : child<QWidget>(&make, "filesPage")->findChildren<MakeStepCard *>(Qt::FindDirectChildrenOnly))
        titles.append(card->title());
    EXPECT_EQ(
        titles, (QStringList { QStringLiteral("Source folder"), QStringLiteral("What to copy"), QStringLiteral("Destination") }));
    EXPECT_TRUE(child<MakeReadinessRow>(&make, "readinessRow")->isVisible());
    EXPECT_FALSE(child<QWidget>(&make, "slideshowPage")->isVisible());

    QTest::mouseClick(make.tabButton(MakeTab::slideshow), Qt::LeftButton);
    EXPECT_EQ(make.makeTab(), MakeTab::slideshow);
    EXPECT_EQ(make.header()->description(), QStringLiteral("Export the Show as a video to send or share with the client."));
    EXPECT_EQ(make.header()->symbol(), QStringLiteral("film.fill"));
    EXPECT_FALSE(child<QWidget>(&make, "filesPage")->isVisible());
    EXPECT_TRUE(child<MakeStepCard>(&make, "slideshowCard")->isVisible());
    EXPECT_EQ(child<MakeStepCard>(&make, "slideshowCard")->title(), QStringLiteral("Export slideshow video"));
    EXPECT_FALSE(make.tabButton(MakeTab::files)->isChecked());

    // setSlideshowContent reparents the widget into the slideshow card, which then owns it, so the
    // test never deletes it.
    auto *content = new QWidget;
    make.setSlideshowContent(content);
    EXPECT_EQ(make.slideshowContent(), content);
    EXPECT_EQ(content->parentWidget(), child<MakeStepCard>(&make, "slideshowCard"));
    EXPECT_TRUE(content->isVisible());
    keepSettledGrab(make, QStringLiteral("make-slideshow-tab"));
}

TEST_F(MakeViewTest, ACopyOptionIsSaved)
{
    MakeView &make = view();
    clickBox(child<QCheckBox>(child<MakeCopyOptionsPanel>(&make, "copyOptions"), "orderPdfBox"));
    // The setting changes in the store as soon as the box is clicked; the globals file only has it
    // after waitForSaves.
    EXPECT_TRUE(m_store->settings().makeIncludeOrderPDF);
    m_store->waitForSaves();
    // Spaces are stripped so the check holds however the JSON writer lays out its output.
    EXPECT_TRUE(StoreFixture::readBytes(m_fixture.paths.globalsFile())
                    .simplified()
                    .replace(" ", "")
                    .contains("\"makeIncludeOrderPDF\":true"));
    // Maybe is ticked before yes, and the saved list keeps that click order.
    clickBox(child<MakeCopyOptionsPanel>(&make, "copyOptions")->subfolderBox(subfolderkeys::maybe));
    clickBox(child<MakeCopyOptionsPanel>(&make, "copyOptions")->subfolderBox(subfolderkeys::yes));
    EXPECT_EQ(m_store->settings().makeSubfolders, (std::vector<QString> { subfolderkeys::maybe, subfolderkeys::yes }));
}

TEST_F(MakeViewTest, WithoutOriginalsItOffersToLocateThem)
{
    AppSettings settings = m_store->settings();
    settings.tags.clear(); // no studio tags: the hint shows
    m_store->setSettings(settings);
    MakeView &make = view();
    // With no items yet, the found view is hidden and only the locate button shows.
    EXPECT_FALSE(child<QWidget>(child<MakeSourcePanel>(&make, "sourcePanel"), "foundView")->isVisible());
    EXPECT_TRUE(child<QPushButton>(child<MakeSourcePanel>(&make, "sourcePanel"), "locateButton")->isVisible());
    EXPECT_TRUE(child<QLabel>(child<MakeCopyOptionsPanel>(&make, "copyOptions"), "tagsHint")->isVisible());
    EXPECT_FALSE(child<MakePreviewCard>(child<MakeDestinationPanel>(&make, "destination"), "preview")->isVisible());
    // Before an order exists, the status asks for a destination and the make button stays
    // disabled.
    EXPECT_EQ(child<MakeReadinessRow>(&make, "readinessRow")->statusText(), QStringLiteral("Choose a destination folder."));
    EXPECT_FALSE(child<MakeButton>(child<MakeReadinessRow>(&make, "readinessRow"), "makeButton")->isEnabled());

    // Filling the store while the view is open updates the source panel and the tags hint without
    // rebuilding the view.
    setUpOrder();
    EXPECT_TRUE(child<QWidget>(child<MakeSourcePanel>(&make, "sourcePanel"), "foundView")->isVisible());
    EXPECT_EQ(child<ElidedLabel>(child<MakeSourcePanel>(&make, "sourcePanel"), "pathLabel")->text(), source());
    EXPECT_EQ(child<CapsuleLabel>(child<MakeSourcePanel>(&make, "sourcePanel"), "badge")->text(),
        QStringLiteral("All 3 ordered images found here"));
    EXPECT_EQ(child<CapsuleLabel>(child<MakeSourcePanel>(&make, "sourcePanel"), "badge")->symbol(),
        QStringLiteral("checkmark.circle.fill"));
    EXPECT_FALSE(child<QLabel>(child<MakeCopyOptionsPanel>(&make, "copyOptions"), "tagsHint")->isVisible());
}

TEST_F(MakeViewTest, TheFolderNameFollowsTheFieldsAndThePreviewTheOptions)
{
    setUpOrder();
    MakeView &make = view();
    MakeDestinationPanel *destination = child<MakeDestinationPanel>(&make, "destination");
    EXPECT_EQ(child<MakePreviewCard>(destination, "preview")->folderName(), QStringLiteral("Jane Smith Order"));
    EXPECT_EQ(child<MakePreviewCard>(destination, "preview")->parentPath(), source());
    // Only the ordered images go to the folder root, three of them, and the parent path is the
    // source folder because same-as-source is on.
    EXPECT_EQ(child<MakePreviewCard>(destination, "preview")->lineTexts(),
        QStringList { QStringLiteral("Ordered images (folder root) · 3 files") });

    // Selecting everything first makes the typed text replace the template instead of adding to
    // it.
    child<QLineEdit>(destination, "templateField")->selectAll();
    QTest::keyClicks(child<QLineEdit>(destination, "templateField"), QStringLiteral("{date:d MMM yyyy} {customer}"));
    EXPECT_EQ(m_store->settings().makeFolderTemplate, QStringLiteral("{date:d MMM yyyy} {customer}"));
    // The date part comes from the fixture clock, and {customer} is replaced by the customer name.
    EXPECT_EQ(child<MakePreviewCard>(destination, "preview")->folderName(), QStringLiteral("2 Jan 2026 Jane Smith"));

    QCheckBox *album
        = child<MakeCopyOptionsPanel>(&make, "copyOptions")->subfolderBox(subfolderkeys::tagKey(m_store->folioTags()[0].id));
    ASSERT_TRUE(album);
    clickBox(album);
    clickBox(child<QCheckBox>(child<MakeCopyOptionsPanel>(&make, "copyOptions"), "folioBox"));
    // The Album line counts the two tagged images. The .qfo line appears because the Folio box was
    // ticked, and it takes the folder name.
    EXPECT_EQ(child<MakePreviewCard>(destination, "preview")->lineTexts(),
        (QStringList { QStringLiteral("Ordered images (folder root) · 3 files"), QStringLiteral("Album/ · 2 files"),
            QStringLiteral("2 Jan 2026 Jane Smith.qfo") }));

    // Unticking same-as-source with no folder chosen shows the empty destination row and hides the
    // preview.
    clickBox(child<QCheckBox>(destination, "sameAsSourceBox"));
    EXPECT_TRUE(child<QWidget>(destination, "destinationRow")->isVisible());
    EXPECT_EQ(child<ElidedLabel>(destination, "destinationLabel")->text(), QStringLiteral("No destination chosen"));
    EXPECT_FALSE(child<MakePreviewCard>(destination, "preview")->isVisible());

    QTest::mouseClick(child<QToolButton>(destination, "tipButton"), Qt::LeftButton);
    EXPECT_TRUE(destination->showDateTip());
    keepSettledGrab(*child<QFrame>(destination, "makeDateTip"), QStringLiteral("make-date-tip"));
    child<QFrame>(destination, "makeDateTip")->hide();
    // Hiding the tip frame directly also clears showDateTip.
    EXPECT_FALSE(destination->showDateTip());
}

TEST_F(MakeViewTest, MakeFolderRunsAndReportsInTheAlert)
{
    setUpOrder();
    MakeView &make = view();
    MakeReadinessRow *row = child<MakeReadinessRow>(&make, "readinessRow");
    // An order plus the same-as-source destination is enough for the ready status.
    EXPECT_EQ(row->statusText(), QStringLiteral("Ready to create this folder"));
    ASSERT_TRUE(child<MakeButton>(row, "makeButton")->isEnabled());
    keepSettledGrab(make, QStringLiteral("make-export-files"));

    // The spy is set up before the click so a quick finish is not missed.
    QSignalSpy finished(&make.controller(), &MakeController::runFinished);
    QTest::mouseClick(child<MakeButton>(row, "makeButton"), Qt::LeftButton);
    // The status, the progress bar and the disabled button all change during the click itself,
    // before the copy ends.
    EXPECT_EQ(row->statusText(), QStringLiteral("Copying…"));
    EXPECT_TRUE(row->progress()->isVisible());
    EXPECT_FALSE(child<MakeButton>(row, "makeButton")->isEnabled());
    ASSERT_TRUE(finished.wait(10000));
    // The alert can come after runFinished, so the test waits for it separately.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_dialogs.alerts.size() == 1; }));
    EXPECT_EQ(m_dialogs.alerts[0].title, QStringLiteral("Make"));
    EXPECT_EQ(m_dialogs.alerts[0].informativeText,
        QStringLiteral("Copied 3 files to:\n") + source() + QStringLiteral("/Jane Smith Order"));
    EXPECT_EQ(m_dialogs.alerts[0].buttons, QStringList { QStringLiteral("OK") });
    // No result message is left pending once the alert has shown it.
    EXPECT_FALSE(make.controller().resultMessage());
    // The reveal is asked for once, with the folder that was made.
    EXPECT_EQ(m_revealed, QStringList { source() + QStringLiteral("/Jane Smith Order") });
    EXPECT_EQ(row->statusText(), QStringLiteral("Ready to create this folder"));
}

// Without a file manager the made folder cannot be shown: the alert says
// where it is, after the run's own message, and there is one alert.
TEST_F(MakeViewTest, AFolderNoFileManagerShowsIsNamedInTheAlert)
{
    setUpOrder();
    MakeView &make = view();
    m_revealShownAtOnce = false;
    QSignalSpy finished(&make.controller(), &MakeController::runFinished);
    QTest::mouseClick(child<MakeButton>(child<MakeReadinessRow>(&make, "readinessRow"), "makeButton"), Qt::LeftButton);
    // The run does not finish while the reveal answer is held: no alert has appeared yet and the
    // controller still reports running.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_revealAnswers.size() == 1; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_dialogs.alerts.empty());
    EXPECT_TRUE(make.controller().running());

    // Answering false finishes the run inside this call, so finished already counts one. The
    // single alert then joins the summary and the location line.
    m_revealAnswers[0](false);
    EXPECT_EQ(finished.count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !make.controller().resultMessage(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(m_dialogs.alerts.size(), 1u);
    EXPECT_EQ(m_dialogs.alerts[0].informativeText,
        QStringLiteral("Copied 3 files to:\n") + source()
            + QStringLiteral("/Jane Smith Order\n\nNo file manager could show \u201CJane Smith Order\u201D. It is in ") + source()
            + QStringLiteral("."));
    EXPECT_FALSE(make.controller().running());
}

// A file manager that has not answered within the wait does not hold the
// report back; when it then fails, while the alert is up, only the news
// follows.
TEST_F(MakeViewTest, ALateRevealFailureAddsOnlyWhereTheFolderIs)
{
    setUpOrder();
    MakeView &make = view();
    // With a wait of zero, the summary alert goes out without waiting for the reveal answer.
    make.controller().setRevealWait(0);
    m_revealShownAtOnce = false;
    // The failure is delivered while the first alert is up, so a second alert carries only the
    // location line.
    m_dialogs.whileUp = [this] {
        ASSERT_EQ(m_revealAnswers.size(), 1u);
        m_revealAnswers[0](false);
    };
    QTest::mouseClick(child<MakeButton>(child<MakeReadinessRow>(&make, "readinessRow"), "makeButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_dialogs.alerts.size() == 2; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !make.controller().resultMessage(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(m_dialogs.alerts.size(), 2u);
    EXPECT_EQ(m_dialogs.alerts[0].informativeText,
        QStringLiteral("Copied 3 files to:\n") + source() + QStringLiteral("/Jane Smith Order"));
    EXPECT_EQ(m_dialogs.alerts[1].informativeText,
        QStringLiteral("No file manager could show \u201CJane Smith Order\u201D. It is in ") + source() + QStringLiteral("."));
}

TEST_F(MakeViewTest, ARejectedFolderIsExplainedInTheAlert)
{
    setUpOrder();
    MakeView &make = view();
    // The temporary root holds none of the ordered files, which sit in its shoot subfolder. The
    // choice is rejected, and the source keeps its old path.
    m_dialogs.openAnswers.push_back({ m_fixture.tmp.path() });
    QTest::mouseClick(child<QPushButton>(child<MakeSourcePanel>(&make, "sourcePanel"), "changeButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_dialogs.alerts.size() == 1; }));
    EXPECT_TRUE(m_dialogs.alerts[0].informativeText.startsWith(QStringLiteral("That folder doesn't match this order")));
    EXPECT_EQ(child<ElidedLabel>(child<MakeSourcePanel>(&make, "sourcePanel"), "pathLabel")->text(), source());
}

} // namespace
