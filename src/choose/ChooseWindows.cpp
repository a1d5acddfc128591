/*
 * Connects the Choose view to the compare and reviewer window hosts and picks the screens they
 * appear on. The view's compareRequested and reviewerRequested signals open a window on the
 * operator screen, with a copy on the mirror screen. compareEnded closes the compare windows, and
 * a Hide event on the view closes both hosts. The screens are looked up again on every open, from
 * the platform screen list and the presentation screen kept in the content store.
 */
#include "ChooseWindows.h"

#include "ChooseGridModel.h"
#include "ChooseView.h"
#include "CompareWindowHost.h"
#include "ReviewerSession.h"
#include "ReviewerWindowHost.h"

#include "platform/Screens.h"
#include "store/ContentStore.h"

#include <QEvent>

// Parented to the view, so this object and the two hosts it parents go away with the view.
ChooseWindows::ChooseWindows(ChooseView &view, ContentStore &store, ImageCache &cache, Screens &screens)
    : QObject(&view)
    , m_view(view)
    , m_store(store)
    , m_screens(screens)
    , m_compare(new CompareWindowHost(cache, this))
    , m_reviewer(new ReviewerWindowHost(cache, this))
{
    connect(&view, &ChooseView::compareRequested, this, &ChooseWindows::openCompare);
    connect(&view, &ChooseView::reviewerRequested, this, &ChooseWindows::openReviewer);
    connect(&view, &ChooseView::compareEnded, m_compare, &CompareWindowHost::close);
    view.installEventFilter(this);
}

QScreen *ChooseWindows::operatorScreen(QScreen *main, const QList<QScreen *> &screens)
{
    if (main)
        return main;
    return screens.isEmpty() ? nullptr : screens.front();
}

QScreen *ChooseWindows::mirrorScreen(QScreen *presentation, QScreen *main, const QList<QScreen *> &screens)
{
    // A presentation screen equal to the main one is rejected; with screens A and B, main A and
    // presentation A, the loop below gives B.
    if (presentation && (!main || presentation != main))
        return presentation;
    for (QScreen *screen : screens) {
        if (!main || screen != main)
            return screen;
    }
    return nullptr;
}

QScreen *ChooseWindows::operatorScreen() const
{
    return operatorScreen(m_screens.mainScreen(), m_screens.screens());
}

QScreen *ChooseWindows::mirrorScreen() const
{
    const std::optional<quint32> chosen = m_store.presentationScreen();
    QScreen *presentation = chosen ? m_screens.screenWithId(*chosen) : nullptr;
    return mirrorScreen(presentation, m_screens.mainScreen(), m_screens.screens());
}

void ChooseWindows::openCompare()
{
    QScreen *screen = operatorScreen();
    // Fewer than two compared ids, or no screen at all, opens nothing.
    if (m_view.compare().ids().size() < 2 || !screen)
        return;
    m_compare->show(m_view.compare(), m_store, *screen, mirrorScreen());
}

void ChooseWindows::openReviewer(const QUuid &startID)
{
    QScreen *screen = operatorScreen();
    if (!screen)
        return;
    m_reviewer->open(new ReviewerSession(m_view.model().visibleItems(), startID), m_store, *screen, mirrorScreen());
}

void ChooseWindows::closeAll()
{
    m_reviewer->close();
    m_compare->close();
}

bool ChooseWindows::eventFilter(QObject *watched, QEvent *event)
{
    // Only the view's own Hide closes the windows; the event still reaches the view, since the
    // base filter returns false.
    if (watched == &m_view && event->type() == QEvent::Hide)
        closeAll();
    return QObject::eventFilter(watched, event);
}
