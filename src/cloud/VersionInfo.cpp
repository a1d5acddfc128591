/*
 * Builds version texts from the application's version and a build number fixed at compile time,
 * with "0" standing in for either when it is absent.
 */
#include "VersionInfo.h"

#include <QCoreApplication>

namespace versioninfo {

QString appVersion()
{
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral("0") : v;
}

QString appBuild()
{
#ifdef KESTOVA_BUILD
    return QStringLiteral(KESTOVA_BUILD);
#else
    return QStringLiteral("0");
#endif
}

QString versionLabel(const QString &version, const QString &build)
{
    return QStringLiteral("v") + version + QStringLiteral(" (") + build + QStringLiteral(") · beta");
}

QString versionLabel()
{
    return versionLabel(appVersion(), appBuild());
}

} // namespace versioninfo
