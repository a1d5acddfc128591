/*
 * Presents a widget full-screen in a customer window and takes it down again. present builds the
 * window once, with a hosting widget whose layout holds the current root view; later calls only
 * swap the view through setRootView and move the window. isPresentingChanged fires only on a real
 * change of state. While the window exists an Escape registration on the shared KeyMonitor calls
 * dismiss, which removes that registration, schedules the window for deletion and clears every
 * pointer; the destructor runs dismiss as well.
 */
#include "PresentationHost.h"

#include "platform/CustomerWindow.h"
#include "platform/DeleteWhenIdle.h"
#include "platform/WindowLevel.h"

#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

PresentationHost::PresentationHost(KeyMonitor &keys, QObject *parent)
    : QObject(parent)
    , m_keys(&keys)
{
}

PresentationHost::~PresentationHost()
{
    dismiss();
}

bool PresentationHost::isPresenting() const
{
    return m_isPresenting;
}

QWidget *PresentationHost::window() const
{
    return m_window;
}

QWidget *PresentationHost::hosting() const
{
    return m_hosting;
}

QWidget *PresentationHost::rootView() const
{
    return m_rootView;
}

std::optional<KeyMonitor::Token> PresentationHost::keyMonitor() const
{
    return m_keyMonitor;
}

void PresentationHost::setPresenting(bool presenting)
{
    // The guard stops a second dismiss, or a repeated present, from emitting the same state again.
    if (m_isPresenting == presenting)
        return;
    m_isPresenting = presenting;
    emit isPresentingChanged(presenting);
}

void PresentationHost::setRootView(QWidget *view)
{
    // With no hosting widget there is no layout to receive the view, so it is deleted at once as
    // the ownership rule requires.
    if (!m_hosting) {
        delete view;
        return;
    }
    if (view == m_rootView)
        return;
    // The previous view goes to deleteWhenIdle before the new one is added; a null view leaves the
    // window up but empty.
    deleteWhenIdle(m_rootView);
    m_rootView = view;
    if (view)
        m_hosting->layout()->addWidget(view);
}

void PresentationHost::present(QWidget *view, QScreen *screen)
{
    if (!screen) {
        delete view;
        return;
    }
    // Already presenting: the window is reused, only content and screen change, and the Escape key
    // stays registered just once.
    if (m_hosting) {
        setRootView(view);
        if (m_window) {
            CustomerWindow::cover(*m_window, *screen);
            windowlevel::orderFront(*m_window);
        }
        setPresenting(true);
        return;
    }

    auto *window = new CustomerWindow(windowlevel::Presentation);
    // Like the customer display on a Mac: the window comes up without taking
    // the keyboard, which stays with the main window.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    auto *hosting = new QWidget(window);
    auto *hostingLayout = new QVBoxLayout(hosting);
    hostingLayout->setContentsMargins(0, 0, 0, 0);
    hostingLayout->setSpacing(0);
    auto *windowLayout = new QVBoxLayout(window);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->addWidget(hosting);
    // Closing the window from outside runs the same teardown as Escape.
    connect(window, &CustomerWindow::closedExternally, this, &PresentationHost::dismiss);

    m_window = window;
    m_hosting = hosting;
    setRootView(view);
    CustomerWindow::cover(*window, *screen);
    windowlevel::orderFront(*window);
    setPresenting(true);

    if (m_keys) {
        // The callback holds a QPointer, so an Escape arriving after this host is destroyed does
        // nothing.
        QPointer<PresentationHost> self(this);
        m_keyMonitor = m_keys->addKey(Qt::Key_Escape, [self] {
            if (self)
                self->dismiss();
        });
    }
}

void PresentationHost::dismiss()
{
    if (m_keyMonitor) {
        if (m_keys)
            m_keys->remove(*m_keyMonitor);
        m_keyMonitor.reset();
    }
    if (m_window) {
        // Disconnected first, so no later signal from the window being torn down reaches this
        // host.
        m_window->disconnect(this);
        m_window->hide();
        // Deferred: dismiss may run from inside this window's own event handling.
        m_window->deleteLater();
    }
    // Cleared even when the window was already gone, leaving the host ready for a fresh present.
    m_window = nullptr;
    m_hosting = nullptr;
    m_rootView = nullptr;
    setPresenting(false);
}
