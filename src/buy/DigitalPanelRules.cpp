/*
 * Decides what the digital products panel lists and which photos each Add target covers. Photos
 * are copied out of the Folio's items rather than referenced. Tag names are matched without regard
 * to letter case through the default locale. The tagged and all-photo lists follow the order that
 * FileNameOrder gives.
 */
#include "DigitalPanelRules.h"

#include "choose/FileNameOrder.h"
#include "model/AppSettings.h"
#include "model/TagDef.h"

#include <QLocale>

namespace digitalpanelrules {

std::vector<DigitalOption> enabledOptions(const AppSettings &settings)
{
    std::vector<DigitalOption> out;
    // Disabled options are skipped; the enabled ones are copied in stored order.
    for (const DigitalOption &o : settings.digitalOptions)
        if (o.enabled)
            out.push_back(o);
    return out;
}

std::optional<ImageItem> selectedPhoto(const std::vector<ImageItem> &items, const std::optional<QUuid> &selectedPhotoID)
{
    if (!selectedPhotoID)
        return std::nullopt;
    for (const ImageItem &item : items)
        if (item.id == *selectedPhotoID)
            return item;
    return std::nullopt;
}

static std::vector<ImageItem> inFileNameOrder(const std::vector<ImageItem> &items, FileNameOrder &order)
{
    std::vector<ImageItem> out;
    out.reserve(items.size());
    // Each index from the order picks one photo of items, so the output follows the sorted order.
    for (int i : order.sorted(items))
        out.push_back(items[std::size_t(i)]);
    return out;
}

std::vector<ImageItem> photosTagged(
    const std::vector<ImageItem> &items, const std::vector<TagDef> &tags, const QString &name, FileNameOrder &order)
{
    // Lower-casing both sides through the same locale makes "digital" and "DIGITAL" match.
    const QLocale locale;
    const QString wanted = locale.toLower(name);
    const TagDef *tag = nullptr;
    for (const TagDef &t : tags) {
        if (locale.toLower(t.name) == wanted) {
            tag = &t;
            // Only the first tag with a matching name is used; later tags with the same name are
            // never consulted.
            break;
        }
    }
    // With no such tag the result is empty, even when photos exist.
    if (!tag)
        return {};
    std::vector<ImageItem> carrying;
    for (const ImageItem &item : items)
        if (std::find(item.tagIDs.begin(), item.tagIDs.end(), tag->id) != item.tagIDs.end())
            carrying.push_back(item);
    return inFileNameOrder(carrying, order);
}

std::vector<ImageItem> allPhotos(const std::vector<ImageItem> &items, FileNameOrder &order)
{
    return inFileNameOrder(items, order);
}

QString cardSubtitle(const DigitalOption &option)
{
    return option.perImage ? QStringLiteral("One file per photo") : QStringLiteral("Single item · no files");
}

QString cardSymbol(const DigitalOption &option)
{
    return option.perImage ? QStringLiteral("doc.on.doc") : QStringLiteral("play.square.stack");
}

std::vector<TargetItem> targetMenu(const std::optional<ImageItem> &selected, int taggedCount, int allCount)
{
    std::vector<TargetItem> menu;
    // The picked-photo entry appears only while that photo is still in the Folio, and it is always
    // enabled.
    if (selected)
        menu.push_back({ Target::selected, QStringLiteral("Add selected (") + selected->filename + QLatin1Char(')'), true });
    // Targets with a count of zero stay in the menu but are disabled.
    menu.push_back({ Target::tagged, QStringLiteral("For photos tagged “Digital” (%1)").arg(taggedCount), taggedCount > 0 });
    menu.push_back({ Target::all, QStringLiteral("For all photos (%1)").arg(allCount), allCount > 0 });
    return menu;
}

std::vector<ImageItem> targetPhotos(const std::vector<ImageItem> &items, const std::vector<TagDef> &tags, Target target,
    const std::optional<QUuid> &selectedPhotoID, FileNameOrder &order)
{
    switch (target) {
    case Target::selected:
        // The picked photo yields at most one photo, so no ordering is applied.
        if (auto photo = selectedPhoto(items, selectedPhotoID))
            return { *photo };
        return {};
    case Target::tagged:
        return photosTagged(items, tags, QStringLiteral("Digital"), order);
    case Target::all:
        return allPhotos(items, order);
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

} // namespace digitalpanelrules
