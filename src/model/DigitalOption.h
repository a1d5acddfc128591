#pragma once

#include "JsonKit.h"

#include <QString>
#include <QUuid>

#include <vector>

// A digital product the studio offers in Buy.
struct DigitalOption
{
    QUuid id = QUuid::createUuid();
    QString name;
    bool perImage = false; // one line per chosen photo, else one for the order
    double price = 0; // of one line
    bool enabled = true; // offered in Buy

    bool operator==(const DigitalOption &) const = default;

    // Lenient: a missing or null key takes its default (a missing "enabled" means offered).
    static DigitalOption fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};

namespace digitaloption {

// The three built-in options, made once per run on first use (from any
// thread) and shared, so their ids stay the same for the whole run.
const std::vector<DigitalOption> &defaultDigitalOptions();

} // namespace digitaloption
