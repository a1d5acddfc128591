/*
 * Shows a popup for typing a box's width and height; the popover holds no size of its own. Each
 * committed field value goes straight into the designer state's edit values. apply asks the state
 * to size the box from those values, while hiding without applying tells the state to drop them.
 * m_applied ensures that only one of applyExactSize or closeExactSize reaches the state from each
 * popover.
 */
#include "ExactSizePopover.h"

#include "DesignerNumberField.h"
#include "DesignerStyle.h"
#include "LayoutDesignerState.h"

#include "platform/PopoverPlacement.h"
#include "store/ContentStore.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

ExactSizePopover::ExactSizePopover(LayoutDesignerState &state, const ContentStore &store, const QUuid &cellID, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_state(state)
    , m_store(store)
    , m_cellID(cellID)
{
    // Closing deletes the popover, so each opening builds a fresh one for one box.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(230);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto *title = new QLabel(QStringLiteral("Box size"), this);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    column->addWidget(title);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(4);
    m_width = new DesignerNumberField(60, Qt::AlignRight, this);
    m_width->setObjectName(QStringLiteral("widthField"));
    m_width->setPlaceholderText(QStringLiteral("W"));
    m_height = new DesignerNumberField(60, Qt::AlignRight, this);
    m_height->setObjectName(QStringLiteral("heightField"));
    m_height->setPlaceholderText(QStringLiteral("H"));
    // These start from the state's edit values, which openExactSize fills before this popover is
    // built.
    m_width->setValue(state.editBoxW());
    m_height->setValue(state.editBoxH());
    fields->addWidget(m_width);
    fields->addWidget(designerstyle::caption(QStringLiteral("×"), this, 0));
    fields->addWidget(m_height);
    fields->addWidget(designerstyle::caption(designerstyle::unitText(store.settings()), this, 0));
    fields->addStretch(1);
    column->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_apply->setDefault(true);
    m_apply->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 5px; padding: 4px 12px; }")
                               .arg(designerstyle::accent(this).name()));
    buttons->addWidget(m_apply);
    column->addLayout(buttons);

    connect(m_width, &DesignerNumberField::committed, this, [this](double v) {
        m_state.setEditBoxW(v);
        // The field must store v too. commit redraws from the stored value right after emitting,
        // so without this line the old number would reappear.
        m_width->setValue(v);
    });
    connect(m_height, &DesignerNumberField::committed, this, [this](double v) {
        m_state.setEditBoxH(v);
        m_height->setValue(v);
    });
    connect(m_apply, &QPushButton::clicked, this, &ExactSizePopover::apply);
    // Return in either field is the default button's.
    connect(m_width, &QLineEdit::returnPressed, this, &ExactSizePopover::apply);
    connect(m_height, &QLineEdit::returnPressed, this, &ExactSizePopover::apply);
}

void ExactSizePopover::showPointingAt(const QRect &anchor)
{
    adjustSize();
    // This position, just below the anchor, is used when no screen contains the anchor's centre.
    QPoint at(anchor.left(), anchor.bottom() + 4);
    if (const QScreen *screen = QGuiApplication::screenAt(anchor.center()))
        at = popoverplacement::place(anchor, size(), screen->availableGeometry(), popoverplacement::Align::leading);
    move(at);
    show();
    m_width->setFocus();
    // Selecting all means the first keystroke replaces the width.
    m_width->selectAll();
}

void ExactSizePopover::apply()
{
    if (m_applied)
        return;
    // What is typed counts even if the field was not left first.
    m_width->commit();
    m_height->commit();
    // The flag is set before close(), so the hideEvent that close() triggers does not treat the
    // popover as dismissed.
    m_applied = true;
    m_state.applyExactSize(m_cellID, designerstyle::unitFactor(m_store.settings()));
    close();
}

void ExactSizePopover::hideEvent(QHideEvent *event)
{
    // This also runs when apply closes the popover; the flag tells the two cases apart.
    if (!m_applied) {
        m_applied = true; // dismissed: nothing is applied
        m_state.closeExactSize();
    }
    QFrame::hideEvent(event);
}
