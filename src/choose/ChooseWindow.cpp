/*
 * Creates full-screen black windows at the presentation level that wrap a content widget. The
 * interactive window is activated and passes focus to its content; the mirror window takes neither
 * focus nor input. takeDown hides a window and schedules its deletion.
 */
#include "ChooseWindow.h"

#include "platform/CustomerWindow.h"
#include "platform/KeyableWindow.h"
#include "platform/WindowLevel.h"

#include <QScreen>
#include <QVBoxLayout>

namespace {
KeyableWindow *make(QScreen &screen, QWidget *content, Qt::WindowFlags flags)
{
    auto *window = new KeyableWindow(nullptr, flags);
    // Closing the window does not delete it; takeDown's deleteLater does.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    windowlevel::set(*window, windowlevel::Presentation);
    CustomerWindow::paintBlack(*window);
    CustomerWindow::cover(*window, screen);
    return window;
}
} // namespace

KeyableWindow *choosewindow::interactive(QScreen &screen, QWidget *content)
{
    KeyableWindow *window = make(screen, content, {});
    // Focus given to the window goes on to the content, so keys reach the content.
    window->setFocusProxy(content);
    windowlevel::orderFront(*window);
    window->activateWindow();
    content->setFocus(Qt::ActiveWindowFocusReason);
    return window;
}

KeyableWindow *choosewindow::mirror(QScreen &screen, QWidget *content)
{
    // Together, these flags and attributes make the mirror window let input pass through and never
    // take focus or activation.
    KeyableWindow *window = make(screen, content, Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    window->setFocusPolicy(Qt::NoFocus);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    windowlevel::orderFront(*window);
    return window;
}

void choosewindow::takeDown(QWidget *window)
{
    // A null window is accepted and ignored.
    if (!window)
        return;
    window->hide();
    // deleteLater waits for the event loop, so code still running inside the window's own handlers
    // can finish first.
    window->deleteLater();
}
