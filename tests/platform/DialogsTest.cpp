/*
 * Checks the dialog interface twice: through a scripted fake that hands out prepared answers and
 * records every request, and through the Qt implementation with real message boxes and file
 * dialogs. Each Qt test queues a zero-delay timer and then makes the blocking call. The timer
 * fires inside the dialog's modal loop, finds the dialog and clicks, presses a key or accepts, and
 * that ends the call so its return value can be checked. The panel tests share a preferences file,
 * so the folder last used carries over into a later QtDialogs instance.
 */
#include "app/GrabSupport.h"
#include "platform/Preferences.h"
#include "platform/QtDialogs.h"
#include "support/ButtonWithText.h"
#include "support/FakeDialogs.h"
#include "support/RealClick.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

TEST(FakeDialogs, AnswersInScriptOrderAndRecordsRequests)
{
    FakeDialogs fake;
    // The calls go through the base interface, as the program makes them, while the fake's own
    // members are used to script answers and read back requests.
    Dialogs &dialogs = fake;
    // Each scripted list is used front to back, one entry per call. Two alerts answer 0 and then
    // 1, and the third finds nothing left and reports a cancel.
    fake.alertAnswers = { 0, 1 };
    fake.openAnswers = { { "/tmp/a.jpg", "/tmp/folder" } };
    fake.saveAnswers = { QString("/tmp/x.qfo") };

    const AlertRequest question { "Start a new Folio?", "Clears the current photos and cart.", { "New Folio", "Cancel" } };
    EXPECT_EQ(dialogs.alert(question), 0);
    EXPECT_EQ(dialogs.alert(question), 1);
    EXPECT_EQ(dialogs.alert(question), -1); // nothing scripted: cancelled
    ASSERT_EQ(fake.alerts.size(), 3u);
    EXPECT_EQ(fake.alerts.back(), question);

    OpenPanelRequest open;
    open.chooseFolders = true;
    open.multipleSelection = true;
    EXPECT_EQ(dialogs.openPanel(open), (QStringList { "/tmp/a.jpg", "/tmp/folder" }));
    // With no scripted answer left, the open panel returns an empty list, the same as a cancelled
    // panel.
    EXPECT_TRUE(dialogs.openPanel(open).isEmpty());
    ASSERT_EQ(fake.openRequests.size(), 2u);
    EXPECT_TRUE(fake.openRequests.front().chooseFolders);

    SavePanelRequest save;
    save.proposedName = "Untitled.qfo";
    EXPECT_EQ(dialogs.savePanel(save), QString("/tmp/x.qfo"));
    // An unscripted save panel answers std::nullopt, the cancelled case.
    EXPECT_EQ(dialogs.savePanel(save), std::nullopt);
    ASSERT_EQ(fake.saveRequests.size(), 2u);
    EXPECT_EQ(fake.saveRequests.front().proposedName, "Untitled.qfo");
}

namespace {

// Acts on the next modal dialog of that kind once it is up.
template <class Dialog> void whenModalShows(std::function<void(Dialog &)> act)
{
    // The timer is queued before the blocking call starts and runs only once the dialog's modal
    // loop processes events, so by then the active modal widget is the dialog. If it is not a
    // dialog of the expected kind, the failure is recorded and nothing is closed.
    QTimer::singleShot(0, qApp, [act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no " << Dialog::staticMetaObject.className() << " shown";
            return;
        }
        act(*dialog);
    });
}

// Answers the next modal message box once it is up.
void whenAlertShows(std::function<void(QMessageBox &)> act)
{
    whenModalShows<QMessageBox>(std::move(act));
}

} // namespace

TEST(QtDialogs, AlertReturnsTheIndexOfTheChosenButton)
{
    QtDialogs dialogs;
    const AlertRequest request { "Remove this photo from the folio?", "Your original file is not deleted.",
        { "Remove", "Cancel" }, AlertStyle::Warning };

    whenAlertShows([](QMessageBox &box) {
        EXPECT_EQ(box.text(), "Remove this photo from the folio?");
        EXPECT_EQ(box.informativeText(), "Your original file is not deleted.");
        EXPECT_EQ(box.defaultButton(), buttonWithText(box, "Remove"));
        ASSERT_TRUE(realClick(buttonWithText(box, "Cancel")));
    });
    // The answer is the position in the request's button list: "Cancel" is second, so 1.
    EXPECT_EQ(dialogs.alert(request), 1);

    whenAlertShows([](QMessageBox &box) { ASSERT_TRUE(realClick(buttonWithText(box, "Remove"))); });
    EXPECT_EQ(dialogs.alert(request), 0);

    // Escape answers "Cancel".
    whenAlertShows([](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); });
    // No cancelButton is set here, yet Escape still answers 1, the button labelled "Cancel".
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
    // An empty button list gives a single OK button, so even Escape can only answer 0.
    EXPECT_EQ(dialogs.alert({ "Folio", "The Folio could not be saved.", {} }), 0);
}

TEST(QtDialogs, AlertShowsNamesAsPlainText)
{
    QtDialogs dialogs;
    whenAlertShows([](QMessageBox &box) {
        const QList<QLabel *> labels = box.findChildren<QLabel *>();
        // The labels whose text holds a literal "<b>" are the message and the informative text.
        // Both must be plain text, so the tags are shown and not taken as markup.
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
        // The "&" requested comes back doubled as "&&", which Qt shows as one ampersand instead of
        // taking it as a shortcut mark.
        EXPECT_EQ(box.buttons().first()->text(), "Keep prices && add");
        ASSERT_TRUE(realClick(box.buttons().first()));
    });
    EXPECT_EQ(dialogs.alert(
                  { "Remove <b>Anna</b>", "Remove \u201c<b>Print</b>\u201d from the cart?", { "Keep prices & add", "Cancel" } }),
        0);
}

TEST(QtDialogs, EscapePressesTheNamedCancelButton)
{
    QtDialogs dialogs;
    AlertRequest request { "Remove item", "Remove \u201cPrint\u201d from the cart?", { "Remove", "Keep" } };
    // No button is named "Cancel", so cancelButton points Escape at "Keep", index 1.
    request.cancelButton = 1;
    whenAlertShows([](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.alert(request), 1);
}

// On an alert whose first button destroys something, every key a person
// presses out of habit keeps what is there.
TEST(QtDialogs, ReturnOnADestructiveAlertChoosesTheButtonThatKeeps)
{
    AlertRequest removeLine { "Remove item", "Remove \u201cPrint\u201d from the cart?", { "Remove", "Keep" },
        AlertStyle::Warning };
    removeLine.cancelButton = 1;
    AlertRequest removePhoto { "Remove this photo from the folio?", "Your original file is not deleted.", { "Remove", "Cancel" },
        AlertStyle::Warning };
    // Each request is copied, so setting destructive leaves the originals alone. Two requests
    // times four keys make eight alerts, each with a fresh QtDialogs.
    for (AlertRequest request : { removeLine, removePhoto }) {
        request.destructive = true;
        const QString keep = request.buttons.at(1);
        SCOPED_TRACE(keep.toStdString());
        for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape }) {
            SCOPED_TRACE(int(key));
            QtDialogs dialogs;
            whenAlertShows([keep, key](QMessageBox &box) {
                QPushButton *kept = buttonWithText(box, keep);
                EXPECT_EQ(box.defaultButton(), kept);
                EXPECT_EQ(box.escapeButton(), kept);
                // On a destructive alert the keeping button is both the default and the escape
                // button, and "Remove" is not the default.
                EXPECT_FALSE(buttonWithText(box, "Remove")->isDefault());
                // The key goes where a person's key goes: to the focused
                // button, once the alert has the keyboard.
                const bool active = QTest::qWaitForWindowActive(&box);
                QWidget *focused = QApplication::focusWidget();
                // If the alert never gets the keyboard, it is rejected so the blocking alert call
                // returns instead of waiting forever.
                if (!active || !focused || !box.isAncestorOf(focused)) {
                    ADD_FAILURE() << "no button of the alert has the focus";
                    box.reject();
                    return;
                }
                EXPECT_EQ(focused, kept);
                // box.grab() renders the alert to a pixmap, which is passed to keepGrab under a
                // name ending in the keeping button's text.
                keepGrab(box.grab(), QStringLiteral("alert-destructive-") + keep);
                QTest::keyClick(focused, key);
            });
            // Every key, including Return, Enter and Space, must answer 1, the button that keeps.
            EXPECT_EQ(dialogs.alert(request), 1);
        }
    }
}

// An alert reads like a finished program's: bold message, plain texts, a
// sensible width and the program's icon, also for a warning.
TEST(QtDialogs, AlertShowsBoldMessagePlainTextsIconAndWidth)
{
    for (AlertStyle style : { AlertStyle::Informational, AlertStyle::Warning }) {
        SCOPED_TRACE(int(style));
        QtDialogs dialogs;
        whenAlertShows([](QMessageBox &box) {
            auto *message = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
            ASSERT_NE(message, nullptr);
            ASSERT_NE(informative, nullptr);
            EXPECT_TRUE(message->font().bold());
            EXPECT_FALSE(informative->font().bold());
            EXPECT_EQ(message->textFormat(), Qt::PlainText);
            EXPECT_EQ(informative->textFormat(), Qt::PlainText);
            EXPECT_EQ(informative->text(), "<b>Not bold</b> and not markup.");
            EXPECT_FALSE(box.iconPixmap().isNull());
            // The width must lie between alertTextWidth and twice that value.
            EXPECT_GE(box.width(), QtDialogs::alertTextWidth);
            EXPECT_LT(box.width(), 2 * QtDialogs::alertTextWidth);
            // The informative sentence fits on one or two lines, not one word a line.
            EXPECT_LE(informative->height(), 3 * informative->fontMetrics().lineSpacing());
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        EXPECT_EQ(dialogs.alert({ "Folio", "<b>Not bold</b> and not markup.", {}, style }), 0);
    }
}

namespace {

// Answers the next modal file dialog once it is up.
void whenPanelShows(std::function<void(QFileDialog &)> act)
{
    whenModalShows<QFileDialog>(std::move(act));
}

} // namespace

// Panels start in Documents the first time, then where the last one was
// left, also in the next run; they are large enough for the list's columns.
TEST(QtDialogs, PanelsStartInDocumentsThenInTheFolderLastUsed)
{
    // Documents is created if it is missing, because the first panel is expected to open there.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString shoot = elsewhere.filePath("Shoot");
    ASSERT_TRUE(QDir().mkpath(shoot));
    QFile photo(shoot + "/a.jpg");
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.close();
    // The preferences live in an ini file inside the temporary folder, so the second QtDialogs
    // below reads what the first one stored.
    Preferences preferences(elsewhere.filePath("prefs.ini"));

    {
        QtDialogs dialogs(nullptr, &preferences);
        whenPanelShows([&](QFileDialog &panel) {
            EXPECT_EQ(QDir(panel.directory()).canonicalPath(), QDir(documents).canonicalPath());
            // 900 wide, or nine tenths of a smaller screen (the offscreen one is 800 wide).
            const QRect area = panel.screen()->availableGeometry();
            // Example: on a screen whose available area is 800 wide, 800 * 9 / 10 = 720, which is
            // less than the 900 of panelSize, so the panel is 720 wide.
            EXPECT_EQ(panel.width(), std::min(QtDialogs::panelSize.width(), area.width() * 9 / 10));
            EXPECT_EQ(panel.viewMode(), QFileDialog::Detail);
            // Size, type and date show whole; the names take the rest.
            auto *list = panel.findChild<QTreeView *>(QStringLiteral("treeView"));
            ASSERT_NE(list, nullptr);
            // Column 0, the names, takes the spare width, and column 3 is sized to its contents.
            EXPECT_EQ(list->header()->sectionResizeMode(0), QHeaderView::Stretch);
            EXPECT_EQ(list->header()->sectionResizeMode(3), QHeaderView::ResizeToContents);
            panel.setDirectory(shoot);
            panel.selectFile(shoot + "/a.jpg");
            // accept is called by name through the meta-object system, so the dialog's own accept
            // runs and returns the selection as a real choice would.
            QMetaObject::invokeMethod(&panel, "accept");
        });
        // The open request is default-built, and the answer is the selected file's absolute path.
        EXPECT_EQ(dialogs.openPanel({}), QStringList { QFileInfo(shoot + "/a.jpg").absoluteFilePath() });

        whenPanelShows([&](QFileDialog &panel) {
            // The save panel opens in the folder the open panel was left in, even though it is
            // then cancelled.
            EXPECT_EQ(QDir(panel.directory()).canonicalPath(), QDir(shoot).canonicalPath());
            panel.reject();
        });
        SavePanelRequest save;
        save.proposedName = "Untitled.qfo";
        EXPECT_EQ(dialogs.savePanel(save), std::nullopt);
    }
    // The next run.
    QtDialogs later(nullptr, &preferences);
    EXPECT_EQ(QDir(later.lastFolder()).canonicalPath(), QDir(shoot).canonicalPath());
}

TEST(QtDialogs, StartFolderTable)
{
    QTemporaryDir dir;
    const QString a = dir.path();
    const QString gone = dir.filePath("gone");
    // Each row gives the requested folder, the folder last used and the expected start. A
    // requested folder that exists wins, then the last used one, then the fallback.
    const struct
    {
        const char *name;
        QString requested, lastUsed, expected;
    } cases[] = {
        { "first time", {}, {}, "DOCS" },
        { "last used", {}, a, a },
        { "requested wins", a, "/", a },
        { "vanished folders fall back", gone, gone, "DOCS" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // "DOCS" is passed as the fallback. It is only a marker, not a real folder, so each result
        // shows which branch chose it.
        EXPECT_EQ(QtDialogs::startFolder(c.requested, c.lastUsed, "DOCS"), c.expected);
    }
}
