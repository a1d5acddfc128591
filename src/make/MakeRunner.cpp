#include "MakeRunner.h"

#include "FileCopy.h"
#include "SubfolderKeys.h"

#include "model/FileNames.h"
#include "model/SanitizeFileName.h"
#include "model/SystemLog.h"
#include "store/TemporaryLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace makerunner {

namespace {

// One planned copy: an image into the order folder (subfolder empty) or into
// one of its subfolders.
struct CopyJob
{
    const ImageItem *image;
    QString subfolder;
};

std::vector<CopyJob> planJobs(
    const std::vector<ImageItem> &items, const QSet<QUuid> &orderedIDs, const std::vector<TagDef> &tags, const Options &options)
{
    std::vector<CopyJob> jobs;
    if (options.copyOrdered) {
        for (const ImageItem &image : items) {
            if (orderedIDs.contains(image.id))
                jobs.push_back({ &image, QString() });
        }
    }
    for (const subfolderkeys::DecisionFolder &row : subfolderkeys::decisionFolders()) {
        if (!options.subfolders.contains(row.key))
            continue;
        for (const ImageItem &image : items) {
            if (image.decision == row.decision)
                jobs.push_back({ &image, row.folderName });
        }
    }
    if (options.subfolders.contains(subfolderkeys::favourite)) {
        for (const ImageItem &image : items) {
            if (image.isFavorite)
                jobs.push_back({ &image, subfolderkeys::favouritesFolderName });
        }
    }
    for (const TagDef &tag : tags) {
        if (!options.subfolders.contains(subfolderkeys::tagKey(tag.id)))
            continue;
        // Never empty, never "." or "..", never holding a slash: it stays inside the order folder.
        const QString folder = sanitizefilename::sanitizeFileName(tag.name);
        for (const ImageItem &image : items) {
            if (std::find(image.tagIDs.begin(), image.tagIDs.end(), tag.id) != image.tagIDs.end())
                jobs.push_back({ &image, folder });
        }
    }
    return jobs;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The folder to copy into: the order folder itself, or its subfolder, made
// when missing. A subfolder must be a real folder, not a link that could lead
// out of the order folder.
Result<QString> targetFolder(const QString &destination, const QString &subfolder)
{
    if (subfolder.isEmpty())
        return destination;
    const QString path = destination + QLatin1Char('/') + subfolder;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(encoded.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return path;
        return Failure { QStringLiteral("\"%1\" is in the way and is not a folder").arg(subfolder) };
    }
    if (::mkdir(encoded.constData(), 0777) != 0 && errno != EEXIST)
        return Failure { systemError(errno) };
    return path;
}

// Checks the target of a copy: a file or link there is replaced by the
// finished copy; a folder or anything else stays and fails the copy.
Result<void> targetIsReplaceable(const QString &target)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(target).constData(), &info) != 0 || S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))
        return {};
    return Failure { S_ISDIR(info.st_mode) ? QStringLiteral("a folder of that name is in the way")
                                           : QStringLiteral("something that is not a file is in the way") };
}

// Removes the temporary files a killed run left in the order folder and in
// its subfolders (one level, never through a link), by the one rule for our
// leftovers: another computer may be making into a shared order folder.
void removeLeftoverCopies(const QString &destination)
{
    temporaryleftovers::removeAtomicLeftovers(destination);
    const QStringList subfolders
        = QDir(destination).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &subfolder : subfolders)
        temporaryleftovers::removeAtomicLeftovers(destination + QLatin1Char('/') + subfolder);
}

// Copies one image into one folder of the order folder, counting the outcome.
void copyFile(const ImageItem &image, const QString &subfolder, const QString &source, const QString &destination,
    std::set<QString> &missing, Summary &result)
{
    const std::optional<QString> name = sourceName(image.filename);
    const QString sourcePath = name ? source + QLatin1Char('/') + *name : QString();
    if (!name || !QFileInfo::exists(sourcePath)) {
        missing.insert(image.filename);
        return;
    }
    const Result<void> copied = [&]() -> Result<void> {
        const Result<QString> folder = targetFolder(destination, subfolder);
        if (!folder)
            return Failure { folder.error() };
        const QString target = *folder + QLatin1Char('/') + *name;
        if (Result<void> replaceable = targetIsReplaceable(target); !replaceable)
            return replaceable;
        return filecopy::copyRegularFile(sourcePath, target, temporaryKind);
    }();
    if (copied) {
        ++result.copied;
    } else {
        ++result.failed;
        systemlog::logSystem(QStringLiteral("Make copy failed for ") + *name + QStringLiteral(": ") + copied.error());
    }
}

} // namespace

std::optional<QString> sourceName(const QString &filename)
{
    const QString name = filenames::lastPathComponent(filename);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0)))
        return std::nullopt;
    return name;
}

std::optional<QString> originalsFolder(const std::vector<ImageItem> &items)
{
    for (const ImageItem &image : items) {
        if (image.originalPath.isEmpty())
            continue;
        const QFileInfo info(image.originalPath);
        if (info.isFile())
            return info.absolutePath();
    }
    return std::nullopt;
}

int countPresent(const QStringList &names, const QString &folder)
{
    int present = 0;
    for (const QString &filename : names) {
        const std::optional<QString> name = sourceName(filename);
        if (name && QFileInfo::exists(folder + QLatin1Char('/') + *name))
            ++present;
    }
    return present;
}

int plannedCopies(
    const std::vector<ImageItem> &items, const QSet<QUuid> &orderedIDs, const std::vector<TagDef> &tags, const Options &options)
{
    return int(planJobs(items, orderedIDs, tags, options).size());
}

Result<Summary> run(const std::vector<ImageItem> &items, const QSet<QUuid> &orderedIDs, const std::vector<TagDef> &tags,
    const QString &source, const QString &destination, const Options &options, const Progress &progress)
{
    std::error_code code;
    const std::filesystem::path folder(QFile::encodeName(destination).toStdString());
    std::filesystem::create_directories(folder, code);
    if (!code && !std::filesystem::is_directory(folder, code) && !code)
        code = std::make_error_code(std::errc::not_a_directory);
    if (code)
        return Failure { QStringLiteral("The folder \u201C%1\u201D could not be created (%2).")
                             .arg(destination, QString::fromLocal8Bit(code.message().c_str())) };

    removeLeftoverCopies(destination);

    Summary result;
    result.destination = destination;
    std::set<QString> missing;
    const std::vector<CopyJob> jobs = planJobs(items, orderedIDs, tags, options);
    const int total = int(jobs.size());
    for (int i = 0; i < total; ++i) {
        copyFile(*jobs[size_t(i)].image, jobs[size_t(i)].subfolder, source, destination, missing, result);
        if (progress)
            progress(i + 1, total);
    }
    for (const QString &name : missing) // std::set of QString sorts by code unit
        result.missing.append(name);
    return result;
}

} // namespace makerunner
