#include "Backups.h"

#include "FolioFile.h"

#include "model/SanitizeFileName.h"
#include "model/TextFormat.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

const QString kKeepKey = QStringLiteral("ksv.backupKeep");
constexpr int kDefaultKeep = 5;
constexpr int kMinKeep = 1;
constexpr int kMaxKeep = 10;
// Leaves room for the stamp and ".qfo" within the usual 255-byte name limit.
constexpr qsizetype kMaxCustomerBytes = 200;

// The longest start of text, ending at a character (grapheme) boundary, whose
// UTF-8 form fits in maxBytes; trailing blanks of the cut are trimmed.
QString cutToUtf8Bytes(const QString &text, qsizetype maxBytes)
{
    if (text.toUtf8().size() <= maxBytes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype cut = 0;
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        if (QStringView(text).first(next).toUtf8().size() > maxBytes)
            break;
        cut = next;
    }
    return sanitizefilename::sanitizeFileName(text.first(cut));
}

} // namespace

namespace backups {

QString backupFileName(const QString &customerName, const QDateTime &time)
{
    // Blanks and tabs first; sanitizeFileName then trims line breaks too and
    // turns an empty name into "Untitled".
    QString customer = sanitizefilename::sanitizeFileName(textformat::trimmedOf(customerName, u" \t"));
    // A hidden backup would be invisible to pruning and to the photographer.
    // Dots and the blanks between them go together (". .Ann" is "Ann").
    qsizetype start = 0;
    while (start < customer.size() && (customer.at(start) == QLatin1Char('.') || customer.at(start).isSpace()))
        ++start;
    customer = sanitizefilename::sanitizeFileName(customer.mid(start));
    customer = cutToUtf8Bytes(customer, kMaxCustomerBytes);
    // A fixed locale: the name must not change with the user's language settings.
    static const QLocale britishEnglish(QLocale::English, QLocale::UnitedKingdom);
    const QString stamp = britishEnglish.toString(time.toLocalTime(), QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    return customer + QLatin1Char(' ') + stamp + QStringLiteral(".qfo");
}

int backupKeepCount(const Preferences &prefs)
{
    const qint64 keep = prefs.intValue(kKeepKey).value_or(kDefaultKeep);
    return int(std::clamp<qint64>(keep, kMinKeep, kMaxKeep));
}

void pruneBackups(const QString &folder, int keep)
{
    keep = std::clamp(keep, kMinKeep, kMaxKeep);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks);
    struct Backup
    {
        QString path;
        QDateTime modified;
    };
    std::vector<Backup> backups;
    for (const QFileInfo &info : entries) {
        if (info.suffix() != QLatin1String("qfo"))
            continue;
        backups.push_back({ info.absoluteFilePath(), info.lastModified() });
    }
    // Newest first; a date that cannot be read counts as the distant past.
    std::stable_sort(backups.begin(), backups.end(), [](const Backup &a, const Backup &b) {
        if (a.modified.isValid() != b.modified.isValid())
            return a.modified.isValid();
        return a.modified > b.modified;
    });
    for (std::size_t i = std::size_t(keep); i < backups.size(); ++i)
        QFile::remove(backups[i].path);
}

bool writeBackup(const FolioData &data, const QString &folder, const QDateTime &now, int keep, const QStringList &assetFolders,
    const WriteWatch &watch, const foliofile::Writer &write)
{
    if (data.items.empty() && data.cart.empty())
        return false;
    const QString destination = QDir(folder).filePath(backupFileName(data.customerName, now));
    if (!write(data, destination, assetFolders, watch, AtomicFile::Links::replace))
        return false;
    pruneBackups(folder, keep);
    return true;
}

bool writeBackup(
    const FolioData &data, const QString &folder, const QDateTime &now, const Preferences &prefs, const QStringList &assetFolders)
{
    return writeBackup(data, folder, now, backupKeepCount(prefs), assetFolders);
}

} // namespace backups
