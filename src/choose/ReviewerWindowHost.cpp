#include "ReviewerWindowHost.h"

#include "ChooseWindow.h"
#include "ReviewerSession.h"
#include "ReviewerView.h"

#include "platform/KeyableWindow.h"

#include <QTimer>

ReviewerWindowHost::ReviewerWindowHost(ImageCache &cache, QObject *parent)
    : QObject(parent)
    , m_cache(cache)
{
}

ReviewerWindowHost::~ReviewerWindowHost()
{
    // The windows' views refer to the session and the store.
    delete m_window;
    delete m_mirror;
}

void ReviewerWindowHost::open(ReviewerSession *session, ContentStore &store, QScreen &screen, QScreen *mirrorScreen)
{
    if (!session || session->isEmpty()) {
        delete session;
        return;
    }
    close();
    session->setParent(this);
    m_session = session;
    QPointer<ReviewerWindowHost> self(this);
    // The view closes its own window: the close runs once the key or click
    // that asked for it has been handled.
    const auto onClose = [self] {
        QTimer::singleShot(0, self, [self] {
            if (self)
                self->close();
        });
    };
    m_window = choosewindow::interactive(screen, new ReviewerView(store, m_cache, *session, true, onClose));
    if (mirrorScreen && mirrorScreen != &screen)
        m_mirror = choosewindow::mirror(*mirrorScreen, new ReviewerView(store, m_cache, *session, false, [] {}));
    m_isOpen = true;
    emit isOpenChanged(true);
}

void ReviewerWindowHost::close()
{
    if (!m_isOpen && !m_window && !m_mirror)
        return;
    choosewindow::takeDown(m_window);
    m_window = nullptr;
    choosewindow::takeDown(m_mirror);
    m_mirror = nullptr;
    // The session goes with the windows whose views observe it.
    if (m_session)
        m_session->deleteLater();
    m_session = nullptr;
    m_isOpen = false;
    emit isOpenChanged(false);
}
