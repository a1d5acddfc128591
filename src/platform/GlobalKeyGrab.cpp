/*
 * Wraps an X11 passive grab of Escape. The constructor creates the grab on a given connection or
 * the application's own. If the grab takes hold, the object installs itself as the application's
 * native event filter. There grabbed presses are swallowed and reported through a queued signal.
 * release removes the filter before it drops the grab, and isActive reflects only whether the grab
 * is held.
 */
#include "GlobalKeyGrab.h"

#include "X11KeyGrab.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>

#include <QtGui/qguiapplication_platform.h>

GlobalKeyGrab::GlobalKeyGrab(QObject *parent)
    : GlobalKeyGrab(applicationConnection(), parent)
{
}

GlobalKeyGrab::GlobalKeyGrab(xcb_connection_t *connection, QObject *parent)
    : QObject(parent)
{
    if (!connection)
        return;
    m_grab = std::make_unique<X11KeyGrab>(connection, X11KeyGrab::escape);
    if (!m_grab->isGrabbed()) {
        // A grab that did not take hold leaves the object inactive, with no filter installed.
        m_grab.reset();
        return;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalKeyGrab::~GlobalKeyGrab()
{
    release();
}

void GlobalKeyGrab::release()
{
    if (!m_grab)
        return;
    // The filter goes first, so no event reaches it between the two steps.
    QCoreApplication::instance()->removeNativeEventFilter(this);
    m_grab.reset();
}

bool GlobalKeyGrab::isActive() const
{
    return m_grab != nullptr;
}

bool GlobalKeyGrab::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Non-xcb events, as on other platforms, pass through untouched.
    if (!m_grab || eventType != "xcb_generic_event_t" || !message)
        return false;
    if (!m_grab->isGrabbedPress(*static_cast<const xcb_generic_event_t *>(message)))
        return false;
    // Queued so that a receiver may destroy this object without doing so inside the filter.
    QMetaObject::invokeMethod(this, &GlobalKeyGrab::escapePressed, Qt::QueuedConnection);
    // Returning true keeps Qt from handling the grabbed press itself.
    return true;
}

xcb_connection_t *GlobalKeyGrab::applicationConnection()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // Null unless the application runs on the X11 platform.
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
