/*
 * Builds the rows for the app_errors table. make() fills kind, message and context, cutting
 * message and context to 500 and 4000 characters, and adds the build label, OS name and host name.
 * toJson() turns the row into the object that is sent.
 */
#include "ErrorReport.h"

#include "TextTools.h"
#include "VersionInfo.h"

#include <QSysInfo>

QString ErrorReport::deviceName(const QString &hostName)
{
    // An empty host name becomes "Linux".
    return hostName.isEmpty() ? QStringLiteral("Linux") : hostName;
}

ErrorReport ErrorReport::make(const QString &kind, const QString &message, const QString &context)
{
    ErrorReport r;
    r.kind = kind;
    r.message = texttools::firstCharacters(message, messageLimit);
    r.context = texttools::firstCharacters(context, contextLimit);
    r.appVersion = versioninfo::versionLabel();
    r.osVersion = QSysInfo::prettyProductName();
    r.device = deviceName(QSysInfo::machineHostName());
    return r;
}

Json ErrorReport::toJson() const
{
    return ObjectWriter()
        .put("kind", kind)
        .put("message", message)
        .put("context", context)
        .put("app_version", appVersion)
        .put("os_version", osVersion)
        .put("device", device)
        .done();
}
