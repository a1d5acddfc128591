#pragma once

#include "JsonKit.h"

#include <QUuid>

// A print or canvas size the studio offers, in inches.
struct SizePreset
{
    QUuid id = QUuid::createUuid();
    double widthInches = 0;
    double heightInches = 0;

    bool operator==(const SizePreset &) const = default;

    // Strict: all three fields are required.
    static SizePreset fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
