#pragma once

#include "UpdateInfo.h"

#include "model/JsonKit.h"
#include "model/Result.h"

#include <QString>

#include <optional>

struct BackendReply;

// The backend's release row ("app_releases", id "kestovaviewer"). A column that
// is missing, null or of another type takes the default given here.
struct ReleaseRow
{
    QString latestVersion; // latest_version; the running version when missing
    QString minVersion = QStringLiteral("0"); // min_version
    bool betaEnabled = true; // beta_enabled; false retires every build
    std::optional<QString> downloadURL; // download_url
    std::optional<QString> message; // message

    bool operator==(const ReleaseRow &) const = default;

    static ReleaseRow fromJson(const Json &object, const QString &runningVersion);
};

// What a release request came back with: a row, or no row (refused, empty or
// malformed answers); fromReply fails with the text to log when there was no
// answer at all or its body is not JSON.
struct ReleaseAnswer
{
    std::optional<ReleaseRow> row;
    // The backend answered with its list of releases (possibly empty).
    bool listed = false;

    static Result<ReleaseAnswer> fromReply(const BackendReply &reply, const QString &runningVersion);
};

namespace releaserow {

// Whether version text a is older than b: dot-separated whole numbers compared
// position by position (missing positions and parts that are not numbers
// count as 0), so 1.10 is newer than 1.9 and 1.2 equals 1.2.0.
bool isOlderVersion(const QString &a, const QString &b);

// The update to offer the running version for a release row; none when there
// is nothing to offer.
std::optional<UpdateInfo> decideUpdate(const ReleaseRow &row, const QString &runningVersion);

} // namespace releaserow

// The card text when the row's beta switch retires this build without a message of its own.
inline const QString retiredBetaText
    = QStringLiteral("This beta build has been retired. Please install the current version to keep using Kestova.");
