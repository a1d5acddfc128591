#include "RowList.h"

#include "SettingsBinder.h"

#include "platform/DeleteWhenIdle.h"

#include <QVBoxLayout>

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
    // A row may be the sender of the change (its delete button): it goes later.
    for (QWidget *row : m_rows)
        deletewhenidle::deleteWhenIdle(row);
    m_rows.clear();
    for (const QUuid &id : ids) {
        QWidget *row = m_makeRow(id);
        row->setParent(this);
        m_layout->addWidget(row);
        m_rows.push_back(row);
    }
    m_shownIDs = std::move(ids);
    setVisible(!m_rows.empty());
}
