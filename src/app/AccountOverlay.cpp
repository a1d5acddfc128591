#include "AccountOverlay.h"

#include "BusyIndicator.h"
#include "OverlayFade.h"

#include <QEvent>
#include <QPainter>

AccountOverlay::AccountOverlay(QWidget *parent)
    : QWidget(parent)
    , m_progress(new BusyIndicator(this))
    , m_gate(new QWidget(this))
{
    Q_ASSERT(parent);
    m_gate->setObjectName(QStringLiteral("authGate"));
    m_gate->setAutoFillBackground(true);
    parent->installEventFilter(this);
    hide();
    m_progress->hide();
    m_gate->hide();
    place();
}

void AccountOverlay::setState(AuthManager::State state)
{
    if (state == m_state)
        return;
    const bool wasShown = m_state != AuthManager::State::authenticated;
    m_state = state;
    m_progress->setVisible(state == AuthManager::State::loading);
    m_gate->setVisible(state == AuthManager::State::needsAuth);
    if (state == AuthManager::State::authenticated) {
        hide();
        return;
    }
    place();
    raise();
    show();
    if (!wasShown)
        fadeIn(*this);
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
    m_gate->setGeometry(rect());
    m_progress->move((width() - m_progress->width()) / 2, (height() - m_progress->height()) / 2);
}

void AccountOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}
