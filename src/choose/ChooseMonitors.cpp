#include "ChooseMonitors.h"

#include "platform/KeyMonitor.h"

#include <QMouseEvent>
#include <QPointer>

namespace {
QPointer<KeyMonitor> installedOn;
choosemonitors::KeyHandler keyHandler;
const QObject *keyHandlerOwner = nullptr;
Qt::KeyboardModifiers lastModifiers;
} // namespace

void choosemonitors::install(KeyMonitor &monitor)
{
    if (installedOn == &monitor)
        return;
    installedOn = &monitor;
    monitor.add([](const QKeyEvent &event) {
        // A copy: the handler may replace itself while it runs.
        const KeyHandler handler = keyHandler;
        return handler && handler(event);
    });
    monitor.addMouse([](const QMouseEvent &event) {
        if (event.button() == Qt::LeftButton)
            lastModifiers = event.modifiers();
        return false;
    });
}

void choosemonitors::setKeyHandler(const QObject *owner, KeyHandler handler)
{
    keyHandlerOwner = owner;
    keyHandler = std::move(handler);
}

void choosemonitors::clearKeyHandler(const QObject *owner)
{
    if (owner != keyHandlerOwner)
        return;
    keyHandlerOwner = nullptr;
    keyHandler = {};
}

Qt::KeyboardModifiers choosemonitors::lastMouseDownModifiers()
{
    return lastModifiers;
}
