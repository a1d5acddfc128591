#pragma once

#include <QObject>
#include <QPointer>

class CustomerWindow;
class QScreen;
class QWidget;

// The standby screen on the customer display: a window that fills the screen
// below every other customer-display window, ignores mouse and keyboard and
// never becomes the active window.
class StandbyHost : public QObject
{
    Q_OBJECT
public:
    explicit StandbyHost(QObject *parent = nullptr);
    ~StandbyHost() override;

    // The standby window while it is up.
    QWidget *window() const;

    // Shows the standby screen on screen, creating the window on first use;
    // while shown, moves it to screen and brings it front. A null screen does
    // nothing.
    void show(QScreen *screen);
    // Harmless when no window exists.
    void hide();

private:
    QPointer<CustomerWindow> m_window;
};
