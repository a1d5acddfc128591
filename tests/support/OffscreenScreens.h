#pragma once

// Changes the screens of the offscreen platform while the test runs (test
// executables built with APP screens start with the three of screens.json).

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QScreen>
#include <QString>

#include <qpa/qplatformnativeinterface.h>

namespace ksvtest {

// The connected screen of that name, or none.
inline QScreen *screenNamed(const QString &name)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *s : screens) {
        if (s->name() == name)
            return s;
    }
    return nullptr;
}

inline QJsonObject offscreenScreen(const QString &name, const QRect &geometry)
{
    return QJsonObject { { "name", name }, { "x", geometry.x() }, { "y", geometry.y() }, { "width", geometry.width() },
        { "height", geometry.height() }, { "logicalDpi", 96 }, { "logicalBaseDpi", 96 }, { "dpr", 1.0 } };
}

// Replaces the platform's screen list; screens are matched by name, so a kept
// name keeps its screen (with its new geometry). False when the platform
// offers no such control.
inline bool setOffscreenScreens(const QJsonArray &screens)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!native)
        return false;
    using Get = QJsonObject (*)(QPlatformNativeInterface *);
    using Set = void (*)(const QJsonObject &, QPlatformNativeInterface *);
    auto get = reinterpret_cast<Get>(native->nativeResourceForIntegration("configuration"));
    auto set = reinterpret_cast<Set>(native->nativeResourceForIntegration("setConfiguration"));
    if (!get || !set)
        return false;
    QJsonObject config = get(native);
    config["screens"] = screens;
    set(config, native);
    return true;
}

} // namespace ksvtest
