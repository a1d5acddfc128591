#include "ChooseMonitors.h"

#include "platform/KeyMonitor.h"

#include <QMouseEvent>
#include <QPointer>

namespace {
QPointer<KeyMonitor> installedOn;
ChooseMonitors::KeyHandler keyHandler;
const QObject *keyHandlerOwner = nullptr;
Qt::KeyboardModifiers lastModifiers;
} // namespace

void ChooseMonitors::install(KeyMonitor &monitor)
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

void ChooseMonitors::setKeyHandler(const QObject *owner, KeyHandler handler)
{
    keyHandlerOwner = owner;
    keyHandler = std::move(handler);
}

void ChooseMonitors::clearKeyHandler(const QObject *owner)
{
    if (owner != keyHandlerOwner)
        return;
    keyHandlerOwner = nullptr;
    keyHandler = {};
}


Qt::KeyboardModifiers ChooseMonitors::lastMouseDownModifiers()
{
    return lastModifiers;
}
