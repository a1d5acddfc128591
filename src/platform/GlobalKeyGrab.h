#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <memory>

class X11KeyGrab;
struct xcb_connection_t;

// Escape pressed anywhere on the desktop, while this object lives: on X11 a
// passive grab of the key on the root window, which sees the press whichever
// program has the keyboard. Presses in this program's own windows arrive as
// ordinary key events instead (see KeyMonitor). Wayland allows no such grab,
// and a window manager that holds Escape itself keeps it: then isActive() is
// false and only the program's own windows see Escape.
class GlobalKeyGrab : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    // On the application's own X connection; inactive when it has none.
    explicit GlobalKeyGrab(QObject *parent = nullptr);
    // On that connection (which must outlive this object); null gives an inactive grab.
    explicit GlobalKeyGrab(xcb_connection_t *connection, QObject *parent = nullptr);
    ~GlobalKeyGrab() override;

    bool isActive() const;
    // Gives the key back now; the object stays, inactive.
    void release();

    // Sees the X events before Qt handles them; consumes the grabbed presses.
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The application's X connection; null on any other platform.
    static xcb_connection_t *applicationConnection();

signals:
    // Escape was pressed outside the program's windows. Queued, so the
    // receiver may destroy this object.
    void escapePressed();

private:
    std::unique_ptr<X11KeyGrab> m_grab;
};
