/*
 * Gives each screen a display number, held in a hash keyed by the screen's pointer. The hash is
 * filled from Qt's screen list at construction and from screenAdded, and a screen leaves it on
 * screenRemoved. screens() filters Qt's current list through that hash, so ids(), screenWithId()
 * and presentationScreen() all follow the same order. presentationScreenIndex is a plain choice
 * over a list of numbers.
 */
#include "Screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace screens {

std::optional<qsizetype> presentationScreenIndex(const std::vector<quint32> &ids, std::optional<quint32> selectedId)
{
    // A selected number that is no longer connected falls through to the default: ids {3, 5} with
    // selectedId 7 gives index 1, and ids {4} with selectedId 9 gives index 0.
    if (selectedId) {
        const auto it = std::find(ids.begin(), ids.end(), *selectedId);
        if (it != ids.end())
            return qsizetype(it - ids.begin());
    }
    // Without a match, this is the second entry in the order of screens().
    if (ids.size() >= 2)
        return 1;
    if (ids.size() == 1)
        return 0;
    return std::nullopt;
}

} // namespace screens

Screens::Screens(QObject *parent)
    : QObject(parent)
{
    // The screens already present are numbered before any connection is made, and no changed() is
    // emitted for them.
    const QList<QScreen *> current = QGuiApplication::screens();
    for (QScreen *screen : current)
        track(screen);
    auto *app = qGuiApp;
    if (!app)
        return;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        track(screen);
        emit changed();
    });
    connect(app, &QGuiApplication::screenRemoved, this, [this](QScreen *screen) {
        forget(screen);
        emit changed();
    });
    // A new primary screen keeps every number but can reorder screens(), so listeners need to
    // recompute.
    connect(app, &QGuiApplication::primaryScreenChanged, this, &Screens::changed);
}

void Screens::track(QScreen *screen)
{
    // A screen reported both by the initial list and by screenAdded keeps its first number.
    if (!screen || m_ids.contains(screen))
        return;
    // m_nextId only grows, so a number is never given out twice.
    m_ids.insert(screen, m_nextId++);
    connect(screen, &QScreen::geometryChanged, this, &Screens::changed);
}

void Screens::forget(QScreen *screen)
{
    m_ids.remove(screen);
    // This also drops the geometryChanged connection made in track().
    disconnect(screen, nullptr, this, nullptr);
}

QList<QScreen *> Screens::screens() const
{
    QList<QScreen *> result;
    const QList<QScreen *> current = QGuiApplication::screens();
    for (QScreen *screen : current) {
        // A screen that Qt lists but that is not yet tracked is left out, so ids() never gets
        // value()'s default of 0.
        if (m_ids.contains(screen))
            result.append(screen);
    }
    return result;
}

std::vector<quint32> Screens::ids() const
{
    std::vector<quint32> result;
    const QList<QScreen *> list = screens();
    for (const QScreen *screen : list)
        result.push_back(m_ids.value(screen));
    return result;
}

std::optional<quint32> Screens::idOf(const QScreen *screen) const
{
    const auto it = m_ids.constFind(screen);
    if (it == m_ids.constEnd())
        return std::nullopt;
    return *it;
}

QScreen *Screens::screenWithId(quint32 id) const
{
    const QList<QScreen *> list = screens();
    for (QScreen *screen : list) {
        if (m_ids.value(screen) == id)
            return screen;
    }
    return nullptr;
}

QScreen *Screens::mainScreen() const
{
    return QGuiApplication::primaryScreen();
}

QScreen *Screens::presentationScreen(std::optional<quint32> selectedId) const
{
    const QList<QScreen *> list = screens();
    const auto index = screens::presentationScreenIndex(ids(), selectedId);
    // The index comes from ids(), which follows the same list order, so it is within list.
    return index ? list.at(*index) : nullptr;
}
