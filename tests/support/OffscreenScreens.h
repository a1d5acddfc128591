#pragma once

// Changes the screens of the offscreen platform while the test runs (test
// executables built with APP screens start with the three of screens.json).

#include <QCoreApplication>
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

// The platform's screen list as its configuration holds it; empty when the
// platform offers no such control.
inline QJsonArray offscreenScreens()
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!native)
        return {};
    using Get = QJsonObject (*)(QPlatformNativeInterface *);
    auto get = reinterpret_cast<Get>(native->nativeResourceForIntegration("configuration"));
    return get ? get(native)["screens"].toArray() : QJsonArray();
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

// The screens are the process's: a test that changes them keeps one of these
// for longer than its windows, and the next test finds the screens it
// started with.
class ScreensKept
{
public:
    ScreensKept()
        : m_screens(offscreenScreens())
    {
    }
    ~ScreensKept()
    {
        if (offscreenScreens() == m_screens)
            return;
        setOffscreenScreens(m_screens);
        // The new geometries arrive as window-system events.
        QCoreApplication::processEvents();
    }
    ScreensKept(const ScreensKept &) = delete;
    ScreensKept &operator=(const ScreensKept &) = delete;

private:
    QJsonArray m_screens;
};

} // namespace ksvtest
