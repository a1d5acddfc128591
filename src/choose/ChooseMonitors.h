#pragma once

#include <QKeyEvent>
#include <QPointer>
#include <Qt>

#include <functional>

class KeyMonitor;

// The Choose section's watchers on the program's key monitor: one key
// handler slot that the section shown fills (and empties when hidden), and
// the modifiers held at the latest left mouse-button press, which decide
// what a click on a cell means even once the click is told later. Owned by
// whatever makes the Choose sections (the main window), so each section made
// afresh finds the slot and the modifiers where the last one left them. The
// watchers go onto the monitor when a section first takes the keys and come
// off when this goes.
class ChooseMonitors
{
public:
    using KeyHandler = std::function<bool(const QKeyEvent &)>;

    explicit ChooseMonitors(KeyMonitor &monitor);
    ~ChooseMonitors();
    ChooseMonitors(const ChooseMonitors &) = delete;
    ChooseMonitors &operator=(const ChooseMonitors &) = delete;

    // The handler of the section shown; `owner` is the section.
    void setKeyHandler(const QObject *owner, KeyHandler handler);
    // Empties the slot when `owner` filled it; with no handler every key
    // passes on.
    void clearKeyHandler(const QObject *owner);
    Qt::KeyboardModifiers lastMouseDownModifiers() const { return m_lastModifiers; }

private:
    void install();

    QPointer<KeyMonitor> m_monitor;
    quint64 m_keyToken = 0; // 0 until installed
    quint64 m_mouseToken = 0;
    KeyHandler m_keyHandler;
    const QObject *m_keyHandlerOwner = nullptr;
    Qt::KeyboardModifiers m_lastModifiers;
};
