/*
 * Builds the designer's content: a top bar (name, size or proportion fields, kind badge, Cancel
 * and Save) above a side panel and the canvas. All of these share one LayoutDesignerState owned by
 * this view. Controls call into the state, and each changed signal runs refresh, which rewrites
 * the bar from the working layout. Save emits saveRequested with the working layout only when the
 * state allows saving. Cancel and Escape emit cancelRequested.
 */
#include "LayoutDesignerView.h"

#include "DesignerNumberField.h"
#include "DesignerStyle.h"
#include "LayoutCanvas.h"
#include "LayoutDesignerState.h"
#include "LayoutPresets.h"
#include "LayoutSidePanel.h"

#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "store/ContentStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

LayoutDesignerView::LayoutDesignerView(
    const CustomLayout &layout, const ContentStore &store, Preferences &preferences, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_state(new LayoutDesignerState(layout, preferences, this))
{
    // The view starts at its design size; the sheet may fix it to a smaller size that fits the
    // screen.
    setFixedSize(sheetWidth, sheetHeight);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(makeTopBar());
    rows->addWidget(designerstyle::divider(Qt::Horizontal, this));

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    // The state already exists from the initializer list, and the panel and canvas take it by
    // reference.
    m_sidePanel = new LayoutSidePanel(*m_state, store, this);
    m_sidePanel->setObjectName(QStringLiteral("sidePanel"));
    m_canvas = new LayoutCanvas(*m_state, store, this);
    m_canvas->setObjectName(QStringLiteral("canvas"));
    body->addWidget(m_sidePanel);
    body->addWidget(designerstyle::divider(Qt::Vertical, this, 0));
    body->addWidget(m_canvas, 1);
    rows->addLayout(body, 1);

    // Connected before appear, so the commit made by appear already refreshes the bar.
    connect(m_state, &LayoutDesignerState::changed, this, &LayoutDesignerView::refresh);
    // A newly selected box gives the canvas focus, so Delete reaches it at once.
    connect(m_state, &LayoutDesignerState::boxSelected, m_canvas, [this] { m_canvas->setFocus(); });

    // Appearing: boxes that do not match their own proportions are reshaped at once.
    m_state->appear();
    refresh();
}

LayoutDesignerView::~LayoutDesignerView() = default;

DesignerNumberField *LayoutDesignerView::widthField() const
{
    // Both pairs of fields always exist; which pair is live follows Lock size, just as refresh
    // shows one pair and hides the other.
    return m_state->layout().lockSize ? m_lockedW : m_ratioW;
}

DesignerNumberField *LayoutDesignerView::heightField() const
{
    return m_state->layout().lockSize ? m_lockedH : m_ratioH;
}

double LayoutDesignerView::factor() const
{
    // The factor is units per inch; with a factor of 2.54, a 10 inch locked width shows as 25.4.
    return designerstyle::unitFactor(m_store.settings());
}

QWidget *LayoutDesignerView::makeTopBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    m_name = new QLineEdit(bar);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->setPlaceholderText(QStringLiteral("Layout name"));
    m_name->setFixedWidth(220);
    row->addWidget(m_name);
    row->addWidget(designerstyle::divider(Qt::Vertical, bar));
    m_sizeCaption = designerstyle::caption(QString(), bar);
    row->addWidget(m_sizeCaption);

    // Lock size on: the real size, typed in the display unit.
    m_lockedFields = new QWidget(bar);
    auto *locked = new QHBoxLayout(m_lockedFields);
    locked->setContentsMargins(0, 0, 0, 0);
    locked->setSpacing(12);
    m_lockedW = new DesignerNumberField(50, Qt::AlignRight, m_lockedFields);
    m_lockedW->setPlaceholderText(QStringLiteral("W"));
    m_lockedH = new DesignerNumberField(50, Qt::AlignRight, m_lockedFields);
    m_lockedH->setPlaceholderText(QStringLiteral("H"));
    m_unit = designerstyle::caption(QString(), m_lockedFields);
    locked->addWidget(m_lockedW);
    locked->addWidget(designerstyle::caption(QStringLiteral("×"), m_lockedFields, 0));
    locked->addWidget(m_lockedH);
    locked->addWidget(m_unit);
    row->addWidget(m_lockedFields);

    // Lock size off: the proportions, stored as typed.
    m_ratioFields = new QWidget(bar);
    auto *ratio = new QHBoxLayout(m_ratioFields);
    ratio->setContentsMargins(0, 0, 0, 0);
    ratio->setSpacing(12);
    m_ratioW = new DesignerNumberField(42, Qt::AlignRight, m_ratioFields);
    m_ratioW->setPlaceholderText(QStringLiteral("W"));
    m_ratioH = new DesignerNumberField(42, Qt::AlignLeft, m_ratioFields);
    m_ratioH->setPlaceholderText(QStringLiteral("H"));
    auto *swap = new QToolButton(m_ratioFields);
    swap->setIcon(symbolicons::symbolIcon(QStringLiteral("arrow.left.arrow.right"), palette().color(QPalette::ButtonText), 14));
    swap->setToolTip(QStringLiteral("Swap orientation"));
    swap->setAutoRaise(true);
    m_presets = new QToolButton(m_ratioFields);
    m_presets->setText(QStringLiteral("Presets"));
    m_presets->setPopupMode(QToolButton::InstantPopup);
    // Each action captures its preset by value, so it still has w and h whenever it is triggered.
    auto *presetMenu = new QMenu(m_presets);
    for (const ProportionPreset &preset : layoutpresets::layoutAspectPresets())
        presetMenu->addAction(preset.name, this, [this, preset] { m_state->applyCanvasPreset(preset.w, preset.h); });
    m_presets->setMenu(presetMenu);
    ratio->addWidget(m_ratioW);
    ratio->addWidget(designerstyle::caption(QStringLiteral(":"), m_ratioFields, 0));
    ratio->addWidget(m_ratioH);
    ratio->addWidget(swap);
    ratio->addWidget(m_presets);
    row->addWidget(m_ratioFields);

    row->addStretch(1);
    m_kindBadge = designerstyle::caption(QString(), bar);
    m_kindBadge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 9px; padding: 3px 8px; }")
                                   .arg(palette::rgba(palette::grey(), 0.18)));
    row->addWidget(m_kindBadge);
    row->addWidget(designerstyle::divider(Qt::Vertical, bar));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), bar);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // With auto default off, Return in a field does not press Cancel or Save.
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(QStringLiteral("Save"), bar);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setAutoDefault(false);
    m_save->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 5px;"
                                         " padding: 4px 14px; } QPushButton:disabled { background: %2; }")
                              .arg(designerstyle::accent(this).name(), palette::rgba(palette::grey(), 0.35)));
    row->addWidget(m_cancel);
    row->addWidget(m_save);

    // textEdited fires only for user typing, not for setText in refresh, so refreshing the name
    // does not loop back into the state.
    connect(m_name, &QLineEdit::textEdited, m_state, &LayoutDesignerState::setName);
    // The locked fields pass the factor, so the state converts the typed display-unit value back
    // to inches.
    connect(m_lockedW, &DesignerNumberField::committed, this, [this](double v) { m_state->setCanvasWidth(v, factor()); });
    connect(m_lockedH, &DesignerNumberField::committed, this, [this](double v) { m_state->setCanvasHeight(v, factor()); });
    // The proportion fields are stored as typed, with no unit factor.
    connect(m_ratioW, &DesignerNumberField::committed, m_state, &LayoutDesignerState::setAspectW);
    connect(m_ratioH, &DesignerNumberField::committed, m_state, &LayoutDesignerState::setAspectH);
    connect(swap, &QToolButton::clicked, m_state, &LayoutDesignerState::swapOrientation);
    connect(m_cancel, &QPushButton::clicked, this, &LayoutDesignerView::cancelRequested);
    // Escape anywhere in the sheet is Cancel.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // Escape clicks the Cancel button, so both take the same path to cancelRequested.
    connect(escape, &QShortcut::activated, m_cancel, &QPushButton::click);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // The check is made again at click time, even though refresh disables the button whenever
        // saving is not allowed.
        if (m_state->canSave())
            emit saveRequested(m_state->layout());
    });
    return bar;
}

void LayoutDesignerView::refresh()
{
    const CustomLayout &layout = m_state->layout();
    const double f = factor();
    // Setting the text only when it differs keeps the cursor in place while typing, since each
    // keystroke comes back here through the state.
    if (m_name->text() != layout.name)
        m_name->setText(layout.name);
    m_sizeCaption->setText(layout.lockSize ? QStringLiteral("Size") : QStringLiteral("Canvas"));
    m_lockedFields->setVisible(layout.lockSize);
    m_ratioFields->setVisible(!layout.lockSize);
    // Both pairs are filled even while hidden, so they are already right when Lock size switches.
    m_lockedW->setValue(layout.lockedWidthInches * f);
    m_lockedH->setValue(layout.lockedHeightInches * f);
    m_unit->setText(designerstyle::unitText(m_store.settings()));
    m_ratioW->setValue(layout.aspectW);
    m_ratioH->setValue(layout.aspectH);
    m_kindBadge->setText(layoutpresets::layoutKindBadge(layout.kind));
    m_save->setEnabled(m_state->canSave());
}

void LayoutDesignerView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show moves focus to the canvas, so Delete works at once; later shows keep
    // whatever focus was left.
    if (!m_appeared) {
        m_appeared = true;
        m_canvas->setFocus();
    }
}
