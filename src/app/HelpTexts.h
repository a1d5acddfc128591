#pragma once

#include "cloud/StudioSync.h"

#include <QLocale>
#include <QString>

#include <optional>

// The help texts (tooltips) of the sidebar footer's buttons.

namespace helptexts {

// "Account — " and the address while signed in, else "Account".
QString accountHelpText(const std::optional<QString> &signedInEmail);
// By status: "Synced <time> — click to sync now", "Sync failed: <text> — click
// to retry", "Sync now", "Syncing…". The time is the locale's short time.
QString syncHelpText(const SyncStatus &status, const QLocale &locale = QLocale());

} // namespace helptexts
