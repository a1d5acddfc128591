/*
 * Checks that studio imports and the logo chooser turn away unusable files and say why: a FIFO in
 * place of a file, or a PDF logo whose page is too large. Each case queues the file as the fake
 * open panel's answer and clicks the button. It then waits for the alert or the refusal label,
 * checks that the FIFO's watchdog did not fire, and compares the stored settings and frames with
 * their earlier state.
 */
#include "SettingsFixture.h"

#include "support/RealClick.h"
#include "support/TestFifo.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using SettingsRefusedFilesTest = SettingsFixture;

// A FIFO chosen in any studio import is refused at once, and the pane says
// which file and why; nothing is added.
TEST_F(SettingsRefusedFilesTest, AFifoChosenInAStudioImportIsRefusedWithAnAlert)
{
    // Each import names its tab, the section title and the button's object name.
    struct Import
    {
        SettingsTab tab;
        const char *section;
        const char *button;
    };
    const Import imports[] = {
        { SettingsTab::display, "Music", "addSongs" },
        { SettingsTab::display, "Welcome slides", "chooseIntroMusic" },
        { SettingsTab::display, "Welcome slides", "addImageSlides" },
        { SettingsTab::rooms, "Room images", "importRooms" },
        { SettingsTab::products, "Frames", "importSwatches" },
    };
    // Welcome slides are switched on before the baseline is taken, so the snapshot already holds
    // that setting and the comparisons see only what an import would add.
    edit([](AppSettings &s) { s.showWelcomeSlides = true; });
    const AppSettings before = store->settings();
    const size_t framesBefore = store->frames().size();
    for (const Import &import : imports) {
        SCOPED_TRACE(import.button);
        const QString path = fixture.tmp.filePath(QStringLiteral("pipe.jpg"));
        TestFifo fifo(path);
        ASSERT_TRUE(fifo.made());
        open(import.tab);
        // Alerts are cleared each round so that the single expected alert belongs to this import.
        dialogs.alerts.clear();
        dialogs.openAnswers.push_back({ path });
        ASSERT_TRUE(realClick(child<QPushButton>(section(import.section), QString::fromUtf8(import.button))));
        QTRY_COMPARE(dialogs.alerts.size(), 1u);
        EXPECT_FALSE(fifo.watchdogFired());
        EXPECT_EQ(dialogs.alerts[0].title, QStringLiteral("\u201Cpipe.jpg\u201D could not be added"));
        EXPECT_EQ(dialogs.alerts[0].informativeText, QStringLiteral("Not a regular file."));
        EXPECT_EQ(store->settings().musicTracks.size(), before.musicTracks.size());
        EXPECT_EQ(store->settings().welcomeMusicPath, before.welcomeMusicPath);
        EXPECT_EQ(store->settings().roomScenes.size(), before.roomScenes.size());
        EXPECT_EQ(store->settings().welcomeSlides.size(), before.welcomeSlides.size());
        EXPECT_EQ(store->frames().size(), framesBefore);
        // Destroying the pane and removing the path lets the next round open a new pane and make a
        // new FIFO at the same path.
        view.reset();
        QFile::remove(path);
    }
}

// A logo that cannot be copied says why under the button.
TEST_F(SettingsRefusedFilesTest, ALogoThatCannotBeCopiedSaysWhy)
{
    const QString path = fixture.tmp.filePath(QStringLiteral("logo.png"));
    TestFifo fifo(path);
    ASSERT_TRUE(fifo.made());
    open(SettingsTab::pricing);
    QWidget *pdf = section("Order PDF");
    dialogs.openAnswers.push_back({ path });
    ASSERT_TRUE(realClick(child<QPushButton>(pdf, QStringLiteral("chooseLogo"))));
    auto *refusal = child<QLabel>(pdf, QStringLiteral("logoRefusal"));
    QTRY_VERIFY(refusal->isVisible());
    EXPECT_FALSE(fifo.watchdogFired());
    // The label carries the reason without the trailing full stop that the import alert has.
    EXPECT_EQ(refusal->text(), QStringLiteral("That logo cannot be used: Not a regular file"));
    EXPECT_FALSE(store->settings().logoPath.has_value());
}

// A PDF whose page cannot be drawn says why under the button once its
// drawing gives up.
TEST_F(SettingsRefusedFilesTest, APdfLogoThatCannotBeDrawnSaysWhy)
{
    const QString path = fixture.tmp.filePath(QStringLiteral("huge.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A one-page PDF with a 20000 by 20000 point media box and no content, so only its page size
    // is at stake.
    file.write("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
               "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
               "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 20000 20000] >> endobj\n"
               "trailer << /Root 1 0 R >>\n%%EOF\n");
    file.close();
    open(SettingsTab::pricing);
    QWidget *pdf = section("Order PDF");
    dialogs.openAnswers.push_back({ path });
    ASSERT_TRUE(realClick(child<QPushButton>(pdf, QStringLiteral("chooseLogo"))));
    auto *refusal = child<QLabel>(pdf, QStringLiteral("logoRefusal"));
    // Drawing happens after the click returns, so the refusal is waited for; no logo path is
    // stored.
    QTRY_VERIFY(refusal->isVisible());
    EXPECT_EQ(refusal->text(), QStringLiteral("That logo cannot be used: The PDF's page is too large to use as a logo."));
    EXPECT_FALSE(store->settings().logoPath.has_value());
}

} // namespace
