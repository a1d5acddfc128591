#pragma once

#include <QUuid>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;
class SettingsBinder;

// The rows of one settings list, one per entry and keyed by the entry's id.
// When the ids change (an entry added, removed or moved) only the rows of new
// entries are made and only those of entries gone are retired; every other
// row stays the very widget it was, moved to its place, so a press on one of
// its buttons still ends on that entry's button and its pictures are not read
// again. Edits inside an entry reach its row through its own bindings.
class RowList : public QWidget
{
    Q_OBJECT
public:
    // The ids come from the binder's source: the settings unless told.
    RowList(const SettingsBinder &binder, std::function<std::vector<QUuid>()> ids,
        std::function<QWidget *(const QUuid &)> makeRow, bool followsFrames = false, QWidget *parent = nullptr);

    // The row of each entry, in list order.
    const std::vector<QWidget *> &rows() const { return m_rows; }

private:
    void refresh();

    std::function<std::vector<QUuid>()> m_ids;
    std::function<QWidget *(const QUuid &)> m_makeRow;
    QVBoxLayout *m_layout = nullptr;
    std::vector<QUuid> m_shownIDs;
    std::vector<QWidget *> m_rows;
    bool m_built = false;
};
