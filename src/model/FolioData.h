#pragma once

#include "CartItem.h"
#include "ImageItem.h"
#include "JsonKit.h"
#include "TagDef.h"

#include <QString>
#include <QUuid>

#include <vector>

// One client's session: the content of "library.json" and the manifest of a
// Folio file.
struct FolioData
{
    std::vector<ImageItem> items;
    std::vector<QUuid> shuffledOrder;
    std::vector<CartItem> cart;
    QString orderNotes;
    double priceAdjustment = 0;
    QString customerName;
    QString customerEmail;
    QString customerNickname;
    std::vector<TagDef> folioTags;

    bool operator==(const FolioData &) const = default;

    // items and shuffledOrder are required, the rest takes its default when
    // missing; always writes all nine keys.
    static FolioData fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
