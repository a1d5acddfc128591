#pragma once

#include "model/ImageItem.h"

#include <QObject>
#include <QSet>
#include <QUuid>

#include <vector>

// The reviewer's shared state, made anew each time the reviewer opens: the
// photos to review (copies taken at opening, never changed), the position of
// the photo shown and the marked photos. Both copies of the reviewer follow
// its signals.
class ReviewerSession : public QObject
{
    Q_OBJECT
public:
    // Starts at the first photo with id `start`, else at the first photo.
    ReviewerSession(std::vector<ImageItem> items, const QUuid &start, QObject *parent = nullptr);

    const std::vector<ImageItem> &items() const { return m_items; }
    qsizetype index() const { return m_index; }
    const QSet<QUuid> &markedIDs() const { return m_marked; }
    bool isEmpty() const { return m_items.empty(); }
    bool isLast() const { return m_index + 1 >= qsizetype(m_items.size()); }

    // One photo on, unless the last photo is shown; false then (the reviewer
    // closes instead).
    bool next();
    // One photo back, never before the first.
    void previous();
    void toggleMark(const QUuid &id);
    // Every photo of the session, also those that have left the Folio.
    void markAll();
    void clearMarks();

signals:
    void indexChanged();
    void marksChanged();

private:
    void setMarks(const QSet<QUuid> &marks);

    const std::vector<ImageItem> m_items;
    qsizetype m_index = 0;
    QSet<QUuid> m_marked;
};
