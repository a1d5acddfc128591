/*
 * Produces the backend configuration. load takes the INI file over the built-in production values
 * and the two environment variables over the file, then fromValues checks the result. A bad origin
 * or key does not stop loading; it is recorded as problem, which makes usable() false and refuses
 * every request built from it.
 */
#include "BackendConfig.h"

#include <QHostAddress>
#include <QSettings>
#include <QStandardPaths>

const QString BackendConfig::productionOrigin = QStringLiteral("https://backend.kestova.app");
const QString BackendConfig::productionPublishableKey = QStringLiteral("sb_publishable_q7Xk2WmR9vTn4LpB8sZc3HdYf6GjA1e");

QString BackendConfig::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Kestova/backend.conf");
}

BackendConfig BackendConfig::load(const QString &filePath)
{
    const QSettings file(filePath, QSettings::IniFormat);
    // A missing file or key gives the production value.
    QString origin = file.value(QStringLiteral("origin"), productionOrigin).toString();
    QString key = file.value(QStringLiteral("publishableKey"), productionPublishableKey).toString();
    // An empty variable counts as unset, so it cannot blank a value from the file.
    if (const QString env = qEnvironmentVariable("KESTOVA_BACKEND_URL"); !env.isEmpty())
        origin = env;
    if (const QString env = qEnvironmentVariable("KESTOVA_BACKEND_KEY"); !env.isEmpty())
        key = env;
    return fromValues(origin, key);
}

bool BackendConfig::isHeaderSafe(const QString &value)
{
    for (const QChar c : value) {
        // 0x21 to 0x7E is printable ASCII without space, so a key with a trailing newline or a tab
        // fails.
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    }
    // An empty value has no bad characters but is still rejected.
    return !value.isEmpty();
}

static bool isLoopbackHost(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

BackendConfig BackendConfig::fromValues(const QString &originText, const QString &publishableKey)
{
    BackendConfig c;
    c.publishableKey = publishableKey;
    QString text = originText.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    // origin is kept even when a problem is found.
    c.origin = url;
    // The shown text drops user info, so a password in the address never reaches the problem
    // message.
    const QString shown = url.toDisplayString(QUrl::RemoveUserInfo);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || url.hasQuery() || url.hasFragment()
        || !url.userInfo().isEmpty()) {
        c.problem = QStringLiteral("The backend address \"%1\" is not an origin.").arg(shown);
    } else if (url.scheme() == QLatin1String("https")) {
        // fine
    } else if (url.scheme() == QLatin1String("http") && isLoopbackHost(url.host())) {
        // a backend on this computer (development and tests)
    } else {
        c.problem = QStringLiteral("The backend address \"%1\" does not use https.").arg(shown);
    }
    // The key is checked only once the origin passed, so problem names the first failure.
    if (c.problem.isEmpty() && !isHeaderSafe(publishableKey))
        c.problem = QStringLiteral("The backend's publishable key is missing or malformed.");
    return c;
}
