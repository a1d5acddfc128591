/*
 * Holds the reviewer's fixed photo list, the current index and the set of marks. Every change goes
 * through next, previous or setMarks, and each signal is emitted only when something actually
 * changed.
 */
#include "ReviewerSession.h"

#include <algorithm>

ReviewerSession::ReviewerSession(std::vector<ImageItem> items, const QUuid &start, QObject *parent)
    : QObject(parent)
    , m_items(std::move(items))
{
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const ImageItem &i) { return i.id == start; });
    // An unknown start id, or an empty list, leaves the index at 0.
    m_index = it == m_items.end() ? 0 : qsizetype(it - m_items.begin());
}

bool ReviewerSession::next()
{
    if (isLast())
        return false;
    ++m_index;
    emit indexChanged();
    return true;
}

void ReviewerSession::previous()
{
    if (m_index == 0)
        return;
    --m_index;
    emit indexChanged();
}

void ReviewerSession::toggleMark(const QUuid &id)
{
    // The copy lets setMarks compare the new set with the old one and stay silent when they match.
    QSet<QUuid> marks = m_marked;
    if (!marks.remove(id))
        marks.insert(id);
    setMarks(marks);
}

void ReviewerSession::markAll()
{
    QSet<QUuid> marks;
    for (const ImageItem &item : m_items)
        marks.insert(item.id);
    setMarks(marks);
}

void ReviewerSession::clearMarks()
{
    setMarks({});
}

void ReviewerSession::setMarks(const QSet<QUuid> &marks)
{
    if (marks == m_marked)
        return;
    m_marked = marks;
    emit marksChanged();
}
