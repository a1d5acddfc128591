#pragma once

#include "JsonKit.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

// A mount board colour.
struct MountColour
{
    QUuid id = QUuid::createUuid();
    QString name;
    QString fillHex; // colour text of the board
    std::optional<QString> keylineHex; // thin line around the opening; none: no keyline

    bool operator==(const MountColour &) const = default;

    // Strict: all fields but the keyline are required.
    static MountColour fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};

namespace mountcolour {

// The five built-in boards. Built once per run on first use (from any thread)
// so every default settings record of one run carries the same ids.
const std::vector<MountColour> &defaultMountColours();

} // namespace mountcolour
