#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QKeyEvent;
class QMouseEvent;

// Application-wide watcher of key presses and mouse-button presses: sees every
// one the platform delivers to a window of this program, before the focused
// control or the view under the pointer does. A handler that returns true
// consumes the event, which then goes no further. Handlers run on the main
// thread, the newest first; key and mouse handlers share one token sequence.
class KeyMonitor : public QObject
{
    Q_OBJECT
public:
    using Token = quint64;
    using Handler = std::function<bool(const QKeyEvent &)>;
    using MouseHandler = std::function<bool(const QMouseEvent &)>;

    // Installs itself on the running application.
    explicit KeyMonitor(QObject *parent = nullptr);
    ~KeyMonitor() override;

    // Never returns 0.
    Token add(Handler handler);
    // Calls action for every press of key, which goes no further; other keys
    // pass on. The action may remove this handler.
    Token addKey(int key, std::function<void()> action);
    // Sees every mouse-button press (not the release, not a double click).
    Token addMouse(MouseHandler handler);
    // Unknown or already removed tokens are ignored; safe inside a handler.
    void remove(Token token);
    bool contains(Token token) const;
    qsizetype count() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        Token token;
        Handler handler;
        MouseHandler mouseHandler;
    };
    bool dispatch(const QEvent &event);

    std::vector<Entry> m_entries;
    Token m_nextToken = 1;
};
