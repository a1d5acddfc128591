#include "RowList.h"

#include "SettingsBinder.h"

#include "platform/DeleteWhenIdle.h"

#include <QMultiHash>
#include <QVBoxLayout>

#include <utility>

RowList::RowList(const SettingsBinder &binder, std::function<std::vector<QUuid>()> ids,
    std::function<QWidget *(const QUuid &)> makeRow, bool followsFrames, QWidget *parent)
    : QWidget(parent)
    , m_ids(std::move(ids))
    , m_makeRow(std::move(makeRow))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    binder.watch(
        this, [this] { refresh(); }, followsFrames ? SettingsBinder::Source::frames : SettingsBinder::Source::settings);
}

void RowList::refresh()
{
    std::vector<QUuid> ids = m_ids();
    if (m_built && ids == m_shownIDs)
        return;
    m_built = true;
    QMultiHash<QUuid, QWidget *> shown;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        shown.insert(m_shownIDs[i], m_rows[i]);
    std::vector<QWidget *> rows;
    rows.reserve(ids.size());
    for (const QUuid &id : ids) {
        const auto kept = shown.find(id);
        if (kept != shown.end()) {
            rows.push_back(kept.value());
            shown.erase(kept);
            continue;
        }
        QWidget *row = m_makeRow(id);
        row->setParent(this);
        rows.push_back(row);
    }
    // A row may be the sender of the change (its delete button): it goes
    // later, out of the layout at once.
    for (QWidget *gone : std::as_const(shown))
        deletewhenidle::deleteWhenIdle(gone);
    // Only rows out of place move: one added or deleted lays out the others
    // where they were.
    for (int i = 0; i < int(rows.size()); ++i) {
        QLayoutItem *there = m_layout->itemAt(i);
        if (there && there->widget() == rows[std::size_t(i)])
            continue;
        m_layout->removeWidget(rows[std::size_t(i)]);
        m_layout->insertWidget(i, rows[std::size_t(i)]);
    }
    m_rows = std::move(rows);
    m_shownIDs = std::move(ids);
    setVisible(!m_rows.empty());
}
