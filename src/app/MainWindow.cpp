#include "MainWindow.h"

#include "AccountOverlay.h"
#include "AppMenu.h"
#include "AppNotifications.h"
#include "DetailPane.h"
#include "FolioSession.h"
#include "HelpTexts.h"
#include "QuitSavingSheet.h"
#include "SheetMenuKeys.h"
#include "Sidebar.h"
#include "StandbyRule.h"
#include "StartupTasks.h"
#include "UpdateOverlay.h"
#include "WindowPlacement.h"

#include "buy/BuyModel.h"
#include "buy/BuyView.h"
#include "buy/PreviewRoomDisplay.h"
#include "choose/ChooseView.h"
#include "choose/ChooseWindows.h"
#include "cloud/AuthManager.h"
#include "cloud/UpdateChecker.h"
#include "make/MakeView.h"
#include "make/SlideshowExportTab.h"
#include "model/SystemLog.h"
#include "order/CartView.h"
#include "order/OrderHandoff.h"
#include "platform/DeleteWhenIdle.h"
#include "platform/Dialogs.h"
#include "platform/FileReveal.h"
#include "platform/OverlayFade.h"
#include "platform/Palette.h"
#include "platform/Preferences.h"
#include "platform/QuitDeadline.h"
#include "platform/Screens.h"
#include "platform/ShellStyle.h"
#include "platform/SymbolIcons.h"
#include "settings/SettingsView.h"
#include "show/PresentationHost.h"
#include "show/ShowView.h"
#include "show/StandbyHost.h"
#include "store/ContentStore.h"
#include "store/ImageCache.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

MainWindow::MainWindow(const MainWindowServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_standby(new StandbyHost(this))
    , m_tasks(new StartupTasks(services.auth, services.updater, services.sync, services.preferences, this))
    , m_chooseMonitors(services.keys)
{
    setWindowTitle(QStringLiteral("Kestova"));
    setMinimumSize(minimumWidth, minimumHeight);
    // The menu's keys reach their commands over every sheet of the window too.
    const appmenu::Commands commands = appmenu::install(*menuBar(), services.commands, [this] { quitProgram(); });
    sheetmenukeys::installOnSheetsOf(
        *this, { commands.all, commands.saving, commands.quit, [this, import = commands.importImages](const QAction &command) {
                    // The import panel opens only over Show.
                    return &command != import || qobject_cast<ShowView *>(m_detail->content()) != nullptr;
                } });

    m_root = new QWidget(this);
    auto *columns = new QHBoxLayout(m_root);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    m_sidebar = new Sidebar(services.sync, palette::windowCoral(), m_root);
    m_sidebar->setObjectName(QStringLiteral("sidebar"));
    m_detail = new DetailPane(palette::windowCoral(), m_root);
    columns->addWidget(m_sidebar);
    columns->addWidget(shellstyle::hairline(Qt::Vertical, m_root));
    columns->addWidget(m_detail, 1);
    setCentralWidget(m_root);
    m_accountOverlay = new AccountOverlay(services.auth, m_root);
    m_accountOverlay->setObjectName(QStringLiteral("accountOverlay"));

    connect(m_sidebar, &Sidebar::sectionChosen, this, [this](AppSection section) { m_state.chooseSection(section); });
    connect(m_sidebar, &Sidebar::settingsClicked, this, [this] { m_state.openSettings(SettingsTab::products); });
    connect(m_sidebar, &Sidebar::accountClicked, this, [this] { m_state.openSettings(SettingsTab::account); });
    connect(&m_state, &ContentViewState::changed, this, &MainWindow::showState);

    connect(&services.notifications, &AppNotifications::openSettingsRequested, this,
        [this](
            std::optional<SettingsTab> tab, const std::optional<QString> &scroll) { m_state.handleOpenSettings(tab, scroll); });
    connect(&services.notifications, &AppNotifications::showWelcomeRequested, this, &MainWindow::openWelcomeGuide);

    connect(&services.auth, &AuthManager::stateChanged, this, &MainWindow::showAccount);
    // A log-out leaves the last changes in their files, as a quit does.
    connect(&services.auth, &AuthManager::stateChanged, this, [this] {
        if (m_services.auth.state() == AuthManager::State::needsAuth)
            m_services.store.waitForSaves();
    });
    connect(&services.updater, &UpdateChecker::updateChanged, this, &MainWindow::showUpdate);
    // An order sent from a cart sheet that has closed since still says how it went.
    connect(&services.handoff, &OrderHandoff::finished, this, [this](const QString &message) {
        if (!m_cart || !m_cart->isVisible())
            m_services.dialogs.alert(CartView::orderAlert(message));
    });
    connect(m_tasks, &StartupTasks::welcomeGuideWanted, this, &MainWindow::openWelcomeGuide);
    connect(m_tasks, &StartupTasks::standbyUpdateWanted, this, &MainWindow::updateStandby);
    connect(&services.store, &ContentStore::selectedDisplayIDChanged, this, &MainWindow::updateStandby);
    // A new or opened Folio forgets the Buy screen's work, shown or not.
    connect(&services.store, &ContentStore::sessionReplaced, &m_buyModel, &BuyModel::startAfresh);
    connect(&services.screens, &Screens::changed, this, &MainWindow::updateStandby);

    // The quit step of this window: the last changes reach their files (the
    // event loop does not come round again to save them, so this waits, for
    // a bounded time, for the writers), and a copy of the session's work is
    // kept.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::waitAtQuit);
    m_quitCheck.setInterval(50);
    connect(&m_quitCheck, &QTimer::timeout, this, &MainWindow::finishQuitWhenSaved);

    showState();
    showAccount();
    showUpdate();
}

MainWindow::~MainWindow()
{
    m_standby->hide();
    // An open cart sheet goes with the window; nobody is left to hear of it.
    if (m_cart)
        m_cart->disconnect(this);
    // The screens go while the window is still whole: taken down, they call back
    // into it (the Buy screen's customer display asks which screen is the
    // customer's), and past this body the window is only a QWidget.
    delete m_root;
}

void MainWindow::showState()
{
    m_sidebar->setSelection(m_state.sidebarSelection());
    m_sidebar->setSettingsHighlighted(m_state.settingsButtonHighlighted());
    m_sidebar->setAccountHighlighted(m_state.accountButtonHighlighted());
    showDetail();
}

void MainWindow::showDetail()
{
    if (m_state.showingSettings()) {
        m_detail->show(QStringLiteral("settings:") + m_state.settingsIdentity(), [this] {
            AppNotifications &notifications = m_services.notifications;
            const SettingsContext context { m_services.store, m_services.dialogs, filereveal::openWithDefaultApplication,
                AccountContext { m_services.auth, m_services.sync, m_services.feedback, m_services.preferences,
                    [&notifications] { notifications.postShowWelcome(); } } };
            return new SettingsView(context, m_state.settingsTab(), m_state.settingsScroll());
        });
        return;
    }
    const AppSection section = m_state.selection();
    m_detail->show(QStringLiteral("section:") + appsection::appSectionLabel(section), [this, section]() -> QWidget * {
        if (section == AppSection::show)
            return showView();
        if (section == AppSection::choose) {
            auto *choose = new ChooseView(m_services.store, m_chooseMonitors, m_services.images, m_services.dialogs);
            new ChooseWindows(*choose, m_services.store, m_services.images, m_services.screens);
            return choose;
        }
        if (section == AppSection::make)
            return makeSectionView();
        return makeBuyView();
    });
}

// The Make section, new each time it is opened, with the slideshow video tab
// in its "Export slideshow" card; the tab's failures show in the section's alert.
QWidget *MainWindow::makeSectionView()
{
    ContentStore &store = m_services.store;
    MakeEnvironment environment = MakeEnvironment::standard(store);
    auto *slideshow = new SlideshowExportTab(store, m_services.dialogs, filereveal::revealInFileManager);
    auto *view = new MakeView(store, m_services.dialogs, std::move(environment));
    connect(slideshow, &SlideshowExportTab::messageRequested, view, &MakeView::showResult);
    view->setSlideshowContent(slideshow);
    return view;
}

// The Buy screen, opening the window's cart sheet.
QWidget *MainWindow::makeBuyView()
{
    auto *view = new BuyView(m_buyModel, m_services.store, m_services.preferences, m_services.images,
        [this](std::function<void()> closed) { openCart(std::move(closed)); });
    // The Buy screen's own customer display, taken down with the screen.
    auto *presenter = new PresentationHost(m_services.keys, view);
    PreviewRoomDisplay *display = view->roomDisplay();
    display->attachPresenter(
        { [presenter] { return presenter->isPresenting(); },
            [presenter](QWidget *content, QScreen *screen) { presenter->present(content, screen); },
            [presenter](QWidget *content) { presenter->setRootView(content); }, [presenter] { presenter->dismiss(); } },
        [this] { return customerdisplayrules::customerScreen(m_services.screens, m_services.store.presentationScreen()); });
    connect(presenter, &PresentationHost::isPresentingChanged, display->customerDisplay(), &BuyCustomerDisplay::updateButton);
    connect(&m_services.screens, &Screens::changed, display->customerDisplay(), &BuyCustomerDisplay::updateButton);
    return view;
}

CartView *MainWindow::cartSheet() const
{
    return m_cart && m_cartOpen ? m_cart.data() : nullptr;
}

void MainWindow::buildCartSheet()
{
    if (m_cart)
        return;
    // One sheet for the window's life: closed, it hides and keeps following
    // the order, so that opening it again builds nothing.
    m_cart = new CartView(
        m_services.store, m_services.dialogs, [this] { closeCart(); }, this, CartView::RowBuilding::inSteps);
    m_cart->setOrderHandoff(&m_services.handoff);
    m_cart->setWindowModality(Qt::WindowModal);
    // The menu's keys close the cart as Done does: a price being typed is kept.
    sheetmenukeys::setClose(*m_cart, [cart = m_cart] {
        if (cart)
            cart->closeAsDone();
    });
}

void MainWindow::openCart(std::function<void()> closed)
{
    if (closed)
        m_cartClosed.push_back(std::move(closed));
    if (cartSheet())
        return;
    buildCartSheet();
    m_cart->resize(CartView::minimumWidth + 60, CartView::minimumHeight + 160);
    m_cart->prepareToOpen();
    m_cartOpen = true;
    m_cart->show();
}

void MainWindow::closeCart()
{
    if (!cartSheet())
        return;
    m_cartOpen = false;
    m_cart->hide();
    for (const std::function<void()> &closed : std::exchange(m_cartClosed, {}))
        closed();
}

QWidget *MainWindow::showView()
{
    auto *view = new ShowView(m_services.store, m_services.screens, m_services.keys, m_services.images, m_services.dialogs);
    // The Show section is the one observer of the import request, so the
    // request opens the panel only while the section is shown.
    connect(&m_services.notifications, &AppNotifications::importImagesRequested, view, [this, view] {
        // A replaced section lingers until its deferred deletion.
        if (m_detail->content() == view)
            view->openImportPanel();
    });
    connect(view, &ShowView::openIntroSettingsRequested, this,
        [this] { m_services.notifications.postOpenSettings(SettingsTab::display, AppNotifications::introSlidesAnchor); });
    return view;
}

void MainWindow::showAccount()
{
    const AuthManager &auth = m_services.auth;
    m_accountOverlay->setState(auth.state());
    const bool signedIn = auth.state() == AuthManager::State::authenticated && auth.profile();
    m_sidebar->setAccountHelp(
        helptexts::accountHelpText(signedIn ? std::optional<QString>(auth.profile()->email) : std::nullopt));
}

void MainWindow::showUpdate()
{
    const std::optional<UpdateInfo> &update = m_services.updater.update();
    if (m_updateOverlay && (!update || m_updateOverlay->info() != *update)) {
        // The card may be inside its own click handling.
        deletewhenidle::deleteWhenIdle(m_updateOverlay);
        m_updateOverlay = nullptr;
    }
    if (update && !m_updateOverlay) {
        m_updateOverlay = new UpdateOverlay(
            *update, [this] { m_services.updater.setUpdate(std::nullopt); }, palette::windowCoral(), m_root);
        m_updateOverlay->setQuitAction([this] { quitProgram(); });
        m_updateOverlay->setGeometry(m_root->rect());
        m_updateOverlay->show();
        overlayfade::fadeIn(*m_updateOverlay);
    }
    // The account overlay always lies above the card.
    if (m_accountOverlay->isVisible())
        m_accountOverlay->raise();
}

void MainWindow::openWelcomeGuide()
{
    if (m_welcomeGuide) {
        m_welcomeGuide->raise();
        return;
    }
    auto *guide = new OnboardingView(
        [this] {
            m_tasks->finishOnboarding();
            if (m_welcomeGuide) {
                m_welcomeGuide->hide();
                m_welcomeGuide->deleteLater();
            }
        },
        // The guide's accent is the standby screen's coral, a shade off the sidebar's.
        palette::coral(), m_services.notifications, this);
    m_welcomeGuide = guide;
    guide->show();
}

QScreen *MainWindow::photographerScreen() const
{
    // The screen this window is on, rather than the active window's: the
    // slideshow can hold the keyboard on the customer display.
    return screen();
}

void MainWindow::updateStandby()
{
    Screens &screens = m_services.screens;
    const std::optional<quint32> wanted = standbyrule::standbyScreen(
        m_tasks->signedIn(), m_services.store.presentationScreen(), screens.idOf(photographerScreen()));
    if (!wanted) {
        m_standby->hide();
        return;
    }
    m_standby->show(screens.screenWithId(*wanted));
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_tasks->started())
        return;
    // Moved onto the customer display, the window must not end up under the standby screen.
    if (QWindow *handle = windowHandle())
        connect(handle, &QWindow::screenChanged, this, &MainWindow::updateStandby);
    m_tasks->start();
    updateStandby();
    // The cart sheet is built while nothing else happens, a moment after the
    // window first shows, so that neither its first opening nor the first
    // Add to Cart waits for it.
    QTimer::singleShot(cartSheetBuildDelayMs, this, &MainWindow::buildCartSheet);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The window stays until the program ends: the last saves land first.
    event->ignore();
    quitProgram();
}

void MainWindow::prepareQuit()
{
    if (m_quitPrepared)
        return;
    m_quitPrepared = true;
    windowplacement::remember(*this, m_services.preferences);
    m_services.store.flushPendingSave();
    m_services.folios.writeBackup();
}

void MainWindow::quitProgram()
{
    if (m_quitting)
        return;
    m_quitting = true;
    prepareQuit();
    m_quitWaiting.start();
    finishQuitWhenSaved();
}

void MainWindow::finishQuitWhenSaved()
{
    // Reads never wait: what is still being written is only looked at.
    if (m_services.store.writesLanded() && m_services.preferences.waitForSaves(std::chrono::milliseconds(0))) {
        m_quitCheck.stop();
        if (m_quitSheet)
            m_quitSheet->hide();
        endProgram();
        return;
    }
    if (!m_quitCheck.isActive())
        m_quitCheck.start();
    if (!m_quitSheet && m_quitWaiting.elapsed() >= quitSavingNoticeAfter.count()) {
        m_quitSheet = new QuitSavingSheet(this);
        connect(m_quitSheet, &QuitSavingSheet::quitAnywayRequested, this, [this] {
            m_quitCheck.stop();
            // Nothing waits any more at the end: what has not landed is lost.
            quitdeadline::set(quitdeadline::Clock::now());
            endProgram();
        });
        m_quitSheet->open();
    }
}

void MainWindow::endProgram()
{
    m_quitting = false;
    // Not quit(): under Qt 6 that first asks every window to close, and one
    // that refuses drops the whole quit, with nothing to try it again.
    QCoreApplication::exit(0);
}

void MainWindow::waitAtQuit()
{
    // Counted from a signal that asked for the end, when one did.
    quitdeadline::set(quitdeadline::askedAt() + m_services.quitWaitLimit);
    const auto deadline = quitdeadline::Clock::now() + quitdeadline::bounded(m_services.quitWaitLimit);
    prepareQuit();
    m_quitPrepared = false;
    m_services.store.waitForWritesUntil(deadline);
    if (!m_services.preferences.waitForSaves(quitdeadline::timeLeft(deadline)))
        systemlog::logSystem(QStringLiteral("not written when the program ended: the preferences"));
}
