/*
 * Assembles the Choose section: a stacked layout switches between an empty state and a column of
 * filter bar, hairline and grid. Grid clicks become ChooseSelection steps, and their results are
 * stored in the CompareSession and the anchor. The session's idsChanged drives the compare bar.
 * Store signals refresh the chip counts, the tag list and which page shows. While the view is
 * shown it fills the shared key slot of ChooseMonitors. Keys become ChooseKeyCommands whose
 * actions run on a later turn of the event loop, against the visible selection captured when the
 * key went down.
 */
#include "ChooseView.h"

#include "BucketChip.h"
#include "ChooseGrid.h"
#include "ChooseGridModel.h"
#include "ChooseMonitors.h"
#include "ChooseSelection.h"
#include "ChooseTexts.h"
#include "FilterMenu.h"
#include "PhotoContextMenu.h"
#include "QuickTagPanel.h"
#include "ThumbnailLoader.h"

#include "platform/KeyCharacters.h"
#include "platform/KeyWindow.h"
#include "platform/ShellStyle.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "store/ContentStore.h"
#include "store/ImageCache.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

ChooseView::ChooseView(ContentStore &store, ChooseMonitors &monitors, ImageCache &cache, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_monitors(monitors)
    , m_dialogs(dialogs)
    , m_commands(store)
    , m_model(new ChooseGridModel(store, m_compare, this))
    , m_thumbnails(new ThumbnailLoader(cache, this))
{
    setObjectName(QStringLiteral("chooseView"));
    m_stack = new QStackedLayout(this);
    // The empty page is added to the stack first and the content second; setCurrentWidget picks
    // between them by pointer, not index.
    m_empty = makeEmptyState();
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeFilterBar());
    column->addWidget(shellstyle::hairline(Qt::Horizontal, m_content));
    m_grid = new ChooseGrid(*m_model, *m_thumbnails, m_content);
    connect(m_thumbnails, &ThumbnailLoader::loaded, m_model, &ChooseGridModel::thumbnailArrived);
    column->addWidget(m_grid, 1);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_content);

    connect(m_grid, &ChooseGrid::clicked, this, &ChooseView::click);
    connect(m_grid, &ChooseGrid::doubleClicked, this, &ChooseView::doubleClick);
    connect(m_grid, &ChooseGrid::backgroundClicked, this, &ChooseView::clearSelection);
    // An id the model has no row for gets no menu. Otherwise a fresh menu is built for each
    // request and deletes itself on close.
    connect(m_grid, &ChooseGrid::menuRequested, this, [this](const QUuid &id, const QPoint &at) {
        const int row = m_model->rowOf(id);
        if (row < 0)
            return;
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        photocontextmenu::fill(*menu, m_model->itemAt(row), m_store);
        menu->popup(at);
    });

    // Changes to items, settings or folio tags refresh counts, the tag list and the page;
    // itemsUpdated, further down, refreshes only the counts.
    for (const auto signal : { &ContentStore::itemsChanged, &ContentStore::settingsChanged, &ContentStore::folioTagsChanged })
        connect(&store, signal, this, &ChooseView::showStore);
    connect(&store, &ContentStore::itemsAppended, this, &ChooseView::showStore);
    connect(&store, &ContentStore::itemsRemoved, this, &ChooseView::showStore);
    connect(&store, &ContentStore::itemsUpdated, this, &ChooseView::showCounts);
    connect(&m_compare, &CompareSession::idsChanged, this, &ChooseView::showCompareBar);
    // Run once so chips, the filter menu, the page and the compare bar match the store before any
    // signal arrives.
    showStore();
    showCompareBar();
}

ChooseView::~ChooseView()
{
    // Leaving the section: keys go back to the rest of the program, and the
    // quick-tag panel, which lies on the window, goes with the section.
    m_monitors.clearKeyHandler(this);
    closeQuickTag();
}

QWidget *ChooseView::makeFilterBar()
{
    auto *bar = new QWidget(m_content);
    bar->setObjectName(QStringLiteral("chooseFilterBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 9, 16, 9);
    row->setSpacing(8);
    // The first chip carries no bucket, and clicking it sets the filter's bucket to none; each of
    // the other three sets one bucket.
    for (const std::optional<Decision> bucket : { std::optional<Decision>(), std::optional(Decision::yes),
             std::optional(Decision::maybe), std::optional(Decision::no) }) {
        auto *chip = new BucketChip(bucket, bar);
        // Each chip replaces only the bucket and keeps the rest of the current filter.
        connect(chip, &BucketChip::clicked, this, [this, bucket] {
            ChooseFilter next = filter();
            next.bucket = bucket;
            setFilter(next);
        });
        m_chips.push_back(chip);
        row->addWidget(chip);
    }
    row->addStretch(1);

    // The compare bar.
    m_compareBar = new QWidget(bar);
    m_compareBar->setObjectName(QStringLiteral("compareBar"));
    auto *compareRow = new QHBoxLayout(m_compareBar);
    compareRow->setContentsMargins(0, 0, 0, 0);
    compareRow->setSpacing(8);
    m_compareText = textstyle::plainLabel(QString(), textstyle::Style::callout, m_compareBar);
    m_compareText->setObjectName(QStringLiteral("compareText"));
    textstyle::setTextColour(m_compareText, textstyle::secondary(m_compareText));
    auto *clear = new QPushButton(symbolicons::symbolIcon(QStringLiteral("xmark"), palette().color(QPalette::ButtonText), 12),
        QStringLiteral("Clear"), m_compareBar);
    clear->setObjectName(QStringLiteral("compareClear"));
    clear->setFocusPolicy(Qt::NoFocus);
    connect(clear, &QPushButton::clicked, this, &ChooseView::clearComparison);
    compareRow->addWidget(m_compareText);
    compareRow->addWidget(clear);
    // The flexible space takes the bar's spare width, never the bar.
    m_compareBar->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    clear->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text is right-aligned so it sits against the Clear button.
    m_compareText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_compareBar);

    m_filterMenu = new FilterMenu(bar);
    // The menu reports whole filters; setFilter then brings the model, the chips and the menu back
    // in step.
    connect(m_filterMenu, &FilterMenu::filterChanged, this, &ChooseView::setFilter);
    row->addWidget(m_filterMenu);
    return bar;
}

QWidget *ChooseView::makeEmptyState()
{
    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("chooseEmpty"));
    auto *column = new QVBoxLayout(view);
    column->setSpacing(12);
    column->addStretch(1);
    auto *symbol = new QLabel(view);
    symbol->setPixmap(symbolicons::symbolPixmap(QStringLiteral("checklist"), textstyle::tertiary(view), 50, devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    column->addWidget(symbol);
    QLabel *title = textstyle::plainLabel(QStringLiteral("Nothing to choose yet"), textstyle::Style::title3, view);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel *body = textstyle::plainLabel(
        QStringLiteral("Import images in the Show tab first. They'll appear here in filename order for sorting."),
        textstyle::Style::callout, view);
    textstyle::setTextColour(body, textstyle::secondary(body));
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    body->setMaximumWidth(420);
    column->addWidget(body, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

BucketChip *ChooseView::chip(std::optional<Decision> bucket) const
{
    // A linear search over the chips; it returns null for a bucket no chip carries.
    for (BucketChip *c : m_chips) {
        if (c->bucket() == bucket)
            return c;
    }
    return nullptr;
}

const ChooseFilter &ChooseView::filter() const
{
    return m_model->filter();
}

void ChooseView::setFilter(const ChooseFilter &filter)
{
    // Any click the grid still holds is applied first, while the visible ids are still those of
    // the old filter.
    m_grid->applyPendingClick();
    m_model->setFilter(filter);
    // The menu is handed the filter even when it sent it, so every path leaves it showing the
    // model's filter.
    m_filterMenu->setFilter(filter);
    for (BucketChip *c : m_chips)
        c->setSelected(c->bucket() == filter.bucket);
}

void ChooseView::showCounts()
{
    // Counts cover every item in the store, not only those the filter shows.
    const BucketCounts counts = choosefilter::bucketCounts(m_store.items());
    for (BucketChip *c : m_chips) {
        c->setCount(counts.of(c->bucket()));
        c->setSelected(c->bucket() == filter().bucket);
    }
}

void ChooseView::showStore()
{
    showCounts();
    m_filterMenu->setTags(m_store.allTags());
    // An empty store shows the empty page; otherwise the grid page shows, even when the filter
    // hides every photo.
    m_stack->setCurrentWidget(m_store.items().empty() ? m_empty : m_content);
}

void ChooseView::showCompareBar()
{
    const qsizetype count = m_compare.ids().size();
    m_compareBar->setVisible(count > 0);
    m_compareText->setText(choosetexts::compareBarText(count));
    // The signal fires when the count changes and lands at 0 or 1: 3 to 1 and 1 to 0 fire, and so
    // does 0 to 1, but 1 to 1 and 1 to 2 do not. Since m_shownCount starts at 0, the first call
    // with 0 is silent.
    if (count != m_shownCount && count <= 1)
        emit compareEnded();
    m_shownCount = count;
}

void ChooseView::setSelection(const QList<QUuid> &ids, const std::optional<QUuid> &anchor)
{
    // Setting the session's ids triggers idsChanged, which updates the compare bar.
    m_compare.setIds(ids);
    m_anchor = anchor;
}

void ChooseView::click(const QUuid &id)
{
    // The current state is rebuilt from the session each time, so changes made elsewhere, such as
    // Clear, are taken into account.
    const ChooseSelection now { m_compare.ids(), m_anchor };
    const ChooseSelection next = now.click(id, m_monitors.lastMouseDownModifiers(), m_model->visibleIDs());
    setSelection(next.ids, next.anchor);
}

void ChooseView::doubleClick(const QUuid &id)
{
    const ChooseSelection now { m_compare.ids(), m_anchor };
    const ChooseSelection next = now.doubleClick(id, m_monitors.lastMouseDownModifiers(), m_model->visibleIDs());
    setSelection(next.ids, next.anchor);
    // The choice is made after the selection changes. Ctrl-double-click on a third photo with two
    // selected gives three and requests compare. A plain double click with nothing selected gives
    // one and opens the reviewer at that photo.
    if (next.opens() == ChooseSelection::Opens::compare)
        emit compareRequested();
    else
        emit reviewerRequested(id);
}

void ChooseView::clearSelection()
{
    m_compare.clear();
    m_anchor.reset();
}

void ChooseView::clearComparison()
{
    m_grid->applyPendingClick();
    m_compare.clear();
}

void ChooseView::selectAll()
{
    const ChooseSelection all = ChooseSelection::all(m_model->visibleIDs());
    setSelection(all.ids, all.anchor);
}

QList<QUuid> ChooseView::visibleSelection() const
{
    // The selection's order is dropped: the output follows the model's visible items, and selected
    // ids the filter hides are left out.
    const QSet<QUuid> selected(m_compare.ids().begin(), m_compare.ids().end());
    QList<QUuid> out;
    for (const ImageItem &item : m_model->visibleItems()) {
        if (selected.contains(item.id))
            out.append(item.id);
    }
    return out;
}

bool ChooseView::handleKeyDown(const QKeyEvent &event)
{
    // A key pressed just after a click acts on the photo clicked, not on the
    // selection before it.
    m_grid->applyPendingClick();
    // The key window's presence, level and text editing are all passed on, so ChooseKeyCommand can
    // decline keys meant for another window or a text field.
    QWidget *window = keywindow::current();
    ChooseKeyContext context;
    context.hasKeyWindow = window != nullptr;
    context.keyWindowLevel = window ? keywindow::level(*window) : 0;
    context.editingText = window && keywindow::isEditingText(*window);
    context.hasSelection = !m_compare.ids().isEmpty();
    context.studioTags = m_store.settings().tags;
    const ChooseKeyCommand command
        = ChooseKeyCommand::of({ event.key(), keycharacters::keyCharacters(event), event.modifiers() }, context);
    // Returning false lets the monitor pass the key on to the rest of the program.
    if (!command.consumes())
        return false;
    // The single keys act on the photos selected and shown when the key
    // went down; the action runs once the key has been consumed.
    const QList<QUuid> targets = visibleSelection();
    // The targets are captured by value now. With this view as the timer's context, the action is
    // dropped if the view is destroyed before the timer fires.
    QTimer::singleShot(0, this, [this, command, targets] { run(command, targets); });
    return true;
}

void ChooseView::run(const ChooseKeyCommand &command, const QList<QUuid> &targets)
{
    using Action = ChooseKeyCommand::Action;
    switch (command.action) {
    case Action::remove:
        confirmRemoveSelection();
        break;
    case Action::selectAll:
        selectAll();
        break;
    case Action::selectNone:
        clearSelection();
        break;
    case Action::quickTag:
        openQuickTag();
        break;
    case Action::decide:
        m_commands.setDecision(targets, command.decision);
        break;
    case Action::favourite:
        m_commands.toggleFavourite(targets);
        break;
    case Action::tag:
        m_commands.toggleTag(command.tag, targets);
        break;
    // Pass is listed so the switch covers every action; it does nothing.
    case Action::pass:
        break;
    }
}

void ChooseView::confirmRemoveSelection()
{
    // The selection is cleared only when confirmRemoval returns true.
    if (m_commands.confirmRemoval(m_dialogs, m_compare.ids()))
        clearSelection();
}

void ChooseView::openQuickTag()
{
    // Any open panel is dismissed first, so at most one exists at a time.
    closeQuickTag();
    // The dimmed layer covers the whole window, the sidebar too.
    m_quickTag = new QuickTagPanel(m_compare.ids().size(), window());
    connect(m_quickTag, &QuickTagPanel::applied, this, &ChooseView::applyQuickTag);
    connect(m_quickTag, &QuickTagPanel::cancelled, this, &ChooseView::closeQuickTag);
}

void ChooseView::closeQuickTag()
{
    QuickTagPanel::dismiss(m_quickTag);
}

void ChooseView::applyQuickTag(const QString &typed)
{
    // The quick tag applies to the whole selection, including photos the filter hides; the
    // single-key commands use only the visible selection.
    m_commands.applyQuickTag(typed, m_compare.ids());
    closeQuickTag();
}

void ChooseView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each show fills the slot again with this view as owner. The lambda captures this, and both
    // hideEvent and the destructor empty the slot.
    m_monitors.setKeyHandler(this, [this](const QKeyEvent &key) { return handleKeyDown(key); });
}

void ChooseView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // clearKeyHandler empties the slot only if this view filled it, so a handler set since by
    // another section survives.
    m_monitors.clearKeyHandler(this);
    closeQuickTag();
}

void ChooseView::mousePressEvent(QMouseEvent *event)
{
    // The band round the grid's cells belongs to the grid's background too.
    const QRect gridArea(m_grid->mapTo(this, QPoint()), m_grid->size());
    // The grid's rectangle is mapped into this view's coordinates; only left presses that land
    // inside it clear the selection.
    if (event->button() == Qt::LeftButton && gridArea.contains(event->position().toPoint())) {
        clearSelection();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}
