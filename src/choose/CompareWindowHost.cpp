/*
 * Builds and takes down the compare grid's windows: one interactive view and at most one mirror
 * view over the same session and store. The windows are held through QPointer, so a window deleted
 * elsewhere reads as null and the next show builds it again.
 */
#include "CompareWindowHost.h"

#include "ChooseWindow.h"
#include "CompareView.h"

#include "platform/KeyableWindow.h"

CompareWindowHost::CompareWindowHost(ImageCache &cache, QObject *parent)
    : QObject(parent)
    , m_cache(cache)
{
}

CompareWindowHost::~CompareWindowHost()
{
    // The windows' views refer to the session and the store, which their
    // owner may release next.
    delete m_window;
    delete m_mirror;
}

void CompareWindowHost::show(CompareSession &session, ContentStore &store, QScreen &screen, QScreen *mirrorScreen)
{
    if (!m_window)
        m_window = choosewindow::interactive(screen, new CompareView(store, m_cache, session, true));
    // No mirror when no mirror screen is given or when it is the operator's own screen.
    if (!m_mirror && mirrorScreen && mirrorScreen != &screen)
        m_mirror = choosewindow::mirror(*mirrorScreen, new CompareView(store, m_cache, session, false));
}

void CompareWindowHost::close()
{
    choosewindow::takeDown(m_window);
    // Cleared at once, so the next show builds fresh windows.
    m_window = nullptr;
    choosewindow::takeDown(m_mirror);
    m_mirror = nullptr;
}
