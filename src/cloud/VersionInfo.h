#pragma once

#include <QString>

// The program's version texts, used by error reports, feedback, the release
// check and the Account tab.

namespace versioninfo {

// The application's version ("0" when it has none).
QString appVersion();
// The build number baked in at build time ("0" when there is none).
QString appBuild();
// "v" version " (" build ")" " · beta", e.g. "v1.4.2 (57) · beta".
QString versionLabel(const QString &version, const QString &build);
QString versionLabel();

} // namespace versioninfo
