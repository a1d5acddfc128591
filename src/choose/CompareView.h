#pragma once

#include "QuickTagPanel.h"

#include "model/ImageItem.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <vector>

class CompareSession;
class ImageCache;
class QVariantAnimation;
class ContentStore;

// The compare grid: the compared photos side by side, as large as the area
// allows, each with its heart, the picked photo's ring and its file name in
// its bucket's colour. The interactive copy picks a photo with a click,
// decides it with 1, 2, 3, toggles its favourite with F, tags with Q and
// ends the comparison with Escape; the mirror only shows and lets the mouse
// through.
class CompareView : public QWidget
{
    Q_OBJECT
public:
    CompareView(ContentStore &store, ImageCache &cache, CompareSession &session, bool interactive, QWidget *parent = nullptr);

    bool isInteractive() const { return m_interactive; }
    // The session's photos the Folio still holds, in the session's order.
    std::vector<ImageItem> photos() const;
    int columnCount() const;
    // Where each photo's image area lies, in the order of photos().
    QList<QRectF> imageAreas() const;
    QuickTagPanel *quickTagPanel() const { return m_quickTag; }
    // Where the photo's image area is drawn now: on its way from its old
    // place while the grid rearranges after a photo left it.
    QRectF drawnArea(const QUuid &id) const;
    // The heart's scale and opacity now, 0 to 1.
    double heartLevel(const ImageItem &item) const;

    // The press as the grid reads it; true when handled.
    bool keyPress(int key, const QString &characters);
    void select(const QUuid &id);
    void openQuickTag();
    void closeQuickTag();
    void applyQuickTag(const QString &typed);
    // 1 with a picked photo, else the number of compared ids.
    qsizetype quickTagTargetCount() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void rearrange();
    void followFavourites();

private:
    ContentStore &m_store;
    ImageCache &m_cache;
    CompareSession &m_session;
    const bool m_interactive;
    QPointer<QuickTagPanel> m_quickTag;
    // Rearranging: each photo's area when the ids changed, and the progress.
    QHash<QUuid, QRectF> m_shownAreas;
    QHash<QUuid, QRectF> m_fromAreas;
    QVariantAnimation *m_move = nullptr;
    // The heart of the photo whose favourite changed last grows or shrinks.
    QSet<QUuid> m_favourites;
    QUuid m_heartPhoto;
    QVariantAnimation *m_heart = nullptr;
};
