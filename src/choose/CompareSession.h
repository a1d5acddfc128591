#pragma once

#include <QList>
#include <QObject>
#include <QUuid>

#include <optional>

// The Choose selection, which is at the same time the list of photos being
// compared, and the one photo picked inside the compare grid. The Choose grid
// and both copies of the compare grid share one object and follow its
// signals. Ids are not checked against the store; views skip unknown ones.
class CompareSession : public QObject
{
    Q_OBJECT
public:
    explicit CompareSession(QObject *parent = nullptr);

    // In the order the photos were added, without repeats.
    const QList<QUuid> &ids() const { return m_ids; }
    const std::optional<QUuid> &selectedID() const { return m_selectedID; }

    void setIds(const QList<QUuid> &ids);
    void setSelectedID(const std::optional<QUuid> &id);
    // Empties both fields.
    void clear();

    // Removes the id when present, else appends it.
    void toggle(const QUuid &id);
    // Appends the id unless it is present.
    void add(const QUuid &id);
    // Removes every occurrence; forgets the picked photo when it is this one.
    void remove(const QUuid &id);

    // The list operations on their own, for callers that plan a selection.
    static QList<QUuid> toggled(QList<QUuid> ids, const QUuid &id);
    static QList<QUuid> added(QList<QUuid> ids, const QUuid &id);

signals:
    void idsChanged();
    void selectedIDChanged();

private:
    QList<QUuid> m_ids;
    std::optional<QUuid> m_selectedID;
};
