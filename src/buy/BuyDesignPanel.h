#pragma once

#include "BuyModel.h"
#include "DesignStudio.h"

#include "choose/FileNameOrder.h"
#include "model/ProductCategory.h"

#include <QWidget>

#include <functional>
#include <vector>

class AlbumPanel;
class ContentStore;
class Preferences;
class QBoxLayout;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;
class QToolButton;
class SegmentedPicker;

// The row under the Buy preview for every product with "Add to Cart": on the
// left the design card with the type, frame, mount, layout and size controls
// of framed, print, canvas and Wall Art designs, or the album's card; on the
// right the one actions card with the overall size (the album's price) and
// the cart buttons. The buttons sit at the foot of the actions card, which
// fills the row's height, so "Add to Cart" keeps its place whatever the
// product and however tall its card. Every control reads and writes the Buy
// screen's state; the panel shows the state again on each change of it or of
// the store.
class BuyDesignPanel : public QWidget
{
    Q_OBJECT
public:
    BuyDesignPanel(ContentStore &store, Preferences &preferences, BuyModel &model, std::function<DesignStudio()> studio,
        std::function<void()> openCart, QWidget *parent = nullptr);

    // Puts the compare bar at the foot of the actions card.
    void setCompareBar(QWidget *bar);
    // Puts the album's card in the design card's place while the category is
    // Album; "Add to Cart" then adds the album.
    void setAlbumCard(AlbumPanel *album);

    // Shows the current state and store in every control.
    void refresh();
    // Puts the active kind's design row into the "Layout" section.
    void setLayoutControls(QWidget *controls);
    // The design row's measured width; 0 until it is first laid out.
    double rowWidth() const { return m_rowWidth; }

signals:
    // "Add to Compare": the owner keeps the active design as an option.
    void addToCompareRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showCartCount();
    QWidget *buildDesignCard(Preferences &preferences);
    QWidget *buildActionsCard();
    void addToCart();
    void addAllPrintTagged();

    ContentStore &m_store;
    BuyModel &m_model;
    std::function<DesignStudio()> m_studio;
    std::function<void()> m_openCart;
    FileNameOrder m_order;
    bool m_refreshing = false;
    double m_rowWidth = 0;

    QWidget *m_designCard = nullptr;
    QWidget *m_actionsCard = nullptr;
    AlbumPanel *m_album = nullptr;
    QWidget *m_framedSection = nullptr;
    SegmentedPicker *m_type = nullptr;
    QComboBox *m_frame = nullptr;
    QLabel *m_noFrames = nullptr;
    SegmentedPicker *m_mountMode = nullptr;
    QLabel *m_swatch = nullptr;
    QComboBox *m_colour = nullptr;
    QWidget *m_layoutSection = nullptr;
    QLabel *m_layoutHeading = nullptr;
    QWidget *m_layoutEntry = nullptr;
    QBoxLayout *m_layoutRow = nullptr;
    QWidget *m_sizeSection = nullptr;
    QComboBox *m_size = nullptr;
    QToolButton *m_flip = nullptr;
    QSlider *m_width = nullptr;
    QSlider *m_height = nullptr;
    QLabel *m_widthLabel = nullptr;
    QLabel *m_heightLabel = nullptr;
    QPushButton *m_addAll = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_valueCaption = nullptr;
    QLabel *m_overall = nullptr;
    QLabel *m_price = nullptr;
    QPushButton *m_addToCart = nullptr;
    QPushButton *m_viewCart = nullptr;
    QPushButton *m_addToCompare = nullptr;
    QVBoxLayout *m_actions = nullptr;
    QBoxLayout *m_row = nullptr;
};
