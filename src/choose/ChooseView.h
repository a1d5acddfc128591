#pragma once

#include "ChooseCommands.h"
#include "ChooseFilter.h"
#include "ChooseKeyCommand.h"
#include "CompareSession.h"
#include "QuickTagPanel.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class BucketChip;
class ChooseGrid;
class ChooseGridModel;
class ContentStore;
class Dialogs;
class FilterMenu;
class ChooseMonitors;
class ImageCache;
class QKeyEvent;
class QLabel;
class QPushButton;
class QStackedLayout;
class ThumbnailLoader;

// The Choose section: the Folio's photos in a grid in file-name order, the
// bucket chips and the filter menu above it, the mouse selection that is also
// the list of photos to compare, and the keys that sort the selection. Its
// state (filters, selection, anchor) starts afresh each time it is made.
class ChooseView : public QWidget
{
    Q_OBJECT
public:
    // Thumbnails come through cache.
    ChooseView(ContentStore &store, ChooseMonitors &monitors, ImageCache &cache, Dialogs &dialogs, QWidget *parent = nullptr);
    ~ChooseView() override;

    CompareSession &compare() { return m_compare; }
    ChooseGridModel &model() const { return *m_model; }
    ThumbnailLoader &thumbnails() const { return *m_thumbnails; }
    ChooseGrid *grid() const { return m_grid; }
    FilterMenu *filterMenu() const { return m_filterMenu; }
    BucketChip *chip(std::optional<Decision> bucket) const;
    QuickTagPanel *quickTagPanel() const { return m_quickTag; }

    const ChooseFilter &filter() const;
    void setFilter(const ChooseFilter &filter);
    const std::optional<QUuid> &selectionAnchor() const { return m_anchor; }

    // The mouse, with the modifiers held when the button went down.
    void click(const QUuid &id);
    void doubleClick(const QUuid &id);
    void clearSelection();
    // The compare bar's Clear: the anchor stays.
    void clearComparison();
    void selectAll();
    // The selected photos the grid shows, in grid order.
    QList<QUuid> visibleSelection() const;

    bool handleKeyDown(const QKeyEvent &event);
    void openQuickTag();
    void closeQuickTag();
    void applyQuickTag(const QString &typed);

signals:
    // A double click with two or more photos selected: compare them.
    void compareRequested();
    // A double click otherwise: review the visible photos from this one.
    void reviewerRequested(const QUuid &startID);
    // The selection fell to one photo or none: the comparison has ended.
    void compareEnded();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *makeFilterBar();
    QWidget *makeEmptyState();
    void setSelection(const QList<QUuid> &ids, const std::optional<QUuid> &anchor);
    void run(const ChooseKeyCommand &command, const QList<QUuid> &targets);
    void confirmRemoveSelection();
    void showStore();
    // The chips' photo counts alone: what a decision changes.
    void showCounts();
    void showCompareBar();

    ContentStore &m_store;
    ChooseMonitors &m_monitors;
    Dialogs &m_dialogs;
    ChooseCommands m_commands;
    CompareSession m_compare;
    ChooseGridModel *m_model = nullptr;
    ThumbnailLoader *m_thumbnails = nullptr;
    std::optional<QUuid> m_anchor;
    qsizetype m_shownCount = 0;

    QStackedLayout *m_stack = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_content = nullptr;
    ChooseGrid *m_grid = nullptr;
    FilterMenu *m_filterMenu = nullptr;
    std::vector<BucketChip *> m_chips;
    QWidget *m_compareBar = nullptr;
    QLabel *m_compareText = nullptr;
    QPointer<QuickTagPanel> m_quickTag;
};
