/*
 * Keeps at most one standby window on the customer display. show() creates it on first use, or
 * moves and raises the one that exists. hide() and a close by the window system both hide it,
 * schedule its deletion and forget it.
 */
#include "StandbyHost.h"

#include "StandbyView.h"

#include "platform/CustomerWindow.h"
#include "platform/Palette.h"
#include "platform/WindowLevel.h"

#include <QScreen>
#include <QVBoxLayout>

StandbyHost::StandbyHost(QObject *parent)
    : QObject(parent)
{
}

StandbyHost::~StandbyHost()
{
    hide();
}

QWidget *StandbyHost::window() const
{
    return m_window;
}

void StandbyHost::show(QScreen *screen)
{
    if (!screen)
        return;
    // Already up: only cover the given screen and raise it, with no second window.
    if (m_window) {
        CustomerWindow::cover(*m_window, *screen);
        windowlevel::orderFront(*m_window);
        return;
    }

    auto *window = new CustomerWindow(windowlevel::Standby);
    // Input passes through and the window never takes focus, so whatever else is on the display
    // keeps the keyboard and mouse.
    window->setWindowFlag(Qt::WindowTransparentForInput, true);
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new StandbyView(palette::coral(), window));
    // Closed by the window system: let the window go as hide() would.
    connect(window, &CustomerWindow::closedExternally, this, &StandbyHost::hide);

    m_window = window;
    CustomerWindow::cover(*window, *screen);
    windowlevel::orderFront(*window);
}

void StandbyHost::hide()
{
    if (!m_window)
        return;
    // Disconnected first, so closedExternally cannot call hide() again while the window is being
    // taken down.
    m_window->disconnect(this);
    m_window->hide();
    // Deleted later because hide() may be running inside the window's own closedExternally signal.
    m_window->deleteLater();
    m_window = nullptr;
}
