/*
 * Builds the settings pane: a segmented picker of the five tabs above a scroll area. Its form
 * widget is refilled with the chosen tab's sections whenever the tab changes, and on the account
 * tab whenever the sign-in state changes. buildForm asks sectionRows for each section's rows,
 * wraps them in a titled box carrying its anchor, and records the boxes so that section and
 * anchorView can find them. On first show with a scrollTo anchor, a short timer animates the
 * scroll bar to that section and then emits scrolledToAnchor.
 */
#include "SettingsView.h"

#include "AccountSections.h"
#include "DisplaySections.h"
#include "FeedbackDraft.h"
#include "FrameSections.h"
#include "PricingSections.h"
#include "ProductSections.h"
#include "RoomSections.h"
#include "SettingsRows.h"
#include "ShowAssetSections.h"
#include "TagSections.h"

#include "cloud/AuthManager.h"
#include "platform/DeleteWhenIdle.h"
#include "platform/SegmentedPicker.h"
#include "platform/ShellStyle.h"

#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

SettingsView::SettingsView(const SettingsContext &context, SettingsTab tab, std::optional<QString> scrollTo, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_tab(tab)
    , m_scrollTo(std::move(scrollTo))
{
    // Account services are optional; without them no FeedbackDraft exists, and the three account
    // sections return null rows, so the account tab stays empty.
    if (context.account) {
        // Made once and owned by the view, so the same draft is handed to every rebuild of the
        // account sections.
        m_feedback = new FeedbackDraft(context.account->feedback, context.account->auth, this);
        // The account rows follow the sign-in state.
        connect(&context.account->auth, &AuthManager::stateChanged, this, [this] {
            // Rebuilds only while the account tab is shown, since no other tab holds rows that
            // depend on sign-in.
            if (m_tab == SettingsTab::account)
                buildForm();
        });
    }
    setWindowTitle(QStringLiteral("Settings"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QStringList titles;
    // Titles follow allSettingsTabs, which matches the enum order, so picker index i is
    // allSettingsTabs[i] and static_cast<int>(tab) is that tab's index.
    for (SettingsTab each : allSettingsTabs)
        titles << settingstab::settingsTabTitle(each);
    m_picker = new SegmentedPicker(titles, this);
    m_picker->setObjectName(QStringLiteral("settingsTabs"));
    m_picker->setCurrentIndex(static_cast<int>(tab));
    auto *pickerRow = new QHBoxLayout;
    pickerRow->setContentsMargins(12, 12, 12, 12);
    pickerRow->addStretch(1);
    pickerRow->addWidget(m_picker);
    pickerRow->addStretch(1);
    column->addLayout(pickerRow);
    column->addWidget(shellstyle::hairline(Qt::Horizontal, this));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The detail pane's glow shows through the form.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget, QWidget#settingsForm"
                                           " { background: transparent; }"));
    // The form has no parent until setWidget hands it to the scroll area.
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("settingsForm"));
    m_form->setAutoFillBackground(false);
    m_formLayout = new QVBoxLayout(m_form);
    m_formLayout->setContentsMargins(24, 18, 24, 24);
    m_formLayout->setSpacing(20);
    m_scroll->setWidget(m_form);
    column->addWidget(m_scroll, 1);

    connect(m_picker, &SegmentedPicker::indexChosen, this,
        [this](int index) { setTab(allSettingsTabs[static_cast<std::size_t>(index)]); });
    buildForm();
}

void SettingsView::setTab(SettingsTab tab)
{
    // The picker is set before the early return, so a call for the current tab still brings the
    // picker back into line.
    m_picker->setCurrentIndex(static_cast<int>(tab));
    if (tab == m_tab)
        return;
    m_tab = tab;
    buildForm();
    // Another tab is another page: it opens at its top, not at the offset the
    // previous one was scrolled to.
    m_scroll->verticalScrollBar()->setValue(0);
}

void SettingsView::buildForm()
{
    // The old sections may hold the control that asked for the switch.
    m_sections.clear();
    // m_sections is cleared before the old boxes go, so section() and anchorView() cannot return
    // widgets that are being taken down.
    deletewhenidle::emptyLayoutWhenIdle(m_formLayout);
    for (SettingsSection section : settingssection::settingsSections(m_tab)) {
        QWidget *rows = sectionRows(section);
        // A null result drops the whole section, title box included.
        if (!rows)
            continue;
        settingsrows::Section box = settingsrows::section(settingssection::settingsSectionTitle(section), m_form);
        // Stored as a dynamic property; it is an empty string for every section except welcome
        // slides.
        box.widget->setProperty("anchor", settingssection::settingsSectionAnchor(section));
        box.rows->addWidget(rows);
        m_formLayout->addWidget(box.widget);
        // Widgets added to a form that is already visible are not shown on their own, so each new
        // box is shown explicitly.
        box.widget->show();
        m_sections.push_back(box.widget);
    }
    // The trailing stretch keeps the sections at the top when they are shorter than the viewport.
    m_formLayout->addStretch(1);
}

QWidget *SettingsView::sectionRows(SettingsSection section)
{
    // Every builder is constructed on each call, though the switch uses only one; they share
    // m_context and, where needed, m_pictures.
    const DisplaySections display(m_context);
    const ProductSections products(m_context);
    const FrameSections frames(m_context, m_pictures);
    const ShowAssetSections assets(m_context, m_pictures);
    const PricingSections pricing(m_context, m_pictures);
    const TagSections tags(m_context);
    switch (section) {
    case SettingsSection::products:
        return products.products();
    case SettingsSection::frames:
        return frames.frames();
    case SettingsSection::mounts:
        return frames.mounts();
    case SettingsSection::digital:
        return products.digital();
    case SettingsSection::album:
        return products.album();
    case SettingsSection::printSizes:
        return products.sizeList(&AppSettings::printSizes);
    case SettingsSection::canvasSizes:
        return products.sizeList(&AppSettings::canvasSizes);
    case SettingsSection::rooms:
        // RoomSections is constructed only inside its own case.
        return RoomSections(m_context, m_pictures).rooms();
    case SettingsSection::pricing:
        return pricing.pricing();
    case SettingsSection::collections:
        return pricing.collections();
    case SettingsSection::orderPDF:
        return pricing.orderPDF();
    case SettingsSection::units:
        return display.units();
    case SettingsSection::slideshow:
        return display.slideshow();
    case SettingsSection::welcomeSlides:
        return assets.welcomeSlides();
    case SettingsSection::music:
        return assets.music();
    case SettingsSection::folios:
        return display.folios();
    case SettingsSection::compare:
        return display.compare();
    case SettingsSection::tags:
        return tags.tags();
    case SettingsSection::import:
        return display.import();
    case SettingsSection::library:
        return display.library();
    case SettingsSection::account:
        // Each account case checks for the services before dereferencing m_feedback, which exists
        // only with them.
        return m_context.account ? AccountSections(m_context, *m_context.account, *m_feedback).account() : nullptr;
    case SettingsSection::sync:
        return m_context.account ? AccountSections(m_context, *m_context.account, *m_feedback).sync() : nullptr;
    case SettingsSection::feedback:
        return m_context.account ? AccountSections(m_context, *m_context.account, *m_feedback).feedback() : nullptr;
    default:
        // Sections of other tabs that this pane does not hold yet.
        return nullptr;
    }
}

QWidget *SettingsView::section(const QString &title) const
{
    for (QWidget *shown : m_sections) {
        // Matches on the box's object name, so this finds a section only while boxes are named
        // "section:" followed by their title.
        if (shown->objectName() == QStringLiteral("section:") + title)
            return shown;
    }
    return nullptr;
}

QWidget *SettingsView::anchorView(const QString &anchor) const
{
    // An empty anchor would match every section that has none, so it is turned away before the
    // search.
    if (anchor.isEmpty())
        return nullptr;
    // Searches only the current tab's sections, so an anchor belonging to another tab gives null.
    for (SettingsSection each : settingssection::settingsSections(m_tab)) {
        if (settingssection::settingsSectionAnchor(each) == anchor)
            return section(settingssection::settingsSectionTitle(each));
    }
    return nullptr;
}

void SettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show triggers the scroll; later re-shows leave the scroll position as it is.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (m_scrollTo)
        QTimer::singleShot(scrollDelayMs, this, &SettingsView::scrollToAnchor);
}

void SettingsView::scrollToAnchor()
{
    QWidget *target = m_scrollTo ? anchorView(*m_scrollTo) : nullptr;
    // The signal is still emitted when there is no anchor or no matching section, so a listener
    // hears back either way.
    if (!target) {
        emit scrolledToAnchor();
        return;
    }
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // The box's top in form coordinates is the scroll value that brings it to the viewport's top;
    // it is clamped because late sections cannot reach the top, so a box at y=1500 with a maximum
    // of 1200 scrolls to 1200.
    const int top = std::clamp(target->mapTo(m_form, QPoint(0, 0)).y(), bar->minimum(), bar->maximum());
    auto *animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(scrollAnimationMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setEndValue(top);
    connect(animation, &QPropertyAnimation::finished, this, &SettingsView::scrolledToAnchor);
    // Starts from the bar's current value; with DeleteWhenStopped the animation deletes itself
    // once it finishes, after finished has emitted scrolledToAnchor.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
