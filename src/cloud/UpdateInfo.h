#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// An update the release check offers: a newer version, or one the running
// build must be replaced by (forced).
struct UpdateInfo
{
    QString latestVersion;
    std::optional<QUrl> downloadURL;
    std::optional<QString> message;
    bool forced = false;

    bool operator==(const UpdateInfo &) const = default;
};
