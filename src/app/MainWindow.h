#pragma once

#include "ContentViewState.h"
#include "OnboardingView.h"
#include "QuitSavingSheet.h"
#include "UpdateOverlay.h"

#include "buy/BuyModel.h"
#include "choose/ChooseMonitors.h"

#include <QColor>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class AccountOverlay;
class AppNotifications;
class AuthManager;
class CartView;
class ContentStore;
class DetailPane;
class FeedbackSender;
class Dialogs;
class KeyMonitor;
class FolioCommands;
class ImageCache;
class FolioSession;
class OrderHandoff;
class QScreen;
class Screens;
class Sidebar;
class StandbyHost;
class StartupTasks;
class StudioSync;
class UpdateChecker;
class Preferences;

// What the main window works with; everything must outlive the window.
struct MainWindowServices
{
    ContentStore &store;
    FolioSession &folios;
    FolioCommands &commands;
    Screens &screens;
    Preferences &preferences;
    AppNotifications &notifications;
    AuthManager &auth;
    UpdateChecker &updater;
    StudioSync &sync;
    KeyMonitor &keys;
    ImageCache &images; // the decoded pictures every view draws from
    Dialogs &dialogs;
    OrderHandoff &handoff;
    FeedbackSender &feedback;
    // How long a quit that nothing holds (a signal, the session ending) waits
    // for the last saves and the backup, in all.
    std::chrono::milliseconds quitWaitLimit = std::chrono::seconds(5);
};

// The program's one window: the sidebar and the detail pane, with the update
// card and, above it, the account overlay laid over both. It runs the
// start-up tasks when first shown, keeps the standby screen on the customer
// display while somebody is signed in, answers the requests to open the
// settings or the welcome guide, and writes a backup when the program quits.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int minimumWidth = 1000;
    static constexpr int minimumHeight = 680;

    explicit MainWindow(const MainWindowServices &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    ContentViewState &state() { return m_state; }
    DetailPane *detail() const { return m_detail; }
    UpdateOverlay *updateOverlay() const { return m_updateOverlay; }
    StandbyHost &standby() const { return *m_standby; }
    StartupTasks &startupTasks() const { return *m_tasks; }
    // The Buy screen's work, kept for the whole session.
    BuyModel &buyModel() { return m_buyModel; }
    // The welcome guide while it is open.
    OnboardingView *welcomeGuide() const { return m_welcomeGuide; }

    // Puts up the standby screen on the customer display, or takes it down.
    void updateStandby();

    // Opens the cart sheet over the window, or keeps the open one; closed
    // runs when it closes (through Done).
    void openCart(std::function<void()> closed = {});
    // The cart sheet while it is open.
    CartView *cartSheet() const;
    // How long after the window first shows the cart sheet is built, hidden.
    static constexpr int cartSheetBuildDelayMs = 1500;

    // The program's own quit: Quit in the menu, Ctrl+Q, closing this window,
    // the update card's Quit. The last changes are handed to their writers
    // and the at-quit backup started, then the program ends once every save
    // handed so far (the store's files and the preferences) and the backup
    // have landed, however long that takes. After quitSavingNoticeAfter the
    // saving sheet says so and offers to quit anyway.
    void quitProgram();
    static constexpr std::chrono::milliseconds quitSavingNoticeAfter = std::chrono::milliseconds(500);
    // The saving sheet while a quit waits for the saves.
    QuitSavingSheet *quitSavingSheet() const { return m_quitSheet; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showState();
    void showDetail();
    QWidget *showView();
    void showAccount();
    void showUpdate();
    void openWelcomeGuide();
    QWidget *makeBuyView();
    QWidget *makeSectionView();
    QScreen *photographerScreen() const;
    // Hands the last changes and starts the at-quit backup, once per quit.
    void prepareQuit();
    // Ends the program when the saves have landed; shows the saving sheet
    // when they take longer than a moment.
    void finishQuitWhenSaved();
    // Ends the event loop at once; no window is asked to close first, so
    // neither this window, which ignores a close while it waits, nor the
    // saving sheet, which Escape does not close, can refuse.
    void endProgram();
    // The quit step at the end of the event loop: the last saves and the
    // backup against one deadline.
    void waitAtQuit();
    void buildCartSheet();
    void closeCart();

    MainWindowServices m_services;
    ContentViewState m_state;
    Sidebar *m_sidebar = nullptr;
    DetailPane *m_detail = nullptr;
    QWidget *m_root = nullptr;
    AccountOverlay *m_accountOverlay = nullptr;
    QPointer<UpdateOverlay> m_updateOverlay;
    QPointer<OnboardingView> m_welcomeGuide;
    StandbyHost *m_standby = nullptr;
    StartupTasks *m_tasks = nullptr;
    QPointer<CartView> m_cart;
    bool m_cartOpen = false;
    BuyModel m_buyModel; // the Buy screen's work for the session; each Buy screen works on it
    ChooseMonitors m_chooseMonitors; // the key slot and the click modifiers of every Choose section
    std::vector<std::function<void()>> m_cartClosed;
    bool m_quitPrepared = false;
    bool m_quitting = false;
    QElapsedTimer m_quitWaiting;
    QTimer m_quitCheck;
    QPointer<QuitSavingSheet> m_quitSheet;
};
