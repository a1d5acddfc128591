#pragma once

#include "ChooseKeyCommand.h"
#include "QuickTagPanel.h"

#include "model/ImageItem.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ContentStore;
class ImageCache;
class QGridLayout;
class QVariantAnimation;
class QHBoxLayout;
class QPushButton;
class ReviewerSession;

// The full-screen reviewer: one photo at a time on black with its heart. The
// interactive copy adds the top bar (file name, position, bucket, tags,
// mark), the key legend, the arrows and Close, takes the keys and marks a
// photo with a click; the customer's copy shows only the photo and its heart
// and lets the mouse through.
class ReviewerView : public QWidget
{
    Q_OBJECT
public:
    ReviewerView(ContentStore &store, ImageCache &cache, ReviewerSession &session, bool interactive,
        std::function<void()> onClose, QWidget *parent = nullptr);

    bool isInteractive() const { return m_interactive; }
    // The photo shown, looked up afresh in the store; none when it has left
    // the Folio.
    std::optional<ImageItem> currentItem() const;
    // The photo's rectangle in the view; empty when no image can be shown.
    QRectF photoRect() const;

    void next();
    void previous();
    // True when handled.
    bool keyPress(const ChooseKeyPress &press);
    void openQuickTag();
    void closeQuickTag();
    void applyQuickTag(const QString &typed);
    qsizetype quickTagTargetCount() const;
    QuickTagPanel *quickTagPanel() const { return m_quickTag; }

    // The heart's scale and opacity now.
    double heartLevel() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QImage currentImage() const;
    void makeControls();
    void showTopBar();
    void showLegend();
    void showState();
    void showHeart();

    ContentStore &m_store;
    ImageCache &m_cache;
    ReviewerSession &m_session;
    const bool m_interactive;
    std::function<void()> m_onClose;
    QPointer<QuickTagPanel> m_quickTag;
    // The heart's scale and opacity, 0 to 1; it grows in and shrinks out
    // when the favourite of the photo shown changes.
    QVariantAnimation *m_heart = nullptr;
    QUuid m_heartPhoto;
    bool m_heartShown = false;

    QWidget *m_topBar = nullptr;
    QHBoxLayout *m_topRow = nullptr;
    QWidget *m_legend = nullptr;
    QGridLayout *m_legendGrid = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_forward = nullptr;
    QPushButton *m_close = nullptr;
};
