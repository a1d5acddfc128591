#pragma once

#include "model/Decision.h"
#include "model/TagDef.h"

#include <QList>
#include <QUuid>

#include <optional>

class ContentStore;
class Dialogs;

// What the Choose section's keys, panels and menus do to the store's photos:
// the grid, the reviewer, the comparison and the photo menu change a decision,
// a favourite or a tag only through here.
class ChooseCommands
{
public:
    explicit ChooseCommands(ContentStore &store);

    void setDecision(const QList<QUuid> &ids, Decision decision);
    // All or none: when some photo is not a favourite, those become
    // favourites; when all are, none stays one. Unknown ids count as photos
    // that are not favourites.
    void toggleFavourite(const QList<QUuid> &ids);
    // The same for carrying the tag.
    void toggleTag(const TagDef &tag, const QList<QUuid> &ids);

    // Tags every photo of `ids` that lacks it with the tag named by `typed`
    // (an existing tag of allTags, else a new Folio tag); never removes a tag.
    // A blank name or no ids change nothing. Returns the tag used.
    std::optional<TagDef> applyQuickTag(const QString &typed, const QList<QUuid> &ids);

    // Asks whether to remove the photos and removes them when the answer is
    // "Remove". True when they were removed.
    bool confirmRemoval(Dialogs &dialogs, const QList<QUuid> &ids);

    bool isFavourite(const QUuid &id) const;
    bool hasTag(const QUuid &id, const TagDef &tag) const;

private:
    ContentStore &m_store;
};
