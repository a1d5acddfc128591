/*
 * Fills a photo's right-click menu with a Bucket submenu of the four decisions, a favourite toggle
 * and, when the store has any tags, a separator and one entry per tag. Each action builds a
 * ChooseCommands on the store only when triggered and acts on this one photo's id. The check marks
 * and the favourite wording come from the photo as passed in, so they show its state at the moment
 * the menu is filled.
 */
#include "PhotoContextMenu.h"

#include "BucketLook.h"
#include "ChooseCommands.h"
#include "ChooseTexts.h"

#include "platform/SymbolIcons.h"
#include "store/ContentStore.h"

#include <QApplication>
#include <QMenu>
#include <QPalette>

namespace {

QIcon menuIcon(const QString &symbol)
{
    return symbolIcon(symbol, QApplication::palette().color(QPalette::Text), 16);
}

} // namespace

void photocontextmenu::fill(QMenu &menu, const ImageItem &photo, ContentStore &store)
{
    // The id is copied out so each action captures the value itself rather than a reference to
    // photo.
    const QUuid id = photo.id;
    QMenu *bucketMenu = menu.addMenu(QStringLiteral("Bucket"));
    for (const Decision decision : { Decision::undecided, Decision::yes, Decision::maybe, Decision::no }) {
        // The photo's current bucket shows a check mark in place of its own symbol.
        const QString symbol = decision == photo.decision ? QStringLiteral("checkmark") : bucketlook::symbol(decision);
        // The actions hold store by reference, so the store must outlive the menu.
        bucketMenu->addAction(menuIcon(symbol), bucketlook::label(decision),
            [&store, decision, id] { ChooseCommands(store).setDecision({ id }, decision); });
    }

    const auto toggleFavourite = [&store, id] { ChooseCommands(store).toggleFavourite({ id }); };
    if (photo.isFavorite)
        menu.addAction(menuIcon(QStringLiteral("heart.slash")), QStringLiteral("Remove favourite"), toggleFavourite);
    else
        menu.addAction(menuIcon(QStringLiteral("heart")), QStringLiteral("Favourite"), toggleFavourite);

    const std::vector<TagDef> tags = store.allTags();
    // With no tags at all, the menu ends here without a trailing separator.
    if (tags.empty())
        return;
    menu.addSeparator();
    for (const TagDef &tag : tags) {
        const bool carries = std::find(photo.tagIDs.begin(), photo.tagIDs.end(), tag.id) != photo.tagIDs.end();
        // The name as it is: "&" would otherwise mark a shortcut letter.
        menu.addAction(menuIcon(carries ? QStringLiteral("checkmark") : QStringLiteral("tag")), choosetexts::menuText(tag.name),
            [&store, tag, id] { ChooseCommands(store).toggleTag(tag, { id }); });
    }
}
