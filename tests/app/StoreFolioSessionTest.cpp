#include "app/StoreFolioSession.h"

#include "app/AppNotifications.h"
#include "app/FolioCommands.h"
#include "platform/Preferences.h"
#include "store/ContentStore.h"
#include "store/StoragePaths.h"
#include "store/StoreEnvironment.h"
#include "support/FakeDialogs.h"
#include "support/QtTryAsserts.h"
#include "support/ReadsLeftBehind.h"
#include "support/TestGate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

class StoreFolioSessionTest : public ::testing::Test
{
protected:
    QStringList backups() const { return QDir(m_paths.backupsFolder()).entryList({ QStringLiteral("*.qfo") }, QDir::Files); }

    QTemporaryDir m_dir;
    StoragePaths m_paths { m_dir.filePath("data"), m_dir.filePath("docs") };
    Preferences m_preferences { m_dir.filePath("prefs.ini") };
    ContentStore m_store { StoreEnvironment { m_paths, m_preferences, {}, [] { return std::vector<quint32> { 1 }; }, {} } };
    StoreFolioSession m_session { m_store };
    FakeDialogs m_dialogs;
    AppNotifications m_notifications;
    FolioCommands m_commands { m_session, m_dialogs, m_notifications, {} };
};

} // namespace

TEST_F(StoreFolioSessionTest, QuitBackupOnlyWhenTheSessionHasWork)
{
    m_session.writeBackup();
    m_store.waitForFolioWrites();
    EXPECT_TRUE(backups().isEmpty());
    m_store.addCustomItem();
    m_session.writeBackup(); // in the background
    m_store.waitForFolioWrites();
    EXPECT_EQ(backups().size(), 1);
}

TEST_F(StoreFolioSessionTest, SaveAsThenSaveThenOpenThroughTheMenuCommands)
{
    m_store.addCustomItem();
    const QString file = m_dir.filePath("Client.qfo");
    m_dialogs.saveAnswers.push_back(file);
    m_commands.saveFolio();
    m_store.waitForFolioWrites(); // the archive is written in the background
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(m_store.currentFolioURL(), QUrl::fromLocalFile(file));

    // Later saves go to the same file without a panel.
    m_commands.saveFolio();
    m_store.waitForFolioWrites();
    EXPECT_EQ(m_dialogs.saveRequests.size(), 1u);

    // Opening over a session with work: the session goes into a backup first.
    m_store.addCustomItem();
    ASSERT_EQ(m_store.cart().size(), 2u);
    m_dialogs.openAnswers.push_back({ file });
    m_commands.openFolio();
    m_store.waitForFolioWrites();
    EXPECT_EQ(m_store.cart().size(), 1u);
    EXPECT_EQ(backups().size(), 1);
    EXPECT_TRUE(m_dialogs.alerts.empty());

    // A file that is no Folio: told, and the session stays.
    const QString junk = m_dir.filePath("junk.qfo");
    QFile out(junk);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a folio");
    out.close();
    m_dialogs.openAnswers.push_back({ junk });
    m_commands.openFolio();
    ASSERT_EQ(m_dialogs.alerts.size(), 1u);
    EXPECT_EQ(m_dialogs.alerts.front().informativeText, "That file could not be opened as a Folio.");
    EXPECT_EQ(m_store.cart().size(), 1u);
}

// Save Folio while a line's picture is still being drawn, then Open Folio of
// that same file: the alert says the Folio is still being saved, and the
// session stays; once the save has landed, the file opens as it was saved.
TEST_F(StoreFolioSessionTest, OpeningTheFolioWhoseSaveHasNotLandedSaysItIsStillBeingSaved)
{
    TestGate gate;
    ReadsLeftBehind end(gate);
    const QString file = m_dir.filePath("Client.qfo");
    m_store.setCustomerName(QStringLiteral("old"));
    m_dialogs.saveAnswers.push_back(file);
    m_commands.saveFolio();
    ASSERT_TRUE(m_store.waitForFolioWrites());

    m_store.setCustomerName(QStringLiteral("new"));
    CartItem line;
    line.title = QStringLiteral("Canvas");
    m_store.addCartLine(line, [wait = gate.waiter()] {
        wait();
        QImage picture(QSize(40, 30), QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return Result<QImage>(picture);
    });
    ASSERT_TRUE(gate.reached(1));
    m_commands.saveFolio(); // to the current Folio, waiting for the picture
    m_dialogs.openAnswers.push_back({ file });
    m_commands.openFolio();
    ASSERT_EQ(m_dialogs.alerts.size(), 1u);
    EXPECT_EQ(m_dialogs.alerts.front().title, "Folio");
    EXPECT_EQ(m_dialogs.alerts.front().informativeText, "That Folio is still being saved. Try again in a moment.");
    EXPECT_EQ(m_store.customerName(), QStringLiteral("new"));

    gate.open();
    QTRY_COMPARE(m_store.cartPicturesPending(), 0);
    ASSERT_TRUE(m_store.waitForFolioWrites());
    m_dialogs.openAnswers.push_back({ file });
    m_commands.openFolio();
    EXPECT_EQ(m_dialogs.alerts.size(), 1u);
    EXPECT_EQ(m_store.customerName(), QStringLiteral("new"));
    ASSERT_EQ(m_store.cart().size(), 1u);
    EXPECT_FALSE(m_store.cart()[0].thumbnailPath.isEmpty());
}
