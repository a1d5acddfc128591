/*
 * Keeps an overlay over its parent and shows what the account state calls for. setState drives
 * everything: it toggles the progress indicator, builds or drops the sign-in gate through
 * showGate, and hides the overlay once someone is signed in. The filter on the parent and
 * resizeEvent keep the overlay, the gate and the centred indicator fitted to the parent's size.
 */
#include "AccountOverlay.h"

#include "cloud/AuthGateView.h"
#include "platform/BusyIndicator.h"
#include "platform/OverlayFade.h"

#include <QEvent>
#include <QPainter>

AccountOverlay::AccountOverlay(AuthManager &auth, QWidget *parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_progress(new BusyIndicator(this))
{
    Q_ASSERT(parent);
    // The parent's resize events reach eventFilter, which refits the overlay; without the filter
    // the overlay would keep its first size.
    parent->installEventFilter(this);
    // Starts hidden to match m_state's initial authenticated value, so only the first setState
    // with another state shows it.
    hide();
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->hide();
    place();
}

void AccountOverlay::showGate(bool shown)
{
    if (!shown) {
        if (m_gate) {
            m_gate->hide();
            // The gate may be inside one of its own handlers (a sign-in that just finished).
            m_gate->deleteLater();
            m_gate = nullptr;
        }
        return;
    }
    if (m_gate)
        return;
    m_gate = new AuthGateView(m_auth, this);
    m_gate->setObjectName(QStringLiteral("authGate"));
    m_gate->setGeometry(rect());
    m_gate->show();
}

void AccountOverlay::setState(AuthManager::State state)
{
    if (state == m_state)
        return;
    // Read before m_state changes: the fade runs only when the overlay comes up from
    // authenticated, so authenticated to loading fades in and loading to needsAuth does not.
    const bool wasShown = m_state != AuthManager::State::authenticated;
    m_state = state;
    m_progress->setVisible(state == AuthManager::State::loading);
    showGate(state == AuthManager::State::needsAuth);
    if (state == AuthManager::State::authenticated) {
        hide();
        return;
    }
    place();
    raise();
    show();
    if (!wasShown)
        overlayfade::fadeIn(*this);
}

bool AccountOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void AccountOverlay::place()
{
    if (auto *owner = parentWidget())
        setGeometry(owner->rect());
}

void AccountOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_gate)
        m_gate->setGeometry(rect());
    // Centres the indicator; for example, a 400 by 300 overlay with a 32-pixel indicator places it
    // at (184, 134).
    m_progress->move((width() - m_progress->width()) / 2, (height() - m_progress->height()) / 2);
}

void AccountOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}
