#pragma once

#include "JsonKit.h"

#include <QString>
#include <QUuid>

#include <optional>

// A room photograph on which products are shown on the wall at true scale.
struct RoomScene
{
    QUuid id = QUuid::createUuid();
    QString name;
    QString filename; // in the data folder's rooms folder
    std::optional<double> pixelsPerInch; // set by calibration; none: not calibrated

    bool operator==(const RoomScene &) const = default;

    // Strict: id, name and filename are required.
    static RoomScene fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
