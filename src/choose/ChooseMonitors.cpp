/*
 * Keeps one replaceable key handler and the modifiers of the latest left press on a shared key
 * monitor. The first setKeyHandler installs both watchers. The key watcher then forwards each key
 * to whatever handler the slot holds at that moment. The mouse watcher only records modifiers.
 */
#include "ChooseMonitors.h"

#include "platform/KeyMonitor.h"

#include <QMouseEvent>

ChooseMonitors::ChooseMonitors(KeyMonitor &monitor)
    : m_monitor(&monitor)
{
}

ChooseMonitors::~ChooseMonitors()
{
    // m_monitor is a QPointer, so it reads null once the monitor has been destroyed, and then
    // there is nothing to remove.
    if (!m_monitor)
        return;
    m_monitor->remove(m_keyToken);
    m_monitor->remove(m_mouseToken);
}

void ChooseMonitors::install()
{
    // Once the key token is set, later calls install nothing, so repeated shows never stack
    // watchers.
    if (m_keyToken != 0 || !m_monitor)
        return;
    m_keyToken = m_monitor->add([this](const QKeyEvent &event) {
        // A copy: the handler may replace itself while it runs.
        const KeyHandler handler = m_keyHandler;
        return handler && handler(event);
    });
    m_mouseToken = m_monitor->addMouse([this](const QMouseEvent &event) {
        if (event.button() == Qt::LeftButton)
            m_lastModifiers = event.modifiers();
        // Returning false lets every mouse event pass on; only the modifiers are kept.
        return false;
    });
}

void ChooseMonitors::setKeyHandler(const QObject *owner, KeyHandler handler)
{
    m_keyHandlerOwner = owner;
    m_keyHandler = std::move(handler);
    install();
}

void ChooseMonitors::clearKeyHandler(const QObject *owner)
{
    if (owner != m_keyHandlerOwner)
        return;
    m_keyHandlerOwner = nullptr;
    m_keyHandler = {};
}
