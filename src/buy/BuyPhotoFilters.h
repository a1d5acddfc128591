#pragma once

#include "Decision.h"
#include "TagDef.h"

#include <QSet>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <vector>

class QPushButton;
class QToolButton;

// The photos pane's filter controls: the filter menu (favourites, not
// ordered, tags) and the bucket chips "All", "Yes", "Maybe", "No". They only
// say what the user picked; the pane holds the filter. Everything the pane
// needs of them is behind this class, so the shared Choose filter menu and
// chips can take its place.
class BuyPhotoFilters : public QObject
{
    Q_OBJECT
public:
    explicit BuyPhotoFilters(QWidget *parent);

    QToolButton *menuButton() const { return m_menuButton; }
    QWidget *chipRow() const { return m_chips; }
    QPushButton *chip(std::optional<Decision> bucket) const;

    // Shows the current filter; offered tags are the studio's.
    void show(std::optional<Decision> bucket, bool favouritesOnly, bool notOrderedOnly, const QSet<QUuid> &tags,
        const std::vector<TagDef> &studioTags);

signals:
    void bucketPicked(std::optional<Decision> bucket);
    void favouritesOnlyToggled(bool on);
    void notOrderedOnlyToggled(bool on);
    void tagToggled(const QUuid &tag, bool on);

private:
    QToolButton *m_menuButton = nullptr;
    QWidget *m_chips = nullptr;
    std::vector<std::pair<std::optional<Decision>, QPushButton *>> m_chipButtons;
};
