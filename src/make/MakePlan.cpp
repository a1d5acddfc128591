/*
 * Works out from the settings and the images what a Make run would do and whether it may start:
 * the ordered images, the source folder and how many of their files it holds, the destination
 * base, the lines of the order folder's preview, and the readiness rules with the message shown
 * when blocked. Each function works only from its arguments and the makerunner helpers it calls.
 */
#include "MakePlan.h"

#include "MakeRunner.h"
#include "SubfolderKeys.h"

#include "model/SanitizeFileName.h"

#include <algorithm>
#include <array>

namespace makeplan {

namespace {

bool contains(const std::vector<QString> &keys, const QString &key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

template <typename Predicate> int countImages(const std::vector<ImageItem> &items, Predicate predicate)
{
    return int(std::count_if(items.begin(), items.end(), predicate));
}

} // namespace

// Keeps the order of items, not of the ID set; items whose IDs are not in the set are dropped.
std::vector<ImageItem> orderedItems(const std::vector<ImageItem> &items, const QSet<QUuid> &orderedIDs)
{
    std::vector<ImageItem> ordered;
    std::copy_if(items.begin(), items.end(), std::back_inserter(ordered),
        [&orderedIDs](const ImageItem &image) { return orderedIDs.contains(image.id); });
    return ordered;
}

std::optional<QString> sourceFolder(
    const std::optional<QString> &located, const std::vector<ImageItem> &ordered, const std::vector<ImageItem> &items)
{
    // A located folder comes first, then the originals folder of the ordered images, then that of
    // all images.
    if (located)
        return located;
    if (std::optional<QString> folder = makerunner::originalsFolder(ordered))
        return folder;
    return makerunner::originalsFolder(items);
}

std::optional<SourceCheck> sourceCheck(const std::optional<QString> &source, const std::vector<ImageItem> &ordered)
{
    if (!source)
        return std::nullopt;
    QStringList names;
    for (const ImageItem &image : ordered)
        names.append(image.filename);
    // total counts every ordered filename, so two images with the same filename count twice.
    return SourceCheck { makerunner::countPresent(names, *source), int(names.size()) };
}

bool isVerified(const std::optional<SourceCheck> &check)
{
    // total must be at least 1, because with no ordered images found and total are both 0 and
    // would otherwise match.
    return check && check->total >= 1 && check->found == check->total;
}

std::optional<QString> destinationBase(const AppSettings &settings, const std::optional<QString> &source)
{
    // When the folder goes inside the source, there is no base while there is no source.
    if (settings.makeDestSameAsSource)
        return source;
    // An empty chosen path counts as no destination.
    if (settings.makeDestinationPath && !settings.makeDestinationPath->isEmpty())
        return settings.makeDestinationPath;
    return std::nullopt;
}

std::vector<PreviewLine> previewLines(const AppSettings &settings, const std::vector<ImageItem> &items, int orderedCount,
    const std::vector<TagDef> &tags, const QString &folderName)
{
    std::vector<PreviewLine> lines;
    const std::vector<QString> &keys = settings.makeSubfolders;
    if (settings.makeCopyOrdered)
        lines.push_back({ QStringLiteral("Ordered images (folder root)"), orderedCount });
    // The preview lists the decisions as yes, maybe, no.
    const std::array<subfolderkeys::DecisionFolder, 3> &decisions = subfolderkeys::decisionFolders();
    // The three decision rows are visited in this fixed order, whatever order their keys have in
    // the settings.
    for (const int row : { 0, 2, 1 }) {
        const subfolderkeys::DecisionFolder &folder = decisions[size_t(row)];
        if (contains(keys, folder.key))
            lines.push_back({ folder.folderName + QLatin1Char('/'),
                countImages(items, [&folder](const ImageItem &i) { return i.decision == folder.decision; }) });
    }
    if (contains(keys, subfolderkeys::favourite))
        lines.push_back({ subfolderkeys::favouritesFolderName + QLatin1Char('/'),
            countImages(items, [](const ImageItem &i) { return i.isFavorite; }) });
    for (const TagDef &tag : tags) {
        if (!contains(keys, subfolderkeys::tagKey(tag.id)))
            continue;
        // A tag whose key is selected but which is missing from tags gets no line.
        const int count = countImages(
            items, [&tag](const ImageItem &i) { return std::find(i.tagIDs.begin(), i.tagIDs.end(), tag.id) != i.tagIDs.end(); });
        lines.push_back({ sanitizefilename::sanitizeFileName(tag.name) + QLatin1Char('/'), count });
    }
    if (settings.makeIncludeOrderPDF)
        lines.push_back({ folderName + QStringLiteral(".pdf"), std::nullopt });
    if (settings.makeIncludeFolio)
        lines.push_back({ folderName + QStringLiteral(".qfo"), std::nullopt });
    return lines;
}

bool hasCopySelection(const AppSettings &settings)
{
    // Any selected subfolder counts as a copy selection, even one that would match no image.
    return settings.makeCopyOrdered || !settings.makeSubfolders.empty();
}

bool hasAnyOutput(const AppSettings &settings)
{
    return hasCopySelection(settings) || settings.makeIncludeOrderPDF || settings.makeIncludeFolio;
}

bool Readiness::canMake() const
{
    // A run under way, no order folder or no output at all blocks; with only extras chosen the
    // source need not be verified.
    if (running || !hasOrderFolder || !hasAnyOutput)
        return false;
    if (!hasCopySelection)
        return true;
    return sourceVerified;
}

QString Readiness::blockingMessage() const
{
    // The checks go output, then folder, then source; a block with none of these, such as a run
    // under way, gets the last message.
    if (!hasAnyOutput)
        return QStringLiteral("Choose what to copy above.");
    if (!hasOrderFolder)
        return QStringLiteral("Choose a destination folder.");
    if (hasCopySelection && !sourceVerified)
        return QStringLiteral("Verify the source folder first.");
    return QStringLiteral("Not ready yet.");
}

} // namespace makeplan
