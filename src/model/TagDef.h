#pragma once

#include "JsonKit.h"

#include <QString>
#include <QUuid>

#include <optional>

// A tag the photographer applies to photos; studio tags live in the settings,
// Folio tags in the store.
struct TagDef
{
    QUuid id = QUuid::createUuid();
    QString name;
    QString key; // single-key shortcut; empty means none
    std::optional<QString> colorHex;

    bool operator==(const TagDef &) const = default;

    // Strict: id, name and key are required.
    static TagDef fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
