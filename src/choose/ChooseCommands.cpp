/*
 * Carries out the Choose section's photo commands on a ContentStore held by reference. Decisions
 * go straight to the store. Favourite and tag toggles first use allOrNone to pick the ids the
 * store must flip. Lookups search the store's items one by one, so an id the store lacks reads as
 * neither favourite nor tagged. Quick tagging resolves a typed name to a known or new tag and only
 * ever adds it, and removal asks through Dialogs before it changes the store.
 */
#include "ChooseCommands.h"

#include "ChooseTexts.h"
#include "QuickTag.h"

#include "platform/Dialogs.h"
#include "store/ContentStore.h"

#include <algorithm>

namespace {

// Linear scan of the store's items by id; null when no item has it. The pointer refers into
// store.items(), so callers use it at once and do not keep it.
const ImageItem *find(const ContentStore &store, const QUuid &id)
{
    const auto &items = store.items();
    const auto it = std::find_if(items.begin(), items.end(), [&](const ImageItem &item) { return item.id == id; });
    return it == items.end() ? nullptr : &*it;
}

bool carries(const ImageItem &item, const QUuid &tagID)
{
    return std::find(item.tagIDs.begin(), item.tagIDs.end(), tagID) != item.tagIDs.end();
}

// The ids to toggle for an all-or-none change: those that lack the property
// when any does, else all of them.
template <typename Has> QList<QUuid> allOrNone(const QList<QUuid> &ids, Has has)
{
    QList<QUuid> lacking;
    std::copy_if(ids.begin(), ids.end(), std::back_inserter(lacking), [&](const QUuid &id) { return !has(id); });
    // Example: ids A, B, C with only B a favourite give lacking A, C, so those two flip on and B
    // stays. With all three favourites, lacking is empty and all three flip off.
    return lacking.isEmpty() ? ids : lacking;
}

} // namespace

ChooseCommands::ChooseCommands(ContentStore &store)
    : m_store(store)
{
}

void ChooseCommands::setDecision(const QList<QUuid> &ids, Decision decision)
{
    m_store.setDecisions(decision, ids);
}

bool ChooseCommands::isFavourite(const QUuid &id) const
{
    const ImageItem *item = find(m_store, id);
    return item && item->isFavorite;
}

bool ChooseCommands::hasTag(const QUuid &id, const TagDef &tag) const
{
    const ImageItem *item = find(m_store, id);
    return item && carries(*item, tag.id);
}

void ChooseCommands::toggleFavourite(const QList<QUuid> &ids)
{
    if (ids.isEmpty())
        return;
    m_store.toggleFavorites(allOrNone(ids, [this](const QUuid &id) { return isFavourite(id); }));
}

void ChooseCommands::toggleTag(const TagDef &tag, const QList<QUuid> &ids)
{
    if (ids.isEmpty())
        return;
    m_store.toggleTags(tag.id, allOrNone(ids, [&](const QUuid &id) { return hasTag(id, tag); }));
}

std::optional<TagDef> ChooseCommands::applyQuickTag(const QString &typed, const QList<QUuid> &ids)
{
    const QString name = quicktag::name(typed);
    if (name.isEmpty() || ids.isEmpty())
        return std::nullopt;
    const std::optional<TagDef> known = quicktag::match(m_store.allTags(), name);
    // An unmatched name creates a new Folio tag in the store before any photo is looked at, so the
    // tag exists even when no id is found.
    const TagDef used = known ? *known : m_store.addFolioTag(name);
    QList<QUuid> lacking;
    // Only photos without the tag are toggled, so the toggle can only add it; unlike toggleTag,
    // there is no all-have case that would strip it.
    std::copy_if(ids.begin(), ids.end(), std::back_inserter(lacking), [&](const QUuid &id) { return !hasTag(id, used); });
    // Ids of photos no longer in the store are skipped by the store.
    m_store.toggleTags(used.id, lacking);
    return used;
}

bool ChooseCommands::confirmRemoval(Dialogs &dialogs, const QList<QUuid> &ids)
{
    // The set drops duplicate ids, so the message counts distinct photos and the store gets each
    // id once.
    const QSet<QUuid> targets(ids.begin(), ids.end());
    if (targets.isEmpty())
        return false;
    const AlertRequest request = dialogs::destructiveQuestion(choosetexts::removalMessage(targets.size()),
        choosetexts::removalInformativeText(), QStringLiteral("Remove"), QStringLiteral("Cancel"));
    // Only answer 0, the first button ("Remove"), goes on; Cancel or any other answer leaves the
    // store untouched.
    if (dialogs.alert(request) != 0)
        return false;
    m_store.removeImages(targets);
    return true;
}
