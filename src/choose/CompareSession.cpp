/*
 * Holds the shared compare state; each setter emits its signal only when the value really changes,
 * so listening views redraw once per change.
 */
#include "CompareSession.h"

CompareSession::CompareSession(QObject *parent)
    : QObject(parent)
{
}

void CompareSession::setIds(const QList<QUuid> &ids)
{
    if (ids == m_ids)
        return;
    m_ids = ids;
    emit idsChanged();
}

void CompareSession::setSelectedID(const std::optional<QUuid> &id)
{
    if (id == m_selectedID)
        return;
    m_selectedID = id;
    emit selectedIDChanged();
}

void CompareSession::clear()
{
    // The ids are cleared before the pick, so idsChanged comes before selectedIDChanged.
    setIds({});
    setSelectedID(std::nullopt);
}

void CompareSession::toggle(const QUuid &id)
{
    setIds(toggled(m_ids, id));
}

void CompareSession::add(const QUuid &id)
{
    setIds(added(m_ids, id));
}

void CompareSession::remove(const QUuid &id)
{
    QList<QUuid> rest = m_ids;
    rest.removeAll(id);
    setIds(rest);
    if (m_selectedID == id)
        setSelectedID(std::nullopt);
}

QList<QUuid> CompareSession::toggled(QList<QUuid> ids, const QUuid &id)
{
    // removeOne drops only the first occurrence, which is the only one while the ids hold no
    // repeats.
    if (!ids.removeOne(id))
        ids.append(id);
    return ids;
}

QList<QUuid> CompareSession::added(QList<QUuid> ids, const QUuid &id)
{
    if (!ids.contains(id))
        ids.append(id);
    return ids;
}
