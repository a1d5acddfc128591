/*
 * Tests the backups module. backupFileName turns a customer name and a time into a dated .qfo
 * name. backupKeepCount reads the number to keep from Preferences, pruneBackups deletes the oldest
 * .qfo files beyond it, and writeBackup writes a session and then prunes. Pruning goes by
 * modification time, which the tests set by hand so the order does not depend on write speed.
 * Later tests cover unusual customer names and a symbolic link already sitting under a backup's
 * name.
 */
#include "store/Backups.h"

#include "StoreFixture.h"

#include "platform/Preferences.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

// Opens for read and write because setFileTime needs an open file. A failed ASSERT ends only this
// void helper.
void setModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime));
}

QStringList qfoNames(const QString &folder)
{
    QStringList names;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        if (name.endsWith(QLatin1String(".qfo")))
            names << name;
    }
    names.sort();
    return names;
}

} // namespace

TEST(Backups, FileNameTable)
{
    const QDateTime when(QDate(2025, 3, 3), QTime(14, 5, 9));
    // Blanks around the name are trimmed and path separators become spaces. In the third row the
    // colon becomes a space next to the existing one, giving two spaces. Empty, blank-only,
    // newline-only and .. names fall back to Untitled.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("Ann"), QStringLiteral("Ann 2025-03-03 14-05-09.qfo") },
        { QStringLiteral("  Ann/Bo  "), QStringLiteral("Ann Bo 2025-03-03 14-05-09.qfo") },
        { QStringLiteral("\tZoë: Café?\t"), QStringLiteral("Zoë  Café 2025-03-03 14-05-09.qfo") },
        { QString(), QStringLiteral("Untitled 2025-03-03 14-05-09.qfo") },
        { QStringLiteral(" \t "), QStringLiteral("Untitled 2025-03-03 14-05-09.qfo") },
        { QStringLiteral("\n"), QStringLiteral("Untitled 2025-03-03 14-05-09.qfo") },
        { QStringLiteral(".."), QStringLiteral("Untitled 2025-03-03 14-05-09.qfo") },
    };
    // Digits stay Western whatever the user's language.
    const QLocale saved;
    // Only EXPECT checks run before the restore below, so the default locale is always put back
    // for later tests.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    for (const auto &[customer, name] : cases) {
        SCOPED_TRACE(customer.toStdString());
        EXPECT_EQ(backups::backupFileName(customer, when), name);
    }
    // The stamp is local time, whatever time zone the value carries.
    EXPECT_EQ(backups::backupFileName(QStringLiteral("Ann"), when.toUTC()), QStringLiteral("Ann 2025-03-03 14-05-09.qfo"));
    QLocale::setDefault(saved);
}

TEST(Backups, KeepCountAndPruningTable)
{
    struct Case
    {
        const char *what;
        std::optional<QVariant> keep; // none: key absent
        int files;
        int remaining;
    };
    // The keep count is 5 when the key is absent, text or fractional. It is raised to at least 1
    // and capped at 10, so 0 and -4 keep one backup and 50 keeps ten.
    const Case cases[] = {
        { "absent", std::nullopt, 6, 5 },
        { "three", QVariant(3), 6, 3 },
        { "zero", QVariant(0), 6, 1 },
        { "negative", QVariant(-4), 3, 1 },
        { "fifty", QVariant(50), 12, 10 },
        { "text", QVariant(QStringLiteral("lots")), 6, 5 },
        { "fraction", QVariant(2.5), 6, 5 },
        { "fraction as text", QVariant(QStringLiteral("2.5")), 6, 5 },
        { "fewer files than kept", QVariant(7), 4, 4 },
    };
    const QDateTime base(QDate(2025, 3, 3), QTime(9, 0));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("prefs.conf")));
        if (c.keep)
            prefs.setValue(QStringLiteral("ksv.backupKeep"), *c.keep);
        const QString folder = dir.filePath(QStringLiteral("Kestova Backups"));
        QDir().mkpath(folder + QStringLiteral("/old.qfo")); // a folder, never deleted
        QStringList newestFirst;
        for (int i = 0; i < c.files; ++i) {
            // Names sort the other way round from their dates.
            const QString name = QStringLiteral("B%1.qfo").arg(99 - i);
            StoreFixture::writeBytes(folder + QLatin1Char('/') + name, "x");
            setModified(folder + QLatin1Char('/') + name, base.addSecs(60 * i));
            newestFirst.prepend(name);
        }
        // These files are a month older than every backup, yet they must survive because their
        // names do not qualify as backups.
        for (const char *other : { "notes.txt", "UPPER.QFO", ".hidden.qfo" }) {
            StoreFixture::writeBytes(folder + QLatin1Char('/') + QLatin1String(other), "x");
            setModified(folder + QLatin1Char('/') + QLatin1String(other), base.addDays(-30));
        }

        backups::pruneBackups(folder, backups::backupKeepCount(prefs));

        QStringList expected = newestFirst.mid(0, c.remaining);
        expected.sort();
        EXPECT_EQ(qfoNames(folder), expected);
        for (const char *other : { "notes.txt", "UPPER.QFO", ".hidden.qfo", "old.qfo" })
            EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(other))) << other;
    }
}

TEST(Backups, WriteBackupSkipsAnEmptySessionAndPrunesAfterwards)
{
    QTemporaryDir dir;
    Preferences prefs(dir.filePath(QStringLiteral("prefs.conf")));
    prefs.setValue(QStringLiteral("ksv.backupKeep"), 2);
    const QString folder = dir.filePath(QStringLiteral("Kestova Backups"));
    QDir().mkpath(folder);
    const QDateTime t(QDate(2025, 3, 3), QTime(14, 5, 9));

    FolioData session;
    session.customerName = QStringLiteral("Ann");
    // A session with a customer name but no cart lines counts as empty: nothing is written and the
    // call returns false.
    EXPECT_FALSE(backups::writeBackup(session, folder, t, prefs, {}));
    EXPECT_TRUE(qfoNames(folder).isEmpty());

    session.cart.push_back(CartItem {});
    for (int minutes : { 0, 10, 20 }) {
        const QDateTime at = t.addSecs(60 * minutes);
        ASSERT_TRUE(backups::writeBackup(session, folder, at, prefs, {}));
        // Each file's time is set to its stamp after the write. When the third write prunes, the
        // first backup is therefore the oldest, and with a keep count of 2 it goes.
        setModified(folder + QLatin1Char('/') + backups::backupFileName(session.customerName, at), at);
    }
    // Twenty minutes makes the same name as the third backup, so this write overwrites it. The
    // folder still holds only the 14:15 and 14:25 backups.
    ASSERT_TRUE(backups::writeBackup(session, folder, t.addSecs(1200), prefs, {})); // the same second again replaces it
    EXPECT_EQ(qfoNames(folder),
        (QStringList { QStringLiteral("Ann 2025-03-03 14-15-09.qfo"), QStringLiteral("Ann 2025-03-03 14-25-09.qfo") }));
    EXPECT_FALSE(backups::writeBackup(session, dir.filePath(QStringLiteral("missing")), t, prefs, {}));
}

TEST(Backups, NamesFromHostileCustomerNamesStayVisibleDatedAndWithinTheNameLimit)
{
    const QDateTime when(QDate(2025, 3, 3), QTime(14, 5, 9));
    const QString stamp = QStringLiteral(" 2025-03-03 14-05-09.qfo");
    QString emoji;
    for (int i = 0; i < 60; ++i)
        emoji += QStringLiteral("👩‍👩‍👧");
    // Eighty three-byte characters make 240 bytes, more than the 200-byte limit on the customer
    // part checked below, so the name must be cut.
    const QString cjk = QString(80, QChar(0x738B)); // 王, three bytes each
    struct Case
    {
        const char *what;
        QString customer;
        QString expected; // empty: only the limits are checked
    };
    // NUL becomes a space between words, other control characters vanish, and leading dots and
    // blanks are stripped up to the first real character. Inner dots and blanks stay, as in "x.
    // y". A name of only dots and blanks becomes Untitled.
    const Case cases[] = {
        { "NUL inside", QStringLiteral("Ann") + QChar(0) + QStringLiteral("Bo"), QStringLiteral("Ann Bo") + stamp },
        { "control characters", QStringLiteral("Ann\x01\x1f\x7f"), QStringLiteral("Ann") + stamp },
        { "leading dots", QStringLiteral("..Ann"), QStringLiteral("Ann") + stamp },
        { "a dot file", QStringLiteral(".hidden"), QStringLiteral("hidden") + stamp },
        { "dots and a blank", QStringLiteral(". ."), QStringLiteral("Untitled") + stamp },
        { "dots and blanks before a name", QStringLiteral(". .Ann"), QStringLiteral("Ann") + stamp },
        { "a blank after the first dot", QStringLiteral(". .x. y"), QStringLiteral("x. y") + stamp },
        { "sixty emoji", emoji, {} },
        { "eighty CJK characters", cjk, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = backups::backupFileName(c.customer, when);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(name, c.expected);
        }
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_TRUE(name.endsWith(stamp));
        EXPECT_FALSE(name.startsWith(QLatin1Char('.')));
        EXPECT_FALSE(name.contains(QChar(0)));
        // Cut between whole characters: the customer part is a start of the name.
        const QString customer = name.left(name.size() - stamp.size());
        // For the cut rows, the kept customer part must be a prefix of the input. That holds only
        // if the cut drops whole characters from the end.
        EXPECT_TRUE(c.customer.startsWith(customer) || !c.expected.isEmpty());
        EXPECT_FALSE(customer.isEmpty());
        EXPECT_LE(customer.toUtf8().size(), 200);
    }
    // The emoji family is never split inside its joiners.
    const QString cut = backups::backupFileName(emoji, when);
    // Each family is three four-byte emoji and two three-byte joiners, so the customer part's
    // length must be a whole number of families.
    EXPECT_EQ((cut.size() - stamp.size()) % QStringLiteral("👩‍👩‍👧").size(), 0);
}

TEST(Backups, ALongNameBacksUpAndIsPruned)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Kestova Backups"));
    QDir().mkpath(folder);
    FolioData session;
    session.customerName = QString(80, QChar(0x738B));
    session.cart.push_back(CartItem {});
    const QDateTime t(QDate(2025, 3, 3), QTime(14, 5, 9));
    for (int i = 0; i < 3; ++i) {
        // This overload takes the keep count as a number. Three backups ten minutes apart with a
        // keep of 2 leave two, so cut names still match what pruning looks for.
        ASSERT_TRUE(backups::writeBackup(session, folder, t.addSecs(600 * i), 2, {}));
        setModified(
            folder + QLatin1Char('/') + backups::backupFileName(session.customerName, t.addSecs(600 * i)), t.addSecs(600 * i));
    }
    EXPECT_EQ(qfoNames(folder).size(), 2);
}

TEST(Backups, ALinkUnderABackupsNameIsReplacedWhileASavedFolioWritesThroughOne)
{
    const QDateTime t(QDate(2025, 3, 3), QTime(14, 5, 9));
    FolioData session;
    session.customerName = QStringLiteral("Ann");
    session.cart.push_back(CartItem {});
    struct Case
    {
        const char *name;
        bool backup;
    };
    for (const Case &c : { Case { "backup", true }, Case { "saved Folio", false } }) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Kestova Backups"));
        QDir().mkpath(folder);
        // A file outside the folder, and a link to it under the coming name.
        const QString outside = dir.filePath(QStringLiteral("elsewhere.qfo"));
        StoreFixture::writeBytes(outside, "not the program's");
        const QString path = folder + QLatin1Char('/') + backups::backupFileName(session.customerName, t);
        ASSERT_TRUE(QFile::link(outside, path));

        if (c.backup) {
            // A backup replaces the link with a real archive and leaves the outside file's bytes
            // alone.
            ASSERT_TRUE(backups::writeBackup(session, folder, t, 5, {}));
            EXPECT_EQ(StoreFixture::readBytes(outside), QByteArray("not the program's"));
            EXPECT_FALSE(QFileInfo(path).isSymLink());
            EXPECT_TRUE(FolioArchive::unpack(path));
        } else {
            // The photographer's own link, into a synced folder say, stays.
            ASSERT_TRUE(foliofile::writeFolio(session, path, {}));
            EXPECT_TRUE(QFileInfo(path).isSymLink());
            EXPECT_TRUE(FolioArchive::unpack(outside));
        }
    }
}
