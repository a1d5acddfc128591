/*
 * The Show section has a header with the display picker, import progress and Play/Stop, above a
 * stack that swaps between an empty page and the show-order grid. Store signals drive two
 * refreshes: updateBody picks the page from whether any photos exist, and updateHeader recomputes
 * progress, button visibility and whether a show can play. Screen changes repair the stored
 * display before the picker is refilled, and Play does the same before it looks the screen up.
 * Photos arrive from the open panel or from drops of local files. The first import that ends with
 * no customer name opens the Folio prompt once.
 */
#include "ShowView.h"

#include "IngestOnboardingView.h"
#include "PlaybackPopover.h"
#include "PlaybackTiming.h"
#include "ShowGrid.h"
#include "ShowGridModel.h"
#include "ShowSectionRules.h"
#include "SlideshowHost.h"

#include "choose/ThumbnailDelegate.h"
#include "choose/ThumbnailLoader.h"
#include "platform/Dialogs.h"
#include "platform/DropOverlay.h"
#include "platform/Palette.h"
#include "platform/Screens.h"
#include "platform/SymbolIcons.h"
#include "platform/WidgetInk.h"
#include "store/ContentStore.h"
#include "store/ImageCache.h"
#include "store/StoragePaths.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The bordered prominent look, in the section's coral.
void makeProminent(QPushButton *button)
{
    button->setStyleSheet(widgetink::prominentButtonStyle(palette::coral()));
}

QList<QUrl> localUrls(const QMimeData *mime)
{
    QList<QUrl> out;
    // Null data or data without URLs yields an empty list; non-local URLs are dropped.
    if (!mime || !mime->hasUrls())
        return out;
    const QList<QUrl> urls = mime->urls();
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            out.append(url);
    return out;
}

// The files of an open panel; empty when it was cancelled.
QList<QUrl> chosenFiles(Dialogs &dialogs, const OpenPanelRequest &request)
{
    QList<QUrl> urls;
    const QStringList paths = dialogs.openPanel(request);
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

} // namespace

ShowView::ShowView(ContentStore &store, Screens &screens, KeyMonitor &keys, ImageCache &cache, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_screens(screens)
    , m_dialogs(dialogs)
    , m_slideshow(new SlideshowHost(keys, cache, store.environment().paths, this))
    , m_loader(new ThumbnailLoader(cache, this))
    , m_model(new ShowGridModel(store, this))
{
    setObjectName(QStringLiteral("showView"));
    setAcceptDrops(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(makeHeader());
    m_body = new QStackedWidget(this);
    m_empty = makeEmptyState();
    m_gridPart = makeGridPart();
    m_body->addWidget(m_empty);
    m_body->addWidget(m_gridPart);
    column->addWidget(m_body, 1);

    m_dropOverlay = new DropOverlay(QStringLiteral("Drop JPGs or folders to import"), palette::coral(), this);
    m_dropOverlay->coverParent();

    // Seeded from the store so the first isImportingChanged compares against the real earlier
    // state, and an import already running now can still end in the prompt.
    m_wasImporting = store.isImporting();
    const auto itemsChanged = [this] {
        updateBody();
        updateHeader();
    };
    // Any item change may fill or empty the session or change the photo count, so all four signals
    // refresh both the page and the header.
    connect(&store, &ContentStore::itemsChanged, this, itemsChanged);
    connect(&store, &ContentStore::itemsAppended, this, itemsChanged);
    connect(&store, &ContentStore::itemsRemoved, this, itemsChanged);
    connect(&store, &ContentStore::itemsUpdated, this, itemsChanged);
    connect(&store, &ContentStore::settingsChanged, this, &ShowView::updateHeader);
    connect(&store, &ContentStore::isImportingChanged, this, &ShowView::importingChanged);
    connect(&store, &ContentStore::importProgressChanged, this, &ShowView::updateHeader);
    connect(&store, &ContentStore::importTotalChanged, this, &ShowView::updateHeader);
    connect(&store, &ContentStore::selectedDisplayIDChanged, this, &ShowView::fillPicker);
    connect(&screens, &Screens::changed, this, &ShowView::refreshScreens);
    connect(m_slideshow, &SlideshowHost::isRunningChanged, this, &ShowView::updateHeader);

    updateBody();
    updateHeader();
}

ShowView::~ShowView()
{
    // Stops a running show before the host, a child of this widget, is destroyed with it.
    m_slideshow->stop();
}

PlaybackPopover *ShowView::settingsPopover() const
{
    return m_popover;
}

IngestOnboardingView *ShowView::folioPrompt() const
{
    return m_prompt;
}

QWidget *ShowView::makeHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 0);
    row->setSpacing(16);

    auto *pickerLabel = new QLabel(QStringLiteral("Display"), header);
    m_picker = new QComboBox(header);
    m_picker->setObjectName(QStringLiteral("displayPicker"));
    m_picker->setMaximumWidth(280);
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pickerLabel->setBuddy(m_picker);
    connect(m_picker, &QComboBox::currentIndexChanged, this, [this](int index) {
        // fillPicker sets m_fillingPicker while it clears and refills, so those index changes do
        // not write back to the store; -1 means no item is chosen.
        if (m_fillingPicker || index < 0)
            return;
        // A screen without an id holds an invalid QVariant, which value<quint32>() turns into 0.
        m_store.setSelectedDisplayID(m_picker->itemData(index).value<quint32>());
    });
    auto *pickerRow = new QHBoxLayout;
    pickerRow->setSpacing(8);
    pickerRow->addWidget(pickerLabel);
    pickerRow->addWidget(m_picker);
    row->addLayout(pickerRow);
    row->addStretch(1);

    m_progress = new QWidget(header);
    auto *progressRow = new QHBoxLayout(m_progress);
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(8);
    m_progressBar = new QProgressBar(m_progress);
    // Progress is a fraction shown in thousandths: 0.42 fills 420 of 1000.
    m_progressBar->setRange(0, 1000);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedWidth(140);
    m_importCaption = new QLabel(m_progress);
    m_importCaption->setObjectName(QStringLiteral("importCaption"));
    m_importCaption->setFont(widgetink::sized(font(), 10));
    widgetink::set(m_importCaption, widgetink::faded(this, 0.55f));
    progressRow->addWidget(m_progressBar);
    progressRow->addWidget(m_importCaption);
    row->addWidget(m_progress);

    m_play = new QPushButton(
        symbolicons::symbolIcon(QStringLiteral("play.fill"), Qt::white, 14), QStringLiteral("Play Slideshow"), header);
    m_play->setObjectName(QStringLiteral("playButton"));
    makeProminent(m_play);
    connect(m_play, &QPushButton::clicked, this, &ShowView::playSlideshow);
    m_stop = new QPushButton(
        symbolicons::symbolIcon(QStringLiteral("stop.fill"), palette::red(), 14), QStringLiteral("Stop"), header);
    m_stop->setObjectName(QStringLiteral("stopButton"));
    connect(m_stop, &QPushButton::clicked, this, [this] { m_slideshow->stop(); });
    // Only one of Play and Stop is visible at a time; updateHeader picks it from whether the host
    // is running.
    row->addWidget(m_play);
    row->addWidget(m_stop);
    return header;
}

QWidget *ShowView::makeEmptyState()
{
    auto *empty = new QWidget(this);
    empty->setObjectName(QStringLiteral("emptyState"));
    auto *column = new QVBoxLayout(empty);
    column->setSpacing(14);
    column->addStretch(1);
    auto *symbol = new QLabel(empty);
    symbol->setPixmap(symbolicons::symbolPixmap(
        QStringLiteral("photo.on.rectangle.angled"), widgetink::faded(this, 0.3f), 52, devicePixelRatioF()));
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    auto *title = new QLabel(QStringLiteral("No images yet"), empty);
    title->setFont(widgetink::sized(font(), 20));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto *hint = new QLabel(QStringLiteral("Drag JPGs or a folder here, or use Import. They'll be resized for smooth "
                                           "playback; your originals are never changed."),
        empty);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);
    hint->setFixedWidth(420);
    hint->setFont(widgetink::sized(font(), 12));
    // Its lines' height: the centred column would give it one line only.
    hint->setMinimumHeight(hint->heightForWidth(420));
    widgetink::set(hint, widgetink::faded(this, 0.55f));
    column->addWidget(hint, 0, Qt::AlignHCenter);
    auto *import = new QPushButton(
        symbolicons::symbolIcon(QStringLiteral("square.and.arrow.down"), Qt::white, 14), QStringLiteral("Import Images"), empty);
    makeProminent(import);
    connect(import, &QPushButton::clicked, this, &ShowView::openImportPanel);
    column->addWidget(import, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return empty;
}

QWidget *ShowView::makeGridPart()
{
    auto *part = new QWidget(this);
    auto *column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(16, 0, 16, 0);
    auto *title = new QLabel(QStringLiteral("Slideshow order (randomised)"), part);
    title->setFont(widgetink::sized(font(), 13, QFont::DemiBold));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    const QColor ink = palette().color(QPalette::ButtonText);
    auto *add = new QPushButton(symbolicons::symbolIcon(QStringLiteral("plus"), ink, 14), QStringLiteral("Add Images"), part);
    connect(add, &QPushButton::clicked, this, &ShowView::openImportPanel);
    auto *shuffle = new QPushButton(symbolicons::symbolIcon(QStringLiteral("shuffle"), ink, 14), QStringLiteral("Shuffle"), part);
    connect(shuffle, &QPushButton::clicked, this, [this] { m_store.reshuffle(); });
    m_gear = new QToolButton(part);
    m_gear->setIcon(symbolicons::symbolIcon(QStringLiteral("gearshape"), ink, 16));
    m_gear->setToolTip(QStringLiteral("Slideshow settings — playback, intro slides and music"));
    m_gear->setObjectName(QStringLiteral("settingsGear"));
    connect(m_gear, &QToolButton::clicked, this, &ShowView::openSettingsPopover);
    titleRow->addWidget(add);
    titleRow->addWidget(shuffle);
    titleRow->addWidget(m_gear);
    column->addLayout(titleRow);

    m_grid = new ShowGrid(part);
    m_grid->setModel(m_model);
    auto *delegate = new ThumbnailDelegate(
        *m_loader,
        [this](const QModelIndex &index) {
            // Each cell is drawn from the model's item for its row.
            return ThumbnailDrawing { m_model->item(index.row()), false, {} };
        },
        m_grid);
    delegate->setCornerRadius(6);
    delegate->setSelectionBorder(palette::coral(), 3);
    m_grid->setItemDelegate(delegate);
    // The delegate's cell size follows the grid's adaptive side; it is also set now so cells have
    // a size before the first cellSideChanged.
    connect(m_grid, &ShowGrid::cellSideChanged, this, [delegate](int side) { delegate->setCellSize(QSize(side, side)); });
    delegate->setCellSize(QSize(m_grid->cellSide(), m_grid->cellSide()));
    // Only the cells of an arrived thumbnail repaint.
    connect(m_loader, &ThumbnailLoader::loaded, m_grid, [this](const QString &path) {
        const QList<int> rows = m_model->rowsOfThumbnail(path);
        for (int row : rows)
            m_grid->update(m_model->index(row));
    });
    // The stored id drives the selection, and focus moves to the grid so Delete reaches it.
    connect(m_grid, &QAbstractItemView::pressed, this, [this](const QModelIndex &index) {
        setSelectedID(m_model->item(index.row()).id);
        m_grid->setFocus();
    });
    // The key counts as handled whenever a photo is selected, even if the question is cancelled.
    connect(m_grid, &ShowGrid::removeRequested, this, [this](bool &handled) { handled = confirmRemoveSelected(); });
    // A reset drops the view's selection; reselecting by id restores it at the photo's new row, or
    // clears it if the photo is gone.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { setSelectedID(m_selectedID); });
    column->addWidget(m_grid, 1);
    return part;
}

void ShowView::setSelectedID(std::optional<QUuid> id)
{
    m_selectedID = id;
    // A photo shown more than once selects its first row, as rowOf returns.
    const int row = id ? m_model->rowOf(*id) : -1;
    if (row < 0)
        m_grid->clearSelection();
    else
        m_grid->setCurrentIndex(m_model->index(row));
}

void ShowView::updateBody()
{
    // The store's items, not the show order, decide the page.
    m_body->setCurrentWidget(m_store.items().empty() ? m_empty : m_gridPart);
}

void ShowView::updateHeader()
{
    const bool importing = m_store.isImporting();
    m_progress->setVisible(importing);
    if (importing) {
        m_progressBar->setValue(int(m_store.importProgress() * 1000));
        m_importCaption->setText(showsectionrules::importingCaption(m_store.importProgress(), m_store.importTotal()));
    }
    const bool running = m_slideshow->isRunning();
    m_play->setVisible(!running);
    m_stop->setVisible(running);
    // Play needs photos and a pace that the settings allow for this many photos; if showPace
    // returns nothing, Play is disabled.
    const bool playable = !m_store.items().empty()
        && playbacktiming::showPace(
            m_store.settings(), m_store.environment().paths.musicFolder(), qsizetype(m_model->items().size()));
    m_play->setEnabled(playable);
    // The popover exists only once the gear has been clicked.
    if (m_popover)
        m_popover->setPhotoCount(int(m_model->items().size()));
}

void ShowView::fillPicker()
{
    m_fillingPicker = true;
    m_picker->clear();
    const QList<QScreen *> screens = m_screens.screens();
    const QScreen *main = m_screens.mainScreen();
    int position = 0;
    for (QScreen *screen : screens) {
        const std::optional<quint32> id = m_screens.idOf(screen);
        m_picker->addItem(showsectionrules::screenLabel(position++, screen->geometry().size(), screen == main),
            id ? QVariant::fromValue(*id) : QVariant());
    }
    const std::optional<quint32> selected = m_store.selectedDisplayID();
    // A selected id not among the screens gives -1 and leaves the picker blank.
    m_picker->setCurrentIndex(selected ? m_picker->findData(QVariant::fromValue(*selected)) : -1);
    m_fillingPicker = false;
}

void ShowView::refreshScreens()
{
    const std::optional<quint32> repaired = showsectionrules::repairedDisplay(m_screens.ids(), m_store.selectedDisplayID());
    // The store is written only on a change, so a stable selection emits nothing. The picker is
    // refilled either way, since screens or their sizes may differ.
    if (repaired != m_store.selectedDisplayID())
        m_store.setSelectedDisplayID(repaired);
    fillPicker();
}

void ShowView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Screens may have changed while the section was hidden.
    refreshScreens();
}

void ShowView::openImportPanel()
{
    OpenPanelRequest request;
    request.message = QStringLiteral("Choose JPG images or folders to import");
    request.chooseFiles = true;
    request.chooseFolders = true;
    request.multipleSelection = true;
    request.nameFilters = { QStringLiteral("JPEG images (*.jpg *.jpeg *.JPG *.JPEG)") };
    // A cancelled panel gives no URLs and imports nothing.
    if (const QList<QUrl> urls = chosenFiles(m_dialogs, request); !urls.isEmpty())
        m_store.importImages(urls);
}

void ShowView::openSongsPanel()
{
    OpenPanelRequest request;
    request.message = QStringLiteral("Choose songs for the slideshow soundtrack");
    request.multipleSelection = true;
    request.nameFilters = { QStringLiteral("Audio (*.mp3 *.m4a *.aac *.mp4 *.wav *.aif *.aiff *.flac *.ogg)") };
    if (const QList<QUrl> urls = chosenFiles(m_dialogs, request); !urls.isEmpty())
        m_store.importMusic(urls, {});
}

void ShowView::playSlideshow()
{
    // Repairs the selection first, so a display unplugged since the last screen change does not
    // block or misdirect the show.
    refreshScreens();
    const std::optional<quint32> display = m_store.presentationScreen();
    QScreen *screen = display ? m_screens.screenWithId(*display) : nullptr;
    // With no screen, or no pace allowed by the settings, Play does nothing.
    if (!screen)
        return;
    const AppSettings settings = m_store.settings();
    const std::vector<ImageItem> photos = m_store.slideshowItems();
    const std::optional<ShowPace> pace
        = playbacktiming::showPace(settings, m_store.environment().paths.musicFolder(), qsizetype(photos.size()));
    if (!pace)
        return;
    // Without Auto the host takes slideDuration itself and loops.
    const std::optional<double> secondsPerPhoto = pace->autoTimed ? std::optional<double>(pace->secondsPerPhoto) : std::nullopt;
    // Single pass and explicit seconds both follow autoTimed, so they always agree.
    const bool singlePass = pace->autoTimed;
    m_slideshow->start(photos, settings, screen, secondsPerPhoto, singlePass, m_store.customerDisplayName(),
        playbacktiming::enabledIntroSlides(settings, m_disabledWelcomeIDs));
}

bool ShowView::confirmRemoveSelected()
{
    if (!m_selectedID)
        return false;
    const int answer = m_dialogs.alert(dialogs::destructiveQuestion(QStringLiteral("Remove this photo from the folio?"),
        QStringLiteral("It'll be removed from Choose, Show and the cart. Your original file is not deleted."),
        QStringLiteral("Remove"), QStringLiteral("Cancel")));
    // An answer of 0 removes the photo and clears the selection; any other answer keeps it.
    if (answer == 0) {
        m_store.removeImages({ *m_selectedID });
        setSelectedID(std::nullopt);
    }
    return true;
}

void ShowView::openSettingsPopover()
{
    if (!m_popover) {
        // Built once and kept; later clicks only update its photo count and position.
        m_popover = new PlaybackPopover(m_store, m_disabledWelcomeIDs, int(m_model->items().size()), this);
        connect(m_popover, &PlaybackPopover::addSongsRequested, this, &ShowView::openSongsPanel);
        connect(m_popover, &PlaybackPopover::moreSettingsRequested, this, [this] {
            m_popover->hide();
            emit openIntroSettingsRequested();
        });
    }
    m_popover->setPhotoCount(int(m_model->items().size()));
    // Below the gear, kept inside the window.
    const QPoint anchor = m_gear->mapToGlobal(QPoint(m_gear->width() / 2, m_gear->height() + 4));
    const QRect bounds = window()->geometry();
    // Centres the popover under the gear and clamps it inside the window. With window left 0 and
    // right 999, a 300-wide popover and anchor 950 give x 800, clamped to 699. The max pins a
    // popover wider than the window to the left edge.
    const int x = std::clamp(
        anchor.x() - m_popover->width() / 2, bounds.left(), std::max(bounds.left(), bounds.right() - m_popover->width()));
    m_popover->move(x, anchor.y());
    m_popover->show();
}

void ShowView::importingChanged()
{
    const bool was = m_wasImporting;
    const bool now = m_store.isImporting();
    // Updated before the check so the next signal compares against this state.
    m_wasImporting = now;
    updateHeader();
    if (!showsectionrules::shouldPromptAfterImport(was, now, !m_store.items().empty(), m_store.customerName(), m_didPromptIngest))
        return;
    // Set before the prompt is built, so it appears at most once per view.
    m_didPromptIngest = true;
    m_prompt = new IngestOnboardingView(
        m_store, m_dialogs, palette::coral(),
        [this] {
            // The close callback hides the prompt and schedules its deletion.
            if (m_prompt) {
                m_prompt->hide();
                m_prompt->deleteLater();
            }
        },
        this);
    m_prompt->show();
}

void ShowView::setDropTargeted(bool targeted)
{
    m_dropOverlay->setShown(targeted);
}

void ShowView::dragEnterEvent(QDragEnterEvent *event)
{
    // Drags with no local files are ignored, never show the overlay and cannot drop.
    if (localUrls(event->mimeData()).isEmpty())
        return;
    event->acceptProposedAction();
    setDropTargeted(true);
}

void ShowView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QWidget::dragLeaveEvent(event);
    setDropTargeted(false);
}

void ShowView::dropEvent(QDropEvent *event)
{
    // The overlay hides first. The drop is accepted even with no local files, and then nothing is
    // imported.
    setDropTargeted(false);
    const QList<QUrl> urls = localUrls(event->mimeData());
    event->acceptProposedAction();
    if (!urls.isEmpty())
        m_store.importImages(urls);
}
