#pragma once

#include "JsonKit.h"

#include <QString>
#include <QUuid>

// A named collection price from the studio settings.
struct CollectionPreset
{
    QUuid id = QUuid::createUuid();
    QString name; // the title of a collection line
    double price = 0;

    bool operator==(const CollectionPreset &) const = default;

    // Strict: all three fields are required.
    static CollectionPreset fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
