/*
 * Routes presses from one application-wide event filter to registered handlers. Each add call
 * stores an entry under a fresh token. eventFilter lets through only key and mouse-button presses
 * addressed to a window, and dispatch offers each press to the matching handlers newest first,
 * stopping the event at the first handler that returns true.
 */
#include "KeyMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

KeyMonitor::KeyMonitor(QObject *parent)
    : QObject(parent)
{
    // With no application yet, no filter is installed and no handler ever runs.
    if (auto *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

KeyMonitor::~KeyMonitor()
{
    if (auto *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

KeyMonitor::Token KeyMonitor::add(Handler handler)
{
    // Tokens start at 1 and only count up, so a token is never reused after remove.
    const Token token = m_nextToken++;
    m_entries.push_back({ token, std::move(handler), {} });
    return token;
}

KeyMonitor::Token KeyMonitor::addMouse(MouseHandler handler)
{
    const Token token = m_nextToken++;
    m_entries.push_back({ token, {}, std::move(handler) });
    return token;
}

KeyMonitor::Token KeyMonitor::addKey(int key, std::function<void()> action)
{
    // Any other key returns false and is offered to older handlers.
    return add([key, action = std::move(action)](const QKeyEvent &event) {
        if (event.key() != key)
            return false;
        action();
        return true;
    });
}

void KeyMonitor::remove(Token token)
{
    std::erase_if(m_entries, [token](const Entry &e) { return e.token == token; });
}

bool KeyMonitor::contains(Token token) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [token](const Entry &e) { return e.token == token; });
}

qsizetype KeyMonitor::count() const
{
    return qsizetype(m_entries.size());
}

bool KeyMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // An input event reaches its window first and is then passed on to the
    // widget it is meant for and its parents; looking only at the window sees
    // it exactly once.
    const bool wanted = event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress;
    if (!wanted || !watched->isWindowType() || m_entries.empty())
        return false;
    return dispatch(*event);
}

bool KeyMonitor::dispatch(const QEvent &event)
{
    const bool isKey = event.type() == QEvent::KeyPress;
    // A snapshot of tokens, because a handler may add or remove entries and so shift the vector;
    // each token is looked up again below. Tokens 1, 2, 3 run as 3, 2, 1.
    std::vector<Token> order;
    order.reserve(m_entries.size());
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (isKey ? bool(it->handler) : bool(it->mouseHandler))
            order.push_back(it->token);
    }
    for (const Token token : order) {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(), [token](const Entry &e) { return e.token == token; });
        if (it == m_entries.end())
            continue; // removed by an earlier handler
        // Copies: the handler may remove itself while it runs.
        if (isKey) {
            const Handler handler = it->handler;
            if (handler(static_cast<const QKeyEvent &>(event)))
                return true;
        } else {
            const MouseHandler handler = it->mouseHandler;
            if (handler(static_cast<const QMouseEvent &>(event)))
                return true;
        }
    }
    return false;
}
