/*
 * Builds the designer's fixed-width side column: a scrolling stack with a section for the selected
 * box and one for the whole layout, and below it, outside the scroll, an add button with a popup
 * menu. Every control writes through LayoutDesignerState, passing typed lengths with the current
 * unit factor; the panel itself only reads the layout. The state's changed signal runs refresh,
 * which reads the layout, selection and settings back into the controls, and signal blockers there
 * keep those writes from firing the handlers again. Which blocks show depends on the selection,
 * the product kind and the lock size.
 */
#include "LayoutSidePanel.h"

#include "DesignerNumberField.h"
#include "DesignerStyle.h"
#include "LayoutDesignerState.h"
#include "LayoutEdits.h"
#include "LayoutPresets.h"

#include "platform/Fonts.h"
#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "store/ContentStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    // The caption text is uppercased, then given a demi-bold weight on top of whatever caption
    // sets.
    QLabel *label = designerstyle::caption(text.toUpper(), parent, 2);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QVBoxLayout *column(QWidget *widget, int spacing)
{
    // Zero margins make nested blocks line up with their section's edges; only the spacing differs
    // per use.
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

LayoutSidePanel::LayoutSidePanel(LayoutDesignerState &state, const ContentStore &store, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_store(store)
{
    setFixedWidth(columnWidth);
    auto *outer = column(this, 0);

    // Scrolling is vertical only. widgetResizable stretches the content to the column's width, and
    // the unfilled viewport and content let paintEvent's fill show through.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(16);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // Section "Selected box".
    auto *boxSection = new QWidget(content);
    auto *box = column(boxSection, 8);
    box->addWidget(sectionTitle(QStringLiteral("Selected box"), boxSection));
    // This hint shows alone when nothing is selected; refresh swaps it for the blocks below.
    m_nothingSelected = designerstyle::caption(QStringLiteral("Click a box to edit it."), boxSection);
    box->addWidget(m_nothingSelected);

    // The shape picker is shown only for non-cluster layouts.
    m_shapeBlock = new QWidget(boxSection);
    auto *shape = column(m_shapeBlock, 6);
    shape->addWidget(designerstyle::caption(QStringLiteral("Shape"), m_shapeBlock, 0));
    m_shape = new QComboBox(m_shapeBlock);
    m_shape->setObjectName(QStringLiteral("shapePicker"));
    m_shape->setAccessibleName(QStringLiteral("Shape"));
    // Each item carries the enum as an int, which both the activated handler and refresh's
    // findData rely on.
    for (const CellShape s : layoutpresets::cellShapesInOrder())
        m_shape->addItem(layoutpresets::cellShapeTitle(s), int(s));
    shape->addWidget(m_shape);
    box->addWidget(m_shapeBlock);

    // The mount block is shown only for clusters; its field shows the box's own mount or else the
    // layout default.
    m_mountBlock = new QWidget(boxSection);
    auto *mount = column(m_mountBlock, 4);
    auto *mountRow = new QHBoxLayout;
    mountRow->addWidget(designerstyle::caption(QStringLiteral("Mount"), m_mountBlock, 0));
    mountRow->addStretch(1);
    m_mount = new DesignerNumberField(50, Qt::AlignRight, m_mountBlock);
    m_mount->setObjectName(QStringLiteral("mountField"));
    mountRow->addWidget(m_mount);
    m_mountUnit = designerstyle::caption(QString(), m_mountBlock, 0);
    mountRow->addWidget(m_mountUnit);
    mount->addLayout(mountRow);
    // This button is shown only while the selected box has its own mount, which it clears.
    m_useDefaultMount = new QPushButton(QStringLiteral("Use default mount"), m_mountBlock);
    m_useDefaultMount->setFlat(true);
    m_useDefaultMount->setCursor(Qt::PointingHandCursor);
    m_useDefaultMount->setStyleSheet(
        QStringLiteral("QPushButton { border: none; text-align: left; color: %1; }").arg(designerstyle::accent(this).name()));
    m_useDefaultMount->setFont(fonts::shrunk(m_useDefaultMount->font(), 2, 6));
    mount->addWidget(m_useDefaultMount, 0, Qt::AlignLeft);
    box->addWidget(m_mountBlock);

    // The size fields show only while the size is locked, since a box length is its fraction times
    // a locked length.
    m_sizeBlock = new QWidget(boxSection);
    auto *size = column(m_sizeBlock, 4);
    m_sizeCaption = designerstyle::caption(QString(), m_sizeBlock, 0);
    size->addWidget(m_sizeCaption);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(4);
    m_boxW = new DesignerNumberField(54, Qt::AlignRight, m_sizeBlock);
    m_boxW->setObjectName(QStringLiteral("boxWidthField"));
    m_boxW->setPlaceholderText(QStringLiteral("W"));
    m_boxH = new DesignerNumberField(54, Qt::AlignRight, m_sizeBlock);
    m_boxH->setPlaceholderText(QStringLiteral("H"));
    sizeRow->addWidget(m_boxW);
    sizeRow->addWidget(designerstyle::caption(QStringLiteral("×"), m_sizeBlock, 0));
    sizeRow->addWidget(m_boxH);
    sizeRow->addStretch(1);
    size->addLayout(sizeRow);
    auto *note = designerstyle::caption(QStringLiteral("Type an exact size instead of dragging."), m_sizeBlock, 2);
    QPalette notePalette = note->palette();
    notePalette.setColor(QPalette::WindowText, designerstyle::tertiaryText(this));
    note->setPalette(notePalette);
    note->setWordWrap(true);
    size->addWidget(note);
    box->addWidget(m_sizeBlock);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The icon is tinted with the button text colour so it matches its label.
    const QColor text = palette().color(QPalette::ButtonText);
    m_duplicate = new QPushButton(
        symbolicons::symbolIcon(QStringLiteral("plus.square.on.square"), text, 14), QStringLiteral("Duplicate"), boxSection);
    m_duplicate->setObjectName(QStringLiteral("duplicateButton"));
    m_delete = new QPushButton(
        symbolicons::symbolIcon(QStringLiteral("trash"), QColor(Qt::red), 14), QStringLiteral("Delete"), boxSection);
    m_delete->setStyleSheet(QStringLiteral("QPushButton:enabled { color: #d70015; }"));
    buttons->addWidget(m_duplicate);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    box->addLayout(buttons);
    stack->addWidget(boxSection);

    stack->addWidget(designerstyle::divider(Qt::Horizontal, content));

    // Section "Layout".
    auto *layoutSection = new QWidget(content);
    auto *lay = column(layoutSection, 8);
    lay->addWidget(sectionTitle(QStringLiteral("Layout"), layoutSection));
    // The three checkboxes are set from the layout in refresh under signal blockers, so only user
    // clicks reach the state.
    m_lockSize = new QCheckBox(QStringLiteral("Lock size"), layoutSection);
    m_lockSize->setObjectName(QStringLiteral("lockSizeBox"));
    m_lockSize->setToolTip(QStringLiteral("Fix the real-world size — it can't be resized in the Buy designer."));
    lay->addWidget(m_lockSize);
    m_transparent = new QCheckBox(QStringLiteral("Transparent bg"), layoutSection);
    m_transparent->setToolTip(QStringLiteral("Render the area behind the photos transparent (no backing board)."));
    lay->addWidget(m_transparent);
    m_snap = new QCheckBox(QStringLiteral("Snap"), layoutSection);
    m_snap->setToolTip(QStringLiteral("Snap edges to the canvas and to other boxes when moving/resizing."));
    lay->addWidget(m_snap);
    auto *defaultMountRow = new QWidget(layoutSection);
    defaultMountRow->setToolTip(QStringLiteral("The mount width applied to the frames when this layout is used in Buy."));
    auto *dm = new QHBoxLayout(defaultMountRow);
    dm->setContentsMargins(0, 0, 0, 0);
    dm->addWidget(designerstyle::caption(QStringLiteral("Default mount"), defaultMountRow, 0));
    dm->addStretch(1);
    m_defaultMount = new DesignerNumberField(50, Qt::AlignRight, defaultMountRow);
    m_defaultMount->setObjectName(QStringLiteral("defaultMountField"));
    dm->addWidget(m_defaultMount);
    m_defaultMountUnit = designerstyle::caption(QString(), defaultMountRow, 0);
    dm->addWidget(m_defaultMountUnit);
    lay->addWidget(defaultMountRow);
    m_cellCount = designerstyle::caption(QString(), layoutSection);
    lay->addWidget(m_cellCount);
    stack->addWidget(layoutSection);
    // The stretch keeps both sections at the top when they are shorter than the column.
    stack->addStretch(1);

    // The add area sits below the scroll area, so it stays in view however far the sections
    // scroll.
    outer->addWidget(designerstyle::divider(Qt::Horizontal, this));

    // The add menu.
    auto *addArea = new QWidget(this);
    auto *addLayout = new QVBoxLayout(addArea);
    addLayout->setContentsMargins(14, 14, 14, 14);
    m_add = new QToolButton(addArea);
    m_add->setObjectName(QStringLiteral("addButton"));
    // InstantPopup opens the menu on any click; the style sheet hides the menu arrow.
    m_add->setPopupMode(QToolButton::InstantPopup);
    m_add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_add->setIcon(symbolicons::symbolIcon(QStringLiteral("plus.square"), Qt::white, 16));
    m_add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_add->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: white; font-weight: 600;"
                                        " border: none; border-radius: 7px; padding: 6px; }"
                                        " QToolButton::menu-indicator { image: none; width: 0; }")
                             .arg(palette::orange().name()));
    // The menu is a child of the button; rebuildAddMenu fills it now and again whenever the kind
    // switches between cluster and another kind.
    m_add->setMenu(new QMenu(m_add));
    addLayout->addWidget(m_add);
    outer->addWidget(addArea);
    rebuildAddMenu();

    // activated fires only on a user choice, unlike currentIndexChanged, so refresh setting the
    // index does not call back into the state.
    connect(m_shape, &QComboBox::activated, this,
        [this](int index) { m_state.setSelectedShape(CellShape(m_shape->itemData(index).toInt())); });
    // factor() is read at commit time, so the value is converted with the unit in force at that
    // moment.
    connect(m_mount, &DesignerNumberField::committed, this, [this](double v) { m_state.setSelectedMount(v, factor()); });
    connect(m_useDefaultMount, &QPushButton::clicked, &m_state, &LayoutDesignerState::useDefaultMount);
    connect(m_boxW, &DesignerNumberField::committed, this, [this](double v) { m_state.setSelectedWidth(v, factor()); });
    connect(m_boxH, &DesignerNumberField::committed, this, [this](double v) { m_state.setSelectedHeight(v, factor()); });
    connect(m_duplicate, &QPushButton::clicked, &m_state, &LayoutDesignerState::duplicateSelected);
    connect(m_delete, &QPushButton::clicked, &m_state, &LayoutDesignerState::deleteSelected);
    connect(m_lockSize, &QCheckBox::toggled, &m_state, &LayoutDesignerState::setLockSize);
    connect(m_transparent, &QCheckBox::toggled, &m_state, &LayoutDesignerState::setTransparentBackground);
    connect(m_snap, &QCheckBox::toggled, &m_state, &LayoutDesignerState::setSnapEnabled);
    connect(m_defaultMount, &DesignerNumberField::committed, this, [this](double v) { m_state.setDefaultMount(v, factor()); });
    // The signal is connected after all widgets exist; the refresh call below fills them once
    // before the first change.
    connect(&m_state, &LayoutDesignerState::changed, this, &LayoutSidePanel::refresh);
    refresh();
}

double LayoutSidePanel::factor() const
{
    // Returns units per inch for the display unit in the store's current settings; it is read
    // fresh on each call, not cached.
    return designerstyle::unitFactor(m_store.settings());
}

void LayoutSidePanel::rebuildAddMenu()
{
    // m_addMenuForCluster records which kind the menu was built for, so refresh rebuilds only when
    // that flips.
    const bool cluster = m_state.layout().kind == ProductKind::cluster;
    m_addMenuForCluster = cluster;
    m_add->setText(cluster ? QStringLiteral("Add box") : QStringLiteral("Add shape"));
    QMenu *menu = m_add->menu();
    // Old entries are dropped before refilling, so repeated rebuilds don't stack items.
    menu->clear();
    const auto addPresets = [this](QMenu *into, CellShape shape) {
        for (const ProportionPreset &preset : layoutpresets::layoutBoxPresets()) {
            // shape and preset are captured by value, so each action keeps its own proportions
            // after the loop moves on.
            into->addAction(preset.name, this, [this, shape, preset] { m_state.addBox(shape, preset.w, preset.h); });
        }
    };
    // Clusters get a flat list of box proportions, all rectangles.
    if (cluster) {
        addPresets(menu, CellShape::rectangle);
        return;
    }
    // Other kinds get one submenu of the same proportions per shape. Circle is a single action at
    // 1:1, since it has only one proportion.
    for (const CellShape shape : { CellShape::rectangle, CellShape::rounded, CellShape::oval })
        addPresets(menu->addMenu(layoutpresets::cellShapeTitle(shape)), shape);
    menu->addAction(layoutpresets::cellShapeTitle(CellShape::circle), this, [this] { m_state.addBox(CellShape::circle, 1, 1); });
}

void LayoutSidePanel::refresh()
{
    const CustomLayout &layout = m_state.layout();
    const AppSettings &settings = m_store.settings();
    const double f = factor();
    const QString unit = designerstyle::unitText(settings);
    const bool cluster = layout.kind == ProductKind::cluster;
    const std::optional<QUuid> &selected = m_state.selected();
    const LayoutCell *cell = m_state.selectedCell();

    // The kind can change while the panel lives, so the menu's kind is checked on every refresh.
    if (cluster != m_addMenuForCluster)
        rebuildAddMenu();

    // With nothing selected only the hint shows. With a box, shape shows for non-clusters, mount
    // for clusters, and size only when the size is locked.
    m_nothingSelected->setVisible(!selected);
    m_shapeBlock->setVisible(selected && !cluster);
    m_mountBlock->setVisible(selected && cluster);
    m_sizeBlock->setVisible(selected && layout.lockSize);
    m_duplicate->setEnabled(bool(selected));
    m_delete->setEnabled(bool(selected));

    {
        const QSignalBlocker blocker(m_shape);
        // With no box, the picker falls back to showing Rectangle.
        m_shape->setCurrentIndex(m_shape->findData(int(cell ? cell->shape : CellShape::rectangle)));
    }
    // The box's own mount wins over the layout default; both are stored in inches and multiplied
    // by f for display.
    const double mount = cell && cell->mountInches ? *cell->mountInches : layout.defaultMountInches;
    m_mount->setValue(mount * f);
    m_mountUnit->setText(unit);
    m_useDefaultMount->setVisible(cell && cell->mountInches);
    m_sizeCaption->setText(QStringLiteral("Size (") + unit + QLatin1Char(')'));
    // The fields read 0 with no selection, when the size block is hidden anyway.
    m_boxW->setValue(selected ? layoutedits::boxWidthInUnits(layout, *selected, f) : 0);
    m_boxH->setValue(selected ? layoutedits::boxHeightInUnits(layout, *selected, f) : 0);

    // Each checkbox is set under its own blocker, because toggled also fires on setChecked and
    // would call the state setter back.
    for (const auto &[box, on] : { std::pair { m_lockSize, layout.lockSize },
             std::pair { m_transparent, layout.transparentBackground }, std::pair { m_snap, m_state.snapEnabled() } }) {
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }
    // Transparent background is offered only for art panels.
    m_transparent->setVisible(layout.kind == ProductKind::artPanel);
    m_defaultMount->setValue(layout.defaultMountInches * f);
    m_defaultMountUnit->setText(unit);
    m_cellCount->setText(layoutedits::cellCountText(layout));
}

void LayoutSidePanel::paintEvent(QPaintEvent *)
{
    // A light translucent panel, standing in for the platform's regular material.
    QPainter painter(this);
    // The Window colour, made 4% lighter, fills the whole panel on each paint, behind the scroll
    // area's unfilled background.
    QColor base = palette().color(QPalette::Window);
    painter.fillRect(rect(), base.lighter(104));
}
