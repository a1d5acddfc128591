#pragma once

#include "model/CartItem.h"
#include "model/ImageItem.h"
#include "model/JsonKit.h"
#include "model/TagDef.h"

#include <QString>
#include <QUuid>

#include <vector>

// The session of one Folio: the content of "library.json" and of a Folio
// file's manifest. The older "library.json" layout reads as one too (without
// customer fields and Folio tags).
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

    // items and shuffledOrder are required, the rest may be missing or null.
    static FolioData fromJson(const Json &j, const std::string &path = {});
    // Always writes all nine keys.
    Json toJson() const;
};
