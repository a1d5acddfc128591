/*
 * Builds the row under the Buy preview: a design card, an optional album card and an actions card,
 * each made of plain Qt widgets. Each control writes the user's choice into the Buy state through
 * BuyModel::edit. The model's changed signal and the store's signals call refresh, which reads the
 * state and store again and rewrites every control. m_refreshing lets refresh set controls without
 * their signals writing back into the design. resizeEvent measures the row; refresh uses that
 * width to fix how wide the design and album cards are.
 */
#include "BuyDesignPanel.h"

#include "AlbumPanel.h"
#include "BuyCart.h"
#include "BuyShell.h"
#include "CartLines.h"
#include "DesignFrames.h"
#include "DesignGeometry.h"
#include "ProductPanelHeading.h"
#include "WrapRow.h"

#include "layout/LayoutDesignerEntry.h"
#include "model/Colour.h"
#include "platform/Fonts.h"
#include "platform/Palette.h"
#include "platform/SegmentedPicker.h"
#include "platform/SymbolIcons.h"
#include "store/ContentStore.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Slider range for each side, in whole inches; a design length outside 4–60 is clamped by the
// slider when refresh sets it.
constexpr int minSide = 4;
constexpr int maxSide = 60;
// Order must match the Type picker's segments, since a segment index is used directly as an index
// into this list and refresh maps a kind back to its index.
const std::vector<ProductKind> framedKinds { ProductKind::single, ProductKind::collage, ProductKind::cluster };
// Order must match the Mount picker's segments: "No mount", "Single", "Double".
const std::vector<BuyDesigns::MountMode> mountModes { BuyDesigns::MountMode::none, BuyDesigns::MountMode::single,
    BuyDesigns::MountMode::doubled };

// A heading above a row of controls, 6 points apart.
QWidget *section(const QString &title, QBoxLayout *&row, QWidget *parent, QLabel **titleLabel = nullptr, int spacing = 12)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The heading label is handed back only when the caller asks, so refresh can retitle it later.
    QLabel *label = productpanelheading::panelHeading(title, box);
    if (titleLabel)
        *titleLabel = label;
    column->addWidget(label);
    // The caller receives the new row through the reference and must fill it before the next call,
    // since buildDesignCard reuses one pointer for several sections.
    row = new QHBoxLayout;
    row->setSpacing(spacing);
    column->addLayout(row);
    return box;
}

QFrame *card(const QString &name, const QString &fill, const QString &border, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    // The selector names the frame, so the rounded border stays off child QFrames such as the
    // QLabels inside the card.
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border: 1.5px solid %3; border-radius: 18px; }").arg(name, fill, border));
    return frame;
}

QSlider *sideSlider(QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(minSide, maxSide);
    slider->setSingleStep(1);
    // Single and page steps of 1, so keys and clicks move a side one inch at a time.
    slider->setPageStep(1);
    slider->setFixedWidth(130);
    return slider;
}

} // namespace

BuyDesignPanel::BuyDesignPanel(ContentStore &store, Preferences &preferences, BuyModel &model,
    std::function<DesignStudio()> studio, std::function<void()> openCart, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_model(model)
    , m_studio(std::move(studio))
    , m_openCart(std::move(openCart))
{
    // The panel's 16-point margins are the 32 points that resizeEvent subtracts.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    // The design card sits at index 0; setAlbumCard puts the album card at 1, ahead of the actions
    // card.
    m_designCard = buildDesignCard(preferences);
    m_designCard->setObjectName(QStringLiteral("designCard"));
    row->addWidget(m_designCard, 0, Qt::AlignTop);
    m_actionsCard = buildActionsCard();
    // As tall as the row, so the buttons at its foot stay put.
    row->addWidget(m_actionsCard, 1);
    m_row = row;

    // Frames, settings (mount colours, units, presets, prices) and items all feed the lists and
    // texts, so a change to any of them refreshes the panel.
    connect(&m_model, &BuyModel::changed, this, &BuyDesignPanel::refresh);
    // Of the cart, the panel shows only how many lines it has.
    connect(&m_store, &ContentStore::cartChanged, this, &BuyDesignPanel::showCartCount);
    connect(&m_store, &ContentStore::framesChanged, this, &BuyDesignPanel::refresh);
    connect(&m_store, &ContentStore::settingsChanged, this, &BuyDesignPanel::refresh);
    connect(&m_store, &ContentStore::itemsChanged, this, &BuyDesignPanel::refresh);
    connect(&m_store, &ContentStore::itemsUpdated, this, &BuyDesignPanel::refresh);
    // Fills every control once; until the first resize the cards keep their own widths.
    refresh();
}

QWidget *BuyDesignPanel::buildDesignCard(Preferences &preferences)
{
    QFrame *cardFrame
        = card(QStringLiteral("designCard"), QStringLiteral("palette(base)"), palette::rgba(palette::cardTint(), 0.18), this);
    auto *shadow = new QGraphicsDropShadowEffect(cardFrame);
    shadow->setColor(QColor(0, 0, 0, 31));
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    cardFrame->setGraphicsEffect(shadow);
    auto *column = new QVBoxLayout(cardFrame);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(14);

    // Shared out-parameter for the section rows; each section call below overwrites it.
    QBoxLayout *row = nullptr;
    // Type, frame and mount: framed products only. They stand side by side
    // as far as the card's width allows, and wrap under each other in a
    // narrow card, so the preview above keeps as much height as it can.
    m_framedSection = new QWidget(cardFrame);
    auto *framedColumn = new QVBoxLayout(m_framedSection);
    framedColumn->setContentsMargins(0, 0, 0, 0);
    framedColumn->setSpacing(18);
    // Holds the Type, Frame and Mount sections and the mount-colour box as four items that wrap.
    auto *pickers = new WrapRow(28, 10, QMargins(), m_framedSection, WrapRow::Align::top);
    pickers->setObjectName(QStringLiteral("framePickers"));
    pickers->addItem(section(QStringLiteral("Type"), row, m_framedSection));
    m_type = new SegmentedPicker(
        { QStringLiteral("Single"), QStringLiteral("Collage"), QStringLiteral("Cluster") }, m_framedSection);
    m_type->setObjectName(QStringLiteral("typePicker"));
    m_type->setMaximumWidth(260);
    row->addWidget(m_type);
    // A segment index maps to its kind through framedKinds; only the framed kind changes.
    connect(m_type, &SegmentedPicker::indexChosen, this, [this](int index) {
        const ProductKind kind = framedKinds[size_t(index)];
        m_model.edit([kind](BuyState &s) { s.designs.framedKind = kind; });
    });

    QBoxLayout *frameRow = nullptr;
    pickers->addItem(section(QStringLiteral("Frame"), frameRow, m_framedSection, nullptr, 8));
    m_frame = new QComboBox(m_framedSection);
    m_frame->setObjectName(QStringLiteral("framePicker"));
    m_frame->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    frameRow->addWidget(m_frame);
    // Shown in place of the frame menu when the store has no frames, as refresh decides.
    m_noFrames = new QLabel(QStringLiteral("No frames — add them in Settings (Ctrl+,)"), m_framedSection);
    m_noFrames->setObjectName(QStringLiteral("noFramesLabel"));
    m_noFrames->setForegroundRole(QPalette::PlaceholderText);
    m_noFrames->setWordWrap(true);
    frameRow->addWidget(m_noFrames);
    // activated fires only on a user's choice, not when refresh refills the menu, so refilling
    // never edits the design. The "No frame" item has no data, so choosing it stores nullopt.
    connect(m_frame, &QComboBox::activated, this, [this](int index) {
        const QVariant data = m_frame->itemData(index);
        const std::optional<QUuid> id = data.isValid() ? std::optional(data.toUuid()) : std::nullopt;
        m_model.edit([id](BuyState &s) { s.designs.setFramedUUID(BuyDesigns::FramedField::frameID, id); });
    });

    QBoxLayout *mountRow = nullptr;
    pickers->addItem(section(QStringLiteral("Mount"), mountRow, m_framedSection, nullptr, 10));
    m_mountMode = new SegmentedPicker(
        { QStringLiteral("No mount"), QStringLiteral("Single"), QStringLiteral("Double") }, m_framedSection);
    m_mountMode->setObjectName(QStringLiteral("mountPicker"));
    m_mountMode->setMinimumWidth(210);
    mountRow->addWidget(m_mountMode);
    // The mount's colour is an item of its own, level with the mount's kind,
    // so it goes under it in a narrow card.
    auto *colourBox = new QWidget(m_framedSection);
    auto *colourRow = new QHBoxLayout(colourBox);
    QFont headingFont = colourBox->font();
    headingFont.setWeight(QFont::DemiBold);
    // The top margin lowers the colour row by a heading's height plus the 6-point gap used in
    // section, so it lines up with the Mount picker beside it.
    const int headingRoom = QFontMetrics(headingFont).height() + 6; // a section's heading and its gap
    colourRow->setContentsMargins(0, headingRoom, 0, 0);
    colourRow->setSpacing(10);
    m_swatch = new QLabel(colourBox);
    m_swatch->setObjectName(QStringLiteral("mountSwatch"));
    m_swatch->setFixedSize(19, 19);
    colourRow->addWidget(m_swatch);
    m_colour = new QComboBox(colourBox);
    m_colour->setObjectName(QStringLiteral("colourPicker"));
    m_colour->setMaximumWidth(170);
    colourRow->addWidget(m_colour);
    pickers->addItem(colourBox);
    // Changing the mode goes through setMountMode, which also resets a cluster's per-frame mounts.
    connect(m_mountMode, &SegmentedPicker::indexChosen, this, [this](int index) {
        const BuyDesigns::MountMode mode = mountModes[size_t(index)];
        m_model.edit([mode](BuyState &s) { s.designs.setMountMode(mode); });
    });
    // Every item in this menu carries a colour id, so the chosen item's data is always a uuid.
    connect(m_colour, &QComboBox::activated, this, [this](int index) {
        const QUuid id = m_colour->itemData(index).toUuid();
        m_model.edit([id](BuyState &s) { s.designs.setFramedUUID(BuyDesigns::FramedField::mountColourID, id); });
    });
    framedColumn->addWidget(pickers);
    column->addWidget(m_framedSection);

    // The layout of single, collage, cluster and Wall Art designs.
    m_layoutSection = section(QStringLiteral("Layout"), row, cardFrame, &m_layoutHeading);
    // Placeholder that setLayoutControls hides once the design row of the active kind arrives.
    m_layoutEntry = new LayoutDesignerEntry(m_store, preferences, m_layoutSection);
    row->addWidget(m_layoutEntry);
    row->addStretch(1);
    // Kept for setLayoutControls; its last item is the stretch added just above.
    m_layoutRow = row;
    column->addWidget(m_layoutSection);

    // The size of prints and canvases.
    m_sizeSection = new QWidget(cardFrame);
    auto *sizeColumn = new QVBoxLayout(m_sizeSection);
    sizeColumn->setContentsMargins(0, 0, 0, 0);
    sizeColumn->setSpacing(14);
    // From here on, row is the Size section's row.
    sizeColumn->addWidget(section(QStringLiteral("Size"), row, m_sizeSection));
    // The preset with its flip, then each side's slider; they wrap in a narrow card.
    auto *sizeWrap = new WrapRow(12, 8, QMargins(), m_sizeSection);
    row->addWidget(sizeWrap);
    auto *presetBox = new QWidget(sizeWrap);
    auto *presetRow = new QHBoxLayout(presetBox);
    presetRow->setContentsMargins(0, 0, 0, 0);
    presetRow->setSpacing(12);
    sizeWrap->addItem(presetBox);
    m_size = new QComboBox(presetBox);
    m_size->setObjectName(QStringLiteral("sizePicker"));
    m_size->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    presetRow->addWidget(m_size);
    connect(m_size, &QComboBox::activated, this, [this](int index) {
        const QString tag = m_size->itemData(index).toString();
        // The item data is a preset tag, or "custom" for the last item.
        m_model.edit([tag](BuyState &s) { cartlines::setSizePresetSelection(s.designs.currentFlat(), tag); });
    });
    m_flip = new QToolButton(presetBox);
    m_flip->setObjectName(QStringLiteral("flipButton"));
    m_flip->setIcon(symbolicons::symbolIcon(QStringLiteral("arrow.left.arrow.right"), palette().color(QPalette::ButtonText), 16));
    m_flip->setToolTip(QStringLiteral("Flip orientation"));
    presetRow->addWidget(m_flip);
    connect(m_flip, &QToolButton::clicked, this,
        [this] { m_model.edit([](BuyState &s) { cartlines::flipOrientation(s.designs.currentFlat()); }); });
    // Builds one side's label and slider as a wrapping item; width picks which of the flat
    // design's two lengths the slider writes.
    const auto sideControl = [&](QLabel *&label, QSlider *&slider, bool width) {
        auto *side = new QWidget(sizeWrap);
        auto *box = new QVBoxLayout(side);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(2);
        label = new QLabel(side);
        slider = sideSlider(side);
        box->addWidget(label);
        box->addWidget(slider);
        sizeWrap->addItem(side);
        connect(slider, &QSlider::valueChanged, this, [this, width](int value) {
            // setValue in refresh also emits valueChanged. Without this guard a width of 10.5
            // would be rewritten as lround(10.5) = 11 just by showing it.
            if (m_refreshing)
                return;
            m_model.edit([width, value](BuyState &s) {
                FlatDesign &flat = s.designs.currentFlat();
                (width ? flat.widthInches : flat.heightInches) = value;
            });
        });
    };
    sideControl(m_widthLabel, m_width, true);
    m_widthLabel->setObjectName(QStringLiteral("widthLabel"));
    m_width->setObjectName(QStringLiteral("widthSlider"));
    sideControl(m_heightLabel, m_height, false);
    row->addStretch(1);
    // Its text and visibility depend on how many photos are tagged, so refresh sets both.
    m_addAll = new QPushButton(m_sizeSection);
    m_addAll->setObjectName(QStringLiteral("addAllButton"));
    m_addAll->setIcon(
        symbolicons::symbolIcon(QStringLiteral("rectangle.stack.badge.plus"), palette().color(QPalette::ButtonText), 16));
    m_addAll->setToolTip(QStringLiteral("Adds a print for every photo tagged “Print”, each sized to match its orientation."));
    sizeColumn->addWidget(m_addAll, 0, Qt::AlignLeft);
    connect(m_addAll, &QPushButton::clicked, this, &BuyDesignPanel::addAllPrintTagged);
    column->addWidget(m_sizeSection);

    // The hint's text depends on the kind and is set in refresh.
    m_hint = new QLabel(cardFrame);
    m_hint->setWordWrap(true);
    m_hint->setForegroundRole(QPalette::PlaceholderText);
    m_hint->setContentsMargins(0, 2, 0, 0);
    column->addWidget(m_hint);
    column->addStretch(1);
    return cardFrame;
}

QWidget *BuyDesignPanel::buildActionsCard()
{
    QFrame *cardFrame = card(
        QStringLiteral("actionsCard"), palette::rgba(palette::cardTint(), 0.16), palette::rgba(palette::cardTint(), 0.45), this);
    auto *column = new QVBoxLayout(cardFrame);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    // "Overall size" of a design, "Price" of the album, in one font.
    auto *sizeBox = new QVBoxLayout;
    sizeBox->setSpacing(1);
    m_valueCaption = new QLabel(cardFrame);
    m_valueCaption->setForegroundRole(QPalette::PlaceholderText);
    sizeBox->addWidget(m_valueCaption);
    m_overall = new QLabel(cardFrame);
    m_overall->setObjectName(QStringLiteral("overallSizeLabel"));
    // The size and the price share one enlarged bold font, so switching between them keeps the
    // card's layout.
    QFont font = fonts::scaled(m_overall->font(), 1.5);
    font.setBold(true);
    m_overall->setFont(font);
    sizeBox->addWidget(m_overall);
    m_price = new QLabel(cardFrame);
    m_price->setObjectName(QStringLiteral("albumPrice"));
    m_price->setFont(font);
    sizeBox->addWidget(m_price);
    column->addLayout(sizeBox);
    // The stretch sits above the buttons and takes the spare height, pushing them to the card's
    // foot.
    column->addStretch(1);

    const QColor ink = palette().color(QPalette::ButtonText);
    m_addToCart = new QPushButton(
        symbolicons::symbolIcon(QStringLiteral("cart.badge.plus"), ink, 16), QStringLiteral("Add to Cart"), cardFrame);
    m_addToCart->setObjectName(QStringLiteral("addToCart"));
    // As the default button, it is the one Enter presses in a dialog.
    m_addToCart->setDefault(true);
    m_addToCart->setMinimumHeight(36);
    QFont headline = m_addToCart->font();
    headline.setWeight(QFont::DemiBold);
    m_addToCart->setFont(headline);
    column->addWidget(m_addToCart);
    connect(m_addToCart, &QPushButton::clicked, this, &BuyDesignPanel::addToCart);

    // Starts without text; showCartCount writes the count into it.
    m_viewCart = new QPushButton(symbolicons::symbolIcon(QStringLiteral("cart"), ink, 16), QString(), cardFrame);
    m_viewCart->setObjectName(QStringLiteral("viewCart"));
    m_viewCart->setMinimumHeight(32);
    column->addWidget(m_viewCart);
    connect(m_viewCart, &QPushButton::clicked, this, [this] {
        // The open-cart callback may be empty, so it is checked before the call.
        if (m_openCart)
            m_openCart();
    });

    m_addToCompare = new QPushButton(
        symbolicons::symbolIcon(QStringLiteral("rectangle.on.rectangle"), ink, 16), QStringLiteral("Add to Compare"), cardFrame);
    m_addToCompare->setObjectName(QStringLiteral("addToCompare"));
    m_addToCompare->setToolTip(
        QStringLiteral("Snapshot this design, then compare several options side by side for the customer."));
    m_addToCompare->setMinimumHeight(36);
    // The album is never compared; its place is kept so the buttons above stay put.
    QSizePolicy kept = m_addToCompare->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    m_addToCompare->setSizePolicy(kept);
    column->addWidget(m_addToCompare);
    connect(m_addToCompare, &QPushButton::clicked, this, &BuyDesignPanel::addToCompareRequested);
    // Kept so setCompareBar can append the bar below the buttons.
    m_actions = column;
    return cardFrame;
}

void BuyDesignPanel::setCompareBar(QWidget *bar)
{
    // Reparented to the actions card, the widget that owns this column.
    bar->setParent(m_actions->parentWidget());
    // The bar's place is kept while it is hidden: adding the first design to
    // compare must not grow the row and move its controls.
    QSizePolicy policy = bar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(policy);
    m_actions->addWidget(bar);
}

void BuyDesignPanel::setAlbumCard(AlbumPanel *album)
{
    m_album = album;
    // Index 1 puts the album card between the design card and the actions card; refresh then
    // decides which card shows and sizes the album card too.
    m_row->insertWidget(1, album, 0, Qt::AlignTop);
    refresh();
}

void BuyDesignPanel::refresh()
{
    // Guards against re-entry while controls are being set, for example a slider edit arriving
    // mid-refresh.
    if (m_refreshing)
        return;
    m_refreshing = true;
    const BuyState &state = m_model.state();
    const BuyDesigns &designs = state.designs;
    const AppSettings &settings = m_store.settings();
    // The studio is fetched once, and the same snapshot serves the counts, the size and the add
    // checks.
    const DesignStudio studio = m_studio();
    const ProductKind kind = designs.currentKind();

    const bool framed = designs.category == ProductCategory::framed;
    m_framedSection->setVisible(framed);
    if (framed) {
        const auto type = std::find(framedKinds.begin(), framedKinds.end(), designs.framedKind);
        m_type->setCurrentIndex(int(type - framedKinds.begin()));

        const std::vector<FrameStyle> &frames = m_store.frames();
        m_noFrames->setVisible(frames.empty());
        m_frame->setVisible(!frames.empty());
        // The menu is cleared and refilled on every refresh; findData then picks the stored frame
        // by id.
        m_frame->clear();
        m_frame->addItem(QStringLiteral("No frame"));
        for (const FrameStyle &frame : frames) {
            const double width = frame.widthInchesOverride.value_or(frame.widthInchesParsed);
            m_frame->addItem(frame.name + QStringLiteral("  ·  ") + settings.lengthText(width), frame.id);
        }
        const std::optional<QUuid> frameID = designs.framedUUID(BuyDesigns::FramedField::frameID);
        m_frame->setCurrentIndex(frameID ? m_frame->findData(*frameID) : 0); // a removed frame selects nothing

        const BuyDesigns::MountMode mode = designs.mountMode();
        m_mountMode->setCurrentIndex(int(std::find(mountModes.begin(), mountModes.end(), mode) - mountModes.begin()));
        const std::optional<QUuid> colourID = designs.framedUUID(BuyDesigns::FramedField::mountColourID);
        // With no colour id stored, nothing matches, so the search ends at end().
        const auto colour = std::find_if(settings.mountColours.begin(), settings.mountColours.end(),
            [&](const MountColour &c) { return colourID && c.id == *colourID; });
        const bool mounted = mode != BuyDesigns::MountMode::none;
        // The swatch shows only with a mount and a known colour; its stylesheet is updated
        // whenever the colour is found, even while hidden.
        m_swatch->setVisible(mounted && colour != settings.mountColours.end());
        if (colour != settings.mountColours.end())
            m_swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid rgba(0, 0, 0, 0.15); border-radius: 3px;")
                                        .arg(colour::colourFromHex(colour->fillHex).name()));
        m_colour->setVisible(mounted);
        m_colour->clear();
        for (const MountColour &c : settings.mountColours)
            m_colour->addItem(c.name, c.id);
        // -1 leaves the menu blank when no colour is stored or the stored id is not among the
        // settings' colours.
        m_colour->setCurrentIndex(colourID ? m_colour->findData(*colourID) : -1);
    }

    // Print and canvas are sized by the Size section; every other kind uses the Layout section.
    const bool flat = kind == ProductKind::print || kind == ProductKind::canvas;
    m_sizeSection->setVisible(flat);
    m_layoutSection->setVisible(!flat);
    m_layoutHeading->setText(kind == ProductKind::single ? QStringLiteral("Shape") : QStringLiteral("Layout"));
    if (flat) {
        const FlatDesign &design = designs.currentFlat();
        const std::vector<SizePreset> &presets = buyshell::currentSizePresets(state, settings);
        m_size->clear();
        // Each item shows the width as a bare number and the height with its unit, and carries the
        // preset's tag as data.
        for (const SizePreset &preset : presets)
            m_size->addItem(
                settings.lengthNumberText(preset.widthInches) + QStringLiteral(" × ") + settings.lengthText(preset.heightInches),
                cartlines::sizePresetTag(preset));
        m_size->addItem(QStringLiteral("Custom"), QStringLiteral("custom"));
        // If the selection tag matches no item, findData gives -1 and the menu shows nothing
        // chosen.
        m_size->setCurrentIndex(m_size->findData(cartlines::sizePresetSelection(design, presets)));
        // Sliders hold whole inches, so lengths are rounded; the labels below show the exact
        // lengths.
        m_width->setValue(int(std::lround(design.widthInches)));
        m_height->setValue(int(std::lround(design.heightInches)));
        m_widthLabel->setText(QStringLiteral("W  ") + settings.lengthText(design.widthInches));
        m_heightLabel->setText(QStringLiteral("H  ") + settings.lengthText(design.heightInches));

        // Only the Print category counts tagged photos; for canvas the count is 0, so the button
        // hides.
        const size_t tagged = designs.category == ProductCategory::print
            ? cartlines::photosTagged(studio.items, settings, QStringLiteral("Print"), m_order).size()
            : 0;
        m_addAll->setVisible(tagged > 0);
        // With three tagged photos this reads "Add all “Print”-tagged (3) at this size".
        m_addAll->setText(QStringLiteral("Add all “Print”-tagged (%1) at this size").arg(tagged));
    }
    m_hint->setText(kind == ProductKind::single || flat
            ? QStringLiteral("Drag a photo from the left onto the image, or select it to place it.")
            : QStringLiteral("Drag photos from the left onto the cells in the preview · click one to crop it."));

    // The album card replaces the design card only once one has been set; without it, the Album
    // category still shows the design card.
    const bool album = designs.category == ProductCategory::album && m_album;
    m_designCard->setVisible(!album);
    if (m_album)
        m_album->setVisible(album);
    m_valueCaption->setText(album ? QStringLiteral("Price") : QStringLiteral("Overall size"));
    m_overall->setVisible(!album);
    m_price->setVisible(album);
    m_overall->setText(cartlines::overallSizeText(DesignGeometry(designs, studio).overallSizeInches(), settings));
    m_price->setText(settings.priceText(settings.albumPrice));
    const bool addable = cartlines::canAddDesign(designs, studio);
    // An album can be added only once it has a cover image; any other design needs canAddDesign.
    m_addToCart->setEnabled(album ? state.album.coverImageID.has_value() : addable);
    m_addToCompare->setVisible(!album);
    m_addToCompare->setEnabled(addable);
    showCartCount();
    // 74 % of the measured row beside the actions card (less in a small window,
    // so the actions card keeps room for its buttons, measured with the texts
    // just set); its own width until measured. The album's card takes the same.
    for (QWidget *card : { m_designCard, static_cast<QWidget *>(m_album) }) {
        if (!card)
            continue;
        if (m_rowWidth > 0) {
            card->setFixedWidth(buyshell::designCardWidth(m_rowWidth, m_actionsCard->minimumSizeHint().width()));
        } else {
            // Before the first measured resize, any fixed width from an earlier pass is lifted.
            card->setMinimumWidth(0);
            card->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
    m_refreshing = false;
}

void BuyDesignPanel::showCartCount()
{
    // Shows the number of cart lines, for example "View Cart (2)".
    m_viewCart->setText(QStringLiteral("View Cart (%1)").arg(m_store.cart().size()));
}

void BuyDesignPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The row between its 16-point paddings.
    const double rowWidth = std::max(0, event->size().width() - 32);
    // An unchanged width returns early, so refresh runs only when the row's width has really
    // changed.
    if (rowWidth == m_rowWidth)
        return;
    m_rowWidth = rowWidth;
    refresh();
}

void BuyDesignPanel::addToCart()
{
    // In the Album category with an album card set, the album card adds the album itself.
    if (m_album && m_model.state().designs.category == ProductCategory::album) {
        m_album->addAlbumToCart();
        return;
    }
    const DesignStudio studio = m_studio();
    // Checked again at click time; the enabled state set by refresh may no longer match the
    // current studio.
    if (!cartlines::canAddDesign(m_model.state().designs, studio))
        return;
    buycart::addDesign(m_store, m_model.state().designs, studio);
    if (m_openCart)
        m_openCart();
}

void BuyDesignPanel::addAllPrintTagged()
{
    // The cart opens only when buycart reports true.
    if (buycart::addAllPrintTagged(m_store, m_model.state().designs, m_studio(), m_order) && m_openCart)
        m_openCart();
}

void BuyDesignPanel::setLayoutControls(QWidget *controls)
{
    // The row of the active kind takes the place of the stand-in entry.
    m_layoutEntry->hide();
    // Inserted first with stretch 1, ahead of the hidden entry and the closing stretch.
    m_layoutRow->insertWidget(0, controls, 1);
    // The row's closing stretch gives way, so the controls have its whole width to wrap in.
    m_layoutRow->setStretch(m_layoutRow->count() - 1, 0);
}
