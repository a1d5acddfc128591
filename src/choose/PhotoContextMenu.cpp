#include "PhotoContextMenu.h"

#include "ChooseTexts.h"
#include "ContentStore.h"
#include "SymbolIcons.h"

#include <QApplication>
#include <QMenu>
#include <QPalette>

#include <array>

namespace {

QIcon menuIcon(const char *symbol)
{
    return symbolIcon(QString::fromLatin1(symbol), QApplication::palette().color(QPalette::Text), 16);
}

} // namespace

void PhotoContextMenu::fill(QMenu &menu, const ImageItem &photo, ContentStore &store)
{
    struct Bucket
    {
        Decision decision;
        const char *title;
        const char *symbol;
    };
    static constexpr std::array buckets = {
        Bucket{Decision::undecided, "Undecided", "questionmark.circle"},
        Bucket{Decision::yes, "Yes", "checkmark.circle.fill"},
        Bucket{Decision::maybe, "Maybe", "circle.lefthalf.filled"},
        Bucket{Decision::no, "No", "xmark.circle.fill"},
    };
    const QUuid id = photo.id;
    QMenu *bucketMenu = menu.addMenu(QStringLiteral("Bucket"));
    for (const Bucket &bucket : buckets) {
        const char *symbol = bucket.decision == photo.decision ? "checkmark" : bucket.symbol;
        const Decision decision = bucket.decision;
        bucketMenu->addAction(menuIcon(symbol), QString::fromLatin1(bucket.title),
                              [&store, decision, id] { store.setDecision(decision, id); });
    }

    if (photo.isFavorite)
        menu.addAction(menuIcon("heart.slash"), QStringLiteral("Remove favourite"), [&store, id] { store.toggleFavorite(id); });
    else
        menu.addAction(menuIcon("heart"), QStringLiteral("Favourite"), [&store, id] { store.toggleFavorite(id); });

    const std::vector<TagDef> tags = store.allTags();
    if (tags.empty())
        return;
    menu.addSeparator();
    for (const TagDef &tag : tags) {
        const bool carries = std::find(photo.tagIDs.begin(), photo.tagIDs.end(), tag.id) != photo.tagIDs.end();
        const QUuid tagID = tag.id;
        // The name as it is: "&" would otherwise mark a shortcut letter.
        menu.addAction(menuIcon(carries ? "checkmark" : "tag"), ChooseTexts::menuText(tag.name),
                       [&store, tagID, id] { store.toggleTag(tagID, id); });
    }
}
