/*
 * Builds a menu for one photo that deletes itself when closed: one entry per bucket, a favourite
 * toggle, and one entry per studio tag. Each action calls the store with the photo's id when
 * triggered.
 */
#include "ChoosePhotoMenu.h"

#include "BucketLook.h"
#include "ContentStore.h"
#include "ChooseTexts.h"
#include "SymbolIcons.h"

#include <QMenu>

#include <algorithm>

QMenu *choosePhotoMenu(const ImageItem &item, ContentStore &store, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor ink = menu->palette().color(QPalette::WindowText);
    // The id and a store pointer are captured by value, so no action depends on `item` after this
    // function returns.
    const QUuid id = item.id;
    ContentStore *target = &store;

    QMenu *bucket = menu->addMenu(QStringLiteral("Bucket"));
    for (const Decision d : {Decision::undecided, Decision::yes, Decision::maybe, Decision::no}) {
        // The photo's current bucket shows a checkmark in place of its own symbol, so a photo in
        // maybe gets the check on the Maybe entry.
        const QString symbol = d == item.decision ? QStringLiteral("checkmark") : BucketLook::symbol(d);
        QAction *entry = bucket->addAction(symbolIcon(symbol, ink, 16), BucketLook::label(d));
        // The menu is the connection's context, so the connection goes away when the menu deletes
        // itself on close.
        QObject::connect(entry, &QAction::triggered, menu, [target, d, id] { target->setDecision(d, id); });
    }
    QAction *favourite = item.isFavorite
        ? menu->addAction(symbolIcon(QStringLiteral("heart.slash"), ink, 16), QStringLiteral("Remove favourite"))
        : menu->addAction(symbolIcon(QStringLiteral("heart"), ink, 16), QStringLiteral("Favourite"));
    QObject::connect(favourite, &QAction::triggered, menu, [target, id] { target->toggleFavorite(id); });

    const std::vector<TagDef> tags = store.allTags();
    // The separator appears only when tag entries follow it.
    if (!tags.empty())
        menu->addSeparator();
    for (const TagDef &tag : tags) {
        // A tag the photo already carries shows a checkmark; since triggering toggles, choosing it
        // takes the tag off.
        const bool carries = std::find(item.tagIDs.begin(), item.tagIDs.end(), tag.id) != item.tagIDs.end();
        QAction *entry = menu->addAction(symbolIcon(carries ? QStringLiteral("checkmark") : QStringLiteral("tag"), ink, 16),
                                         ChooseTexts::menuText(tag.name));
        const QUuid tagID = tag.id;
        QObject::connect(entry, &QAction::triggered, menu, [target, tagID, id] { target->toggleTag(tagID, id); });
    }
    return menu;
}
