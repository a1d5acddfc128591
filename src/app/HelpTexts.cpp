/*
 * Builds the sidebar footer's tooltip strings from the signed-in address and the sync status.
 */
#include "HelpTexts.h"

namespace helptexts {

QString accountHelpText(const std::optional<QString> &signedInEmail)
{
    if (!signedInEmail)
        return QStringLiteral("Account");
    return QStringLiteral("Account — ") + *signedInEmail;
}

QString syncHelpText(const SyncStatus &status, const QLocale &locale)
{
    switch (status.kind) {
    case SyncStatus::Kind::synced:
        // Only the time of day is shown, in local time and the locale's short format; for example,
        // a sync at 14:05 in a 24-hour locale gives "Synced 14:05 — click to sync now".
        return QStringLiteral("Synced ") + locale.toString(status.date.toLocalTime().time(), QLocale::ShortFormat)
            + QStringLiteral(" — click to sync now");
    case SyncStatus::Kind::error:
        return QStringLiteral("Sync failed: ") + status.text + QStringLiteral(" — click to retry");
    case SyncStatus::Kind::idle:
        return QStringLiteral("Sync now");
    case SyncStatus::Kind::syncing:
        return QStringLiteral("Syncing…");
    }
    // Reached only for a kind outside the enum.
    return {};
}

} // namespace helptexts
