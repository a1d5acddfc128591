#pragma once

#include "ChooseFilter.h"

#include "model/TagDef.h"

#include <QToolButton>

#include <vector>

class QMenu;

// The filter menu of the Choose filter bar: favourites, not ordered and one
// toggle per tag, all ANDed, and "Clear filters" while one of them is on. The
// bucket is the chips' and is left as it is.
class FilterMenu : public QToolButton
{
    Q_OBJECT
public:
    explicit FilterMenu(QWidget *parent = nullptr);

    void setFilter(const ChooseFilter &filter);
    // Studio tags first, then the Folio's tags.
    void setTags(const std::vector<TagDef> &tags);
    const ChooseFilter &filter() const { return m_filter; }
    QMenu *popup() const { return m_menu; }

signals:
    void filterChanged(const ChooseFilter &filter);

private:
    void rebuild();
    void updateIcon();
    void change(const std::function<void(ChooseFilter &)> &edit);

    ChooseFilter m_filter;
    std::vector<TagDef> m_tags;
    QMenu *m_menu = nullptr;
};
