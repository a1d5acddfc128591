#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QKeyEvent;

// Application-wide watcher of key presses: sees every key press the platform
// delivers to a window of this program, before the focused control does,
// wherever the focus is. A handler that returns true consumes the key, which
// then goes no further. Handlers run on the main thread, the newest first.
class KeyMonitor : public QObject
{
    Q_OBJECT
public:
    using Token = quint64;
    using Handler = std::function<bool(const QKeyEvent &)>;

    // Installs itself on the running application.
    explicit KeyMonitor(QObject *parent = nullptr);
    ~KeyMonitor() override;

    // Never returns 0.
    Token add(Handler handler);
    // Calls action for every press of key, which goes no further; other keys
    // pass on. The action may remove this handler.
    Token addKey(int key, std::function<void()> action);
    // Unknown or already removed tokens are ignored; safe inside a handler.
    void remove(Token token);
    bool contains(Token token) const;
    qsizetype count() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::vector<Entry> m_entries;
    Token m_nextToken = 1;
};
