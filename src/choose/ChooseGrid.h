#pragma once

#include <QListView>
#include <QTimer>
#include <QUuid>

class ChooseCellDelegate;
class ChooseGridModel;
class ThumbnailLoader;

// The Choose grid: adaptive columns at least 170 wide, 18 apart and 18 from
// the edges, cells built only as they scroll into view. Says what the mouse
// did; a single click is told only once it can no longer become a double
// click, so the first click of a double click changes nothing.
class ChooseGrid : public QListView
{
    Q_OBJECT
public:
    static constexpr int minimumColumnWidth = 170;
    static constexpr int gap = 18;

    ChooseGrid(ChooseGridModel &model, ThumbnailLoader &thumbnails, QWidget *parent = nullptr);

    ChooseCellDelegate &delegate() const { return *m_delegate; }
    // The centre of the photo's cell in viewport coordinates; null when hidden.
    QPoint cellCentre(const QUuid &id) const;
    // A click waits to be told until it can no longer become a double click.
    bool clickPending() const { return m_singleClick.isActive(); }
    // Tells a waiting click at once: a key or a command that comes while a
    // click waits must find that click already applied.
    void applyPendingClick();

signals:
    void clicked(const QUuid &id);
    void doubleClicked(const QUuid &id);
    // A click that no cell took.
    void backgroundClicked();
    void menuRequested(const QUuid &id, const QPoint &globalPos);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void layoutColumns();
    QUuid idAt(const QPoint &pos) const;

    ChooseGridModel &m_model;
    ChooseCellDelegate *m_delegate = nullptr;
    QTimer m_singleClick;
    QUuid m_pressed;
    QUuid m_pending;
    bool m_swallowRelease = false;
};
