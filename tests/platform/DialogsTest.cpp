#include "FakeDialogs.h"
#include "QtDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

TEST(FakeDialogs, AnswersInScriptOrderAndRecordsRequests)
{
    FakeDialogs fake;
    Dialogs &dialogs = fake;
    fake.alertAnswers = {0, 1};
    fake.openAnswers = {{"/tmp/a.jpg", "/tmp/folder"}};
    fake.saveAnswers = {QString("/tmp/x.qfo")};

    const AlertRequest question{"Start a new Folio?", "Clears the current photos and cart.", {"New Folio", "Cancel"}};
    EXPECT_EQ(dialogs.alert(question), 0);
    EXPECT_EQ(dialogs.alert(question), 1);
    EXPECT_EQ(dialogs.alert(question), -1);  // nothing scripted: cancelled
    ASSERT_EQ(fake.alerts.size(), 3u);
    EXPECT_EQ(fake.alerts.back(), question);

    OpenPanelRequest open;
    open.chooseFolders = true;
    open.multipleSelection = true;
    EXPECT_EQ(dialogs.openPanel(open), (QStringList{"/tmp/a.jpg", "/tmp/folder"}));
    EXPECT_TRUE(dialogs.openPanel(open).isEmpty());
    ASSERT_EQ(fake.openRequests.size(), 2u);
    EXPECT_TRUE(fake.openRequests.front().chooseFolders);

    SavePanelRequest save;
    save.proposedName = "Untitled.qfo";
    EXPECT_EQ(dialogs.savePanel(save), QString("/tmp/x.qfo"));
    EXPECT_EQ(dialogs.savePanel(save), std::nullopt);
    ASSERT_EQ(fake.saveRequests.size(), 2u);
    EXPECT_EQ(fake.saveRequests.front().proposedName, "Untitled.qfo");
}

namespace {

// Answers the next modal message box once it is up.
void whenAlertShows(std::function<void(QMessageBox &)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no alert shown";
            return;
        }
        act(*box);
    });
}

QPushButton *buttonWithText(QMessageBox &box, const QString &text)
{
    const auto buttons = box.buttons();
    for (QAbstractButton *b : buttons) {
        if (b->text() == text)
            return qobject_cast<QPushButton *>(b);
    }
    return nullptr;
}

} // namespace

TEST(QtDialogs, AlertReturnsTheIndexOfTheChosenButton)
{
    QtDialogs dialogs;
    const AlertRequest request{"Remove this photo from the folio?", "Your original file is not deleted.",
                               {"Remove", "Cancel"}, AlertStyle::Warning};

    whenAlertShows([](QMessageBox &box) {
        EXPECT_EQ(box.text(), "Remove this photo from the folio?");
        EXPECT_EQ(box.informativeText(), "Your original file is not deleted.");
        EXPECT_EQ(box.defaultButton(), buttonWithText(box, "Remove"));
        buttonWithText(box, "Cancel")->click();
    });
    EXPECT_EQ(dialogs.alert(request), 1);

    whenAlertShows([](QMessageBox &box) { buttonWithText(box, "Remove")->click(); });
    EXPECT_EQ(dialogs.alert(request), 0);

    // Escape answers "Cancel".
    whenAlertShows([](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.alert(request), 1);
}

TEST(QtDialogs, AlertWithoutButtonsHasOneOk)
{
    QtDialogs dialogs;
    whenAlertShows([](QMessageBox &box) {
        ASSERT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.buttons().first()->text(), "OK");
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.alert({"Folio", "The Folio could not be saved.", {}}), 0);
}

TEST(QtDialogs, AlertShowsNamesAsPlainText)
{
    QtDialogs dialogs;
    whenAlertShows([](QMessageBox &box) {
        const QList<QLabel *> labels = box.findChildren<QLabel *>();
        int named = 0;
        for (QLabel *label : labels) {
            if (!label->text().contains(QStringLiteral("<b>")))
                continue;
            ++named;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
        EXPECT_EQ(named, 2);
        // "&" in a button is a character, not a shortcut mark.
        ASSERT_EQ(box.buttons().size(), 2);
        EXPECT_EQ(box.buttons().first()->text(), "Keep prices && add");
        box.buttons().first()->click();
    });
    EXPECT_EQ(dialogs.alert({"Remove <b>Anna</b>", "Remove \u201c<b>Print</b>\u201d from the cart?",
                             {"Keep prices & add", "Cancel"}}),
              0);
}

TEST(QtDialogs, EscapePressesTheNamedCancelButton)
{
    QtDialogs dialogs;
    AlertRequest request{"Remove item", "Remove \u201cPrint\u201d from the cart?", {"Remove", "Keep"}};
    request.cancelButton = 1;
    whenAlertShows([](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.alert(request), 1);
}
