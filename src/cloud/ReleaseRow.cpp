/*
 * Turns the backend's release answer into a ReleaseRow and decides from it whether to offer or
 * force an update. fromReply accepts only a JSON array of objects and reads the first;
 * decideUpdate compares the running version against the row's minimum and latest through
 * isOlderVersion.
 */
#include "ReleaseRow.h"

#include "BackendReply.h"
#include "TextTools.h"

#include <charconv>
#include <string>

namespace {

// A version part as a base-10 number: an optional sign, then digits only,
// within a signed 64-bit range; anything else is 0.
qint64 versionNumber(const QString &part)
{
    // from_chars takes a leading minus but not a plus, so a plus is stripped here: "+7" gives 7,
    // "-3" gives -3, "+-3" gives 0.
    std::string text = part.toStdString();
    std::string_view digits(text);
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-')
            return 0;
    }
    qint64 value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
    // Overflow, trailing text such as "7a", or an empty part all give 0.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return 0;
    return value;
}

} // namespace

ReleaseRow ReleaseRow::fromJson(const Json &object, const QString &runningVersion)
{
    ReleaseRow row;
    // A missing latest version equals the running one, so on its own it offers no update.
    row.latestVersion = texttools::textAt(object, "latest_version").value_or(runningVersion);
    row.minVersion = texttools::textAt(object, "min_version").value_or(QStringLiteral("0"));
    if (const auto it = object.find("beta_enabled"); it != object.end() && it->is_boolean())
        row.betaEnabled = it->get<bool>();
    row.downloadURL = texttools::textAt(object, "download_url");
    row.message = texttools::textAt(object, "message");
    return row;
}

Result<ReleaseAnswer> ReleaseAnswer::fromReply(const BackendReply &reply, const QString &runningVersion)
{
    ReleaseAnswer answer;
    switch (reply.outcome) {
    case BackendReply::Outcome::noAnswer:
        return Failure { reply.error };
    case BackendReply::Outcome::notHttp:
    case BackendReply::Outcome::refused:
        // These yield no row and listed false, not a failure.
        return answer;
    case BackendReply::Outcome::answered:
        break;
    }
    if (!reply.success())
        return answer;

    Json body;
    try {
        body = jsonkit::parseJson(reply.body);
    } catch (const JsonReadError &) {
        return Failure { QStringLiteral("The release answer is not JSON.") };
    }
    if (!body.is_array())
        return answer;
    // One non-object element discards the whole list.
    for (const Json &element : body) {
        if (!element.is_object())
            return answer;
    }
    answer.listed = true;
    if (body.empty())
        return answer;
    answer.row = ReleaseRow::fromJson(body.front(), runningVersion);
    return answer;
}

namespace releaserow {

bool isOlderVersion(const QString &a, const QString &b)
{
    // Empty parts are skipped, so "1..2" compares as 1.2; "1.9" against "1.10" is decided by 9 <
    // 10.
    const QStringList left = a.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QStringList right = b.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 x = i < left.size() ? versionNumber(left[i]) : 0;
        const qint64 y = i < right.size() ? versionNumber(right[i]) : 0;
        if (x != y)
            return x < y;
    }
    return false;
}

std::optional<UpdateInfo> decideUpdate(const ReleaseRow &row, const QString &runningVersion)
{
    UpdateInfo info;
    info.latestVersion = row.latestVersion;
    if (row.downloadURL) {
        // An invalid link leaves downloadURL unset but the update is still returned.
        const QUrl url(*row.downloadURL, QUrl::StrictMode);
        if (url.isValid() && !url.isEmpty())
            info.downloadURL = url;
    }

    if (!row.betaEnabled) {
        info.message = row.message && !row.message->isEmpty() ? *row.message : retiredBetaText;
        info.forced = true;
        return info;
    }
    info.message = row.message;
    // The minimum is checked before the latest: with minimum 1.2 and latest 2.0, running 1.0 is
    // forced, 1.5 only offered, and 2.0 gets none.
    if (isOlderVersion(runningVersion, row.minVersion)) {
        info.forced = true;
        return info;
    }
    if (isOlderVersion(runningVersion, row.latestVersion))
        return info;
    return std::nullopt;
}

} // namespace releaserow
