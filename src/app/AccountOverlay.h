#pragma once

#include "cloud/AuthManager.h"

#include <QWidget>

class AuthGateView;
class BusyIndicator;

// What lies over the whole main window by account state: nothing while
// somebody is signed in; a large progress indicator on the window colour
// while the stored session is restored; the sign-in gate while nobody is
// signed in. It fills its parent and follows the parent's size.
class AccountOverlay : public QWidget
{
    Q_OBJECT
public:
    AccountOverlay(AuthManager &auth, QWidget *parent);

    void setState(AuthManager::State state);
    AuthManager::State state() const { return m_state; }

    // The sign-in gate: made afresh each time nobody is signed in, so no typed
    // text survives a sign-out; none otherwise.
    AuthGateView *gate() const { return m_gate; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    void showGate(bool shown);

    AuthManager &m_auth;
    AuthManager::State m_state = AuthManager::State::authenticated;
    BusyIndicator *m_progress = nullptr;
    AuthGateView *m_gate = nullptr;
};
