#pragma once

#include "CartLineKind.h"
#include "JsonKit.h"

#include <QString>
#include <QUuid>

#include <vector>

// One line of the order.
struct CartItem
{
    QUuid id = QUuid::createUuid();
    QString title;
    QString subtitle;
    QString detail;
    QString thumbnailPath; // absolute; empty for none
    double price = 0; // of one unit, tax included
    qint64 quantity = 1;
    CartLineKind kind = CartLineKind::product;
    std::vector<QUuid> imageIDs; // session images the line uses

    bool operator==(const CartItem &) const = default;

    // Quantity times unit price, not rounded: each place that shows or sums it
    // rounds it its own way.
    double lineTotal() const { return double(quantity) * price; }

    // Lenient: a missing or null key takes its default; always writes all nine keys.
    static CartItem fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
