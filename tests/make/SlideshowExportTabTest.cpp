/*
 * Tests the slideshow export tab: its static text helpers, how the export button and photo count
 * follow the store, and the welcome-slide check boxes with All and None. It also checks the tab's
 * place in the Make view's slideshow card and the export flow with fake dialogs: a cancelled save
 * panel, success, a user cancel and a failure. The reveal function handed to the tab records each
 * path it is asked to show. Where a test keeps it, that function also holds the callback reporting
 * that no file manager showed the file. Short slide timings keep the real exports quick.
 */
#include "make/SlideshowExportTab.h"

#include "make/MakeStepCard.h"
#include "make/MakeView.h"
#include "store/StoreFixture.h"
#include "support/Child.h"
#include "support/FakeDialogs.h"
#include "support/RealClick.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The first push button whose whole text matches, including any ellipsis, or null.
QPushButton *button(QWidget &root, const QString &text)
{
    for (QPushButton *b : root.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// True if any label's whole text matches exactly.
bool hasLabel(QWidget &root, const QString &text)
{
    for (QLabel *l : root.findChildren<QLabel *>())
        if (l->text() == text)
            return true;
    return false;
}

class SlideshowExportTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // TMPDIR points into the fixture folder so any temporary file the export writes stays
        // within the test's own folder.
        qputenv("TMPDIR", fixture.tmp.path().toLocal8Bit());
        store = fixture.makeStore();
        AppSettings settings = store->settings();
        // A 0.3 s slide and a 0.1 s dissolve keep the rendered videos short. Music and welcome
        // slides are cleared so each test adds only what it needs.
        settings.slideDuration = 0.3;
        settings.dissolveDuration = 0.1;
        settings.musicTracks.clear();
        settings.musicPath.reset();
        settings.welcomeSlides.clear();
        store->setSettings(settings);
    }

    void addPhoto()
    {
        // A small solid red JPEG becomes the only item in the store; setItems replaces any earlier
        // list.
        QImage image(160, 90, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = fixture.tmp.filePath("photo.jpg");
        ASSERT_TRUE(image.save(path));
        ImageItem item;
        item.filename = "photo.jpg";
        item.originalPath = path;
        store->setItems({ item });
    }

    void setSlides(std::vector<WelcomeSlide> slides)
    {
        AppSettings settings = store->settings();
        settings.welcomeSlides = std::move(slides);
        store->setSettings(settings);
    }

    StoreFixture fixture;
    std::unique_ptr<ContentStore> store;
    FakeDialogs dialogs;
    QStringList revealed;
};

TEST(SlideshowExportTabTexts, Table)
{
    // A blank name gives the bare file name, surrounding spaces are trimmed, and a slash becomes a
    // space.
    EXPECT_EQ(SlideshowExportTab::proposedFileName(" \t "), "Slideshow.mp4");
    EXPECT_EQ(SlideshowExportTab::proposedFileName(" Ada "), "Ada Slideshow.mp4");
    EXPECT_EQ(SlideshowExportTab::proposedFileName("Ada/Bo"), "Ada Bo Slideshow.mp4");
    EXPECT_EQ(SlideshowExportTab::photoCountText(0), "0 photos");
    EXPECT_EQ(SlideshowExportTab::photoCountText(1), "1 photo");
    EXPECT_EQ(SlideshowExportTab::photoCountText(12), "12 photos");
    // 0.999 shows 99%, so the fraction is cut off rather than rounded to the nearest percent.
    EXPECT_EQ(SlideshowExportTab::percentText(0.999), "99%");
    EXPECT_EQ(SlideshowExportTab::percentText(1), "100%");
}

TEST_F(SlideshowExportTabTest, NoImagesAndNoWelcomeSlides)
{
    SlideshowExportTab tab(*store, dialogs, {});
    EXPECT_FALSE(button(tab, "Export video…")->isEnabled());
    EXPECT_TRUE(hasLabel(tab, "0 photos"));
    EXPECT_TRUE(hasLabel(tab, "No welcome slides set up — add them in Settings → Display to include an intro."));
    // No welcome slides means no check boxes at all.
    EXPECT_TRUE(tab.findChildren<QCheckBox *>().isEmpty());
    // Adding a photo after construction enables the button and updates the count, so the tab
    // follows the store.
    addPhoto();
    EXPECT_TRUE(button(tab, "Export video…")->isEnabled());
    EXPECT_TRUE(hasLabel(tab, "1 photo"));
}

TEST_F(SlideshowExportTabTest, WelcomeSlideToggles)
{
    store->setCustomerName("Ada Lovelace");
    WelcomeSlide name;
    name.kind = WelcomeSlide::Kind::customerName;
    name.duration = 6.5;
    WelcomeSlide notice;
    notice.kind = WelcomeSlide::Kind::notice;
    setSlides({ name, notice });
    addPhoto();
    SlideshowExportTab tab(*store, dialogs, {});
    // For looking at: KESTOVA_GRAB=<file.png> keeps a picture of the tab.
    if (qEnvironmentVariableIsSet("KESTOVA_GRAB")) {
        tab.resize(600, 300);
        tab.grab().save(qEnvironmentVariable("KESTOVA_GRAB"));
    }
    // A slide lasting 6.5 s is labelled 6s.
    EXPECT_TRUE(hasLabel(tab, "6s"));
    EXPECT_TRUE(hasLabel(tab, "· " + store->customerDisplayName()));
    ASSERT_EQ(tab.findChildren<QCheckBox *>().size(), 2);

    // None and All check or uncheck every slide in place.
    QList<QPointer<QCheckBox>> boxes;
    for (QCheckBox *box : tab.findChildren<QCheckBox *>())
        boxes.append(box);
    ASSERT_TRUE(realClick(button(tab, "None")));
    EXPECT_EQ(tab.excludedWelcomeIDs(), (QSet<QUuid> { name.id, notice.id }));
    for (QCheckBox *box : tab.findChildren<QCheckBox *>())
        EXPECT_FALSE(box->isChecked());
    ASSERT_TRUE(realClick(button(tab, "All")));
    EXPECT_TRUE(tab.excludedWelcomeIDs().isEmpty());
    for (QCheckBox *box : tab.findChildren<QCheckBox *>())
        EXPECT_TRUE(box->isChecked());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QCheckBox> &box : boxes)
        EXPECT_FALSE(box.isNull());
    // Unchecking the first box excludes only the customer-name slide, the first one set, and the
    // All button stays.
    tab.findChildren<QCheckBox *>().front()->setChecked(false);
    EXPECT_EQ(tab.excludedWelcomeIDs(), QSet<QUuid> { name.id });
    EXPECT_NE(button(tab, "All"), nullptr);
}

TEST_F(SlideshowExportTabTest, SitsInTheMakeSectionsSlideshowCard)
{
    addPhoto();
    WelcomeSlide notice;
    notice.kind = WelcomeSlide::Kind::notice;
    setSlides({ notice });
    MakeView view(*store, dialogs, MakeEnvironment {});
    // Handing the tab to setSlideshowContent makes the view its owner, so it is not deleted here.
    auto *tab = new SlideshowExportTab(*store, dialogs, {});
    view.setSlideshowContent(tab);
    view.setMakeTab(MakeTab::slideshow);
    view.resize(820, 640);
    view.show();
    EXPECT_TRUE(child<MakeStepCard>(&view, "slideshowCard")->isAncestorOf(tab));
    EXPECT_TRUE(tab->isVisible());
    // For looking at: KESTOVA_GRAB_SECTION=<file.png> keeps a picture of the section.
    if (qEnvironmentVariableIsSet("KESTOVA_GRAB_SECTION"))
        view.grab().save(qEnvironmentVariable("KESTOVA_GRAB_SECTION"));
}

TEST_F(SlideshowExportTabTest, SavePanelCancelledDoesNothing)
{
    addPhoto();
    // A customer name of only spaces gives the plain proposed name.
    store->setCustomerName("  ");
    SlideshowExportTab tab(*store, dialogs, [this](const QString &path, const RevealFailed &) { revealed << path; });
    ASSERT_TRUE(realClick(button(tab, "Export video…")));
    // No save answer is queued, so the panel comes back without a path and no export starts.
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].message, "Save the slideshow video");
    EXPECT_EQ(dialogs.saveRequests[0].proposedName, "Slideshow.mp4");
    EXPECT_FALSE(tab.exporter().isExporting());
}

TEST_F(SlideshowExportTabTest, ExportRevealsTheFile)
{
    addPhoto();
    const QString out = fixture.tmp.filePath("show.mp4");
    dialogs.saveAnswers.push_back(out);
    SlideshowExportTab tab(*store, dialogs, [this](const QString &path, const RevealFailed &) { revealed << path; });
    QSignalSpy messages(&tab, &SlideshowExportTab::messageRequested);
    QPushButton *exportButton = button(tab, "Export video…");
    tab.show();
    ASSERT_TRUE(realClick(exportButton));
    EXPECT_TRUE(tab.exporter().isExporting());
    EXPECT_TRUE(exportButton->isHidden()) << "the progress row takes the button's place";
    EXPECT_FALSE(tab.findChild<QProgressBar *>()->isHidden());
    // Polls while processing events, for up to a minute, until reveal is called with the output
    // path.
    QTRY_COMPARE_WITH_TIMEOUT(revealed, QStringList { out }, 60000);
    EXPECT_FALSE(exportButton->isHidden());
    EXPECT_TRUE(QFileInfo(out).size() > 0);
    // A successful export sends no message.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(SlideshowExportTabTest, CancelShowsNoMessage)
{
    addPhoto();
    AppSettings settings = store->settings();
    // Sixty seconds per slide keeps the export running when Cancel is clicked.
    settings.slideDuration = 60;
    store->setSettings(settings);
    dialogs.saveAnswers.push_back(fixture.tmp.filePath("show.mp4"));
    SlideshowExportTab tab(*store, dialogs, [this](const QString &path, const RevealFailed &) { revealed << path; });
    QSignalSpy messages(&tab, &SlideshowExportTab::messageRequested);
    QSignalSpy finished(&tab.exporter(), &SlideshowExporter::finished);
    ASSERT_TRUE(realClick(button(tab, "Export video…")));
    ASSERT_TRUE(realClick(button(tab, "Cancel")));
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(revealed.isEmpty());
    // A cancelled export leaves no file at the chosen path and asks for no reveal.
    EXPECT_FALSE(QFileInfo::exists(fixture.tmp.filePath("show.mp4")));
}

TEST_F(SlideshowExportTabTest, FailureGoesToTheSectionAlert)
{
    addPhoto();
    // The parent folder does not exist, so the export fails.
    dialogs.saveAnswers.push_back(fixture.tmp.filePath("no such folder/show.mp4"));
    SlideshowExportTab tab(*store, dialogs, [this](const QString &path, const RevealFailed &) { revealed << path; });
    QSignalSpy messages(&tab, &SlideshowExportTab::messageRequested);
    ASSERT_TRUE(realClick(button(tab, "Export video…")));
    ASSERT_TRUE(messages.wait(60000));
    // The message wraps the export error's own description.
    EXPECT_TRUE(messages.at(0).at(0).toString().startsWith("Couldn't export the video: The export failed: "));
    EXPECT_TRUE(revealed.isEmpty());
}

// A finished export says where the video went and offers to show it again;
// where no file manager can show it, the card says which folder holds it.
TEST_F(SlideshowExportTabTest, FinishedExportSaysWhereTheVideoIs)
{
    addPhoto();
    const QString out = fixture.tmp.filePath("show.mp4");
    dialogs.saveAnswers.push_back(out);
    // Each reveal call's failure callback is kept so the test can fire one later.
    std::vector<RevealFailed> failures;
    SlideshowExportTab tab(*store, dialogs, [&](const QString &path, const RevealFailed &failed) {
        revealed << path;
        failures.push_back(failed);
    });
    tab.resize(600, 320);
    tab.show();
    QSignalSpy finished(&tab.exporter(), &SlideshowExporter::finished);
    EXPECT_FALSE(hasLabel(tab, QStringLiteral("Saved \u201Cshow.mp4\u201D")));
    QTest::mouseClick(button(tab, "Export video…"), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(revealed, QStringList { out });
    QLabel *saved = nullptr;
    for (QLabel *l : tab.findChildren<QLabel *>())
        if (l->text() == QStringLiteral("Saved \u201Cshow.mp4\u201D"))
            saved = l;
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isVisible());
    QPushButton *showInFolder = button(tab, "Show in Folder");
    ASSERT_NE(showInFolder, nullptr);
    ASSERT_TRUE(showInFolder->isVisible());
    QTest::mouseClick(showInFolder, Qt::LeftButton);
    // Show in Folder asks for the same path again.
    EXPECT_EQ(revealed, (QStringList { out, out }));

    const QString where
        = QStringLiteral("No file manager could show \u201Cshow.mp4\u201D. It is in ") + fixture.tmp.path() + QStringLiteral(".");
    EXPECT_FALSE(hasLabel(tab, where));
    ASSERT_EQ(failures.size(), 2u);
    // Firing the second call's failure callback adds the line naming the folder, which was absent
    // until then.
    failures[1]();
    EXPECT_TRUE(hasLabel(tab, where));
    // For looking at: KESTOVA_GRAB_SAVED=<file.png> keeps a picture of the card.
    if (qEnvironmentVariableIsSet("KESTOVA_GRAB_SAVED"))
        tab.grab().save(qEnvironmentVariable("KESTOVA_GRAB_SAVED"));
}

} // namespace
