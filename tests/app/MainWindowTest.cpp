#include "app/MainWindow.h"

#include "FakeFolioSession.h"
#include "FakeStudioSync.h"
#include "GrabSupport.h"

#include "app/AccountOverlay.h"
#include "app/AppNotifications.h"
#include "app/DetailPane.h"
#include "app/FolioCommands.h"
#include "app/QuitSavingSheet.h"
#include "app/Sidebar.h"
#include "app/SidebarHeader.h"
#include "app/StartupTasks.h"
#include "app/SymbolButton.h"
#include "app/SyncStatusButton.h"
#include "app/UpdateOverlay.h"
#include "app/WindowPlacement.h"
#include "buy/AlbumPanel.h"
#include "buy/BuyCustomerDisplay.h"
#include "buy/BuyDesignPanel.h"
#include "buy/BuyPhotosPane.h"
#include "buy/BuyPreviewCanvas.h"
#include "buy/BuyView.h"
#include "buy/CompareBar.h"
#include "buy/DesignSnapshot.h"
#include "buy/LengthSliderGroup.h"
#include "buy/PreviewRoomDisplay.h"
#include "buy/RoomCalibrationSheet.h"
#include "choose/ChooseView.h"
#include "cloud/AuthGateView.h"
#include "cloud/AuthManager.h"
#include "cloud/BackendClient.h"
#include "cloud/FeedbackSender.h"
#include "cloud/FileTokenStore.h"
#include "cloud/LegalView.h"
#include "cloud/UpdateChecker.h"
#include "layout/LayoutDesignerEntry.h"
#include "layout/LayoutDesignerSheet.h"
#include "layout/LayoutDesignerState.h"
#include "layout/LayoutDesignerView.h"
#include "make/MakeView.h"
#include "make/SlideshowExportTab.h"
#include "model/TagDef.h"
#include "order/CartLineRow.h"
#include "order/CartView.h"
#include "order/LocaleNumber.h"
#include "order/OrderHandoff.h"
#include "platform/AtomicFile.h"
#include "platform/BusyIndicator.h"
#include "platform/KeyMonitor.h"
#include "platform/LabeledTextField.h"
#include "platform/Preferences.h"
#include "platform/QuitDeadline.h"
#include "platform/QuitSignals.h"
#include "platform/Screens.h"
#include "platform/SegmentedPicker.h"
#include "settings/SettingsView.h"
#include "show/IngestOnboardingView.h"
#include "show/PresentationHost.h"
#include "show/ShowView.h"
#include "show/StandbyHost.h"
#include "store/ContentStore.h"
#include "store/ImageCache.h"
#include "store/LibraryReader.h"
#include "store/RecordingDisk.h"
#include "store/StoragePaths.h"
#include "store/StoreEnvironment.h"
#include "store/StoreFixture.h"
#include "support/Child.h"
#include "support/DarkPalette.h"
#include "support/FakeDialogs.h"
#include "support/LogCapture.h"
#include "support/OffscreenScreens.h"
#include "support/ProgramRun.h"
#include "support/RealClick.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>
#include <unistd.h>

using ksvtest::screenNamed;

namespace {

const UserProfile kProfile { QStringLiteral("6f1c2a7e-3b4d-4e5f-8a9b-0c1d2e3f4a5b"), QStringLiteral("Anna"),
    QStringLiteral("Berg"), QStringLiteral("anna@studio.example"), QStringLiteral("Studio") };

// The backend is never reachable here: a stored session is restored offline
// from its cached profile, and the release check finds nothing.
BackendConfig noBackend()
{
    BackendConfig config;
    config.problem = QStringLiteral("no backend in tests");
    return config;
}

QString detailTitle(const MainWindow &window)
{
    QWidget *content = window.detail()->content();
    if (auto *settings = qobject_cast<SettingsView *>(content))
        return settingstab::settingsTabTitle(settings->tab());
    return QString();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool showsShowSection(const MainWindow &window)
{
    return qobject_cast<ShowView *>(window.detail()->content()) != nullptr;
}

// Holds the cart pictures at their writer from hold() to release(), as
// RecordingDisk holds the saves.
class PictureHold
{
public:
    PictureHold() = default;
    PictureHold(const PictureHold &) = delete;
    PictureHold &operator=(const PictureHold &) = delete;
    ~PictureHold() { release(); }

    std::function<void()> waiter() const
    {
        return [state = m_state] {
            std::unique_lock lock(state->mutex);
            ++state->waiting;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return !state->held; });
            --state->waiting;
        };
    }
    void hold()
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->held = true;
    }
    void release()
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->held = false;
        m_state->changed.notify_all();
    }
    // Whether a picture waits at the writer, within 20 s.
    bool waitUntilHeld() const
    {
        std::unique_lock lock(m_state->mutex);
        return m_state->changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_state->waiting > 0; });
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        int waiting = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

class MainWindowTest : public ::testing::Test
{
protected:
    MainWindowTest()
        : m_paths(m_dir.filePath("data"), m_dir.filePath("docs"))
        , m_preferences(m_dir.filePath("prefs.ini"))
        , m_store(StoreEnvironment { m_paths, m_preferences, {}, [this] { return m_screens.ids(); }, {}, std::chrono::seconds(20),
              {}, m_disk.writer(), {}, {}, {}, {}, heldPictureWriter() })
        , m_tokens(m_dir.filePath("tokens.json"))
        , m_backend(noBackend())
        , m_auth(m_backend, m_preferences, m_tokens)
        , m_updater(m_backend)
    {
    }
    ~MainWindowTest() override
    {
        // A quit leaves its deadline set for the rest of the process, and a
        // held write would outlast it: both go before the store does, so its
        // end waits for its writer as in a test that never quit.
        m_disk.release();
        quitdeadline::clearForTests();
    }

    std::function<Result<void>(const QString &, const QImage &)> heldPictureWriter() const
    {
        return [wait = m_pictures.waiter()](const QString &path, const QImage &picture) -> Result<void> {
            wait();
            QDir().mkpath(QFileInfo(path).absolutePath());
            return atomicfile::writeImageAtomically(path, picture, "PNG", AtomicFile::Flush::none);
        };
    }

    // A photo of the session, with its display copy and thumbnail.
    ImageItem addPhoto(const QString &name)
    {
        ImageItem item;
        item.filename = name;
        item.originalPath = m_dir.filePath(name);
        item.displayPath = m_paths.cacheFolder() + QStringLiteral("/display-") + name;
        item.thumbnailPath = m_paths.cacheFolder() + QStringLiteral("/thumb-") + name;
        item.pixelWidth = 600;
        item.pixelHeight = 400;
        QDir().mkpath(m_paths.cacheFolder());
        QImage image(QSize(600, 400), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(item.displayPath, "JPG"));
        EXPECT_TRUE(image.save(item.thumbnailPath, "JPG"));
        std::vector<ImageItem> items = m_store.items();
        items.push_back(item);
        m_store.setItems(items);
        return item;
    }

    // "Add to Cart" pressed on a print of the photo, in the shown window,
    // with the line's picture held at its writer until the test opens the gate.
    void addToCartWithThePictureHeld(const ImageItem &photo)
    {
        m_pictures.hold();
        BuyView *buy = showBuyWithEveryCategory();
        ASSERT_TRUE(buy);
        buy->model().edit([&](BuyState &s) {
            s.designs.category = ProductCategory::print;
            s.designs.printDesign.placement.imageID = photo.id;
        });
        ASSERT_TRUE(realClick(child<QPushButton>(buy, "addToCart")));
        ASSERT_EQ(m_store.cart().size(), 1u);
        ASSERT_TRUE(m_pictures.waitUntilHeld());
        EXPECT_TRUE(m_store.cart()[0].thumbnailPath.isEmpty());
    }

    // The cart as "library.json" holds it.
    std::vector<CartItem> savedCart() const { return libraryreader::readLibrary(fileBytes(m_paths.libraryFile())).cart; }

    void storeSession()
    {
        m_tokens.write({ QStringLiteral("access"), QStringLiteral("refresh") });
        m_preferences.setValue(AuthManager::profileKey, QString::fromUtf8(jsonkit::dumpJson(kProfile.toJson())));
    }

    MainWindow &window()
    {
        if (!m_window) {
            m_window = std::make_unique<MainWindow>(
                MainWindowServices { m_store, m_session, m_commands, m_screens, m_preferences, m_notifications, m_auth, m_updater,
                    m_sync, m_keys, m_images, m_dialogs, m_handoff, m_feedback, m_quitWaitLimit });
            m_window->setGeometry(QRect(screenNamed("A")->geometry().topLeft() + QPoint(40, 40), QSize(1280, 800)));
        }
        return *m_window;
    }

    // Shows the window and waits until the account state settles.
    void showAndSettle()
    {
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        QTRY_VERIFY(m_auth.state() != AuthManager::State::loading);
    }

    // The Buy screen of a signed-in, shown window, with every category offered.
    BuyView *showBuyWithEveryCategory()
    {
        storeSession();
        showAndSettle();
        window().state().chooseSection(AppSection::buy);
        AppSettings settings = m_store.settings();
        settings.enabledProductCategories.clear();
        m_store.setSettings(settings);
        return qobject_cast<BuyView *>(window().detail()->content());
    }

    QWidget *standbyWindow() const { return m_window ? m_window->standby().window() : nullptr; }

    // First made and last gone: the screens come back after the windows have gone.
    ksvtest::ScreensKept m_screensKept;
    QTemporaryDir m_dir;
    Screens m_screens;
    StoragePaths m_paths;
    Preferences m_preferences;
    // Behind the store's writer: tests hold its writes here.
    RecordingDisk m_disk;
    // Behind the store's cart picture writer: tests hold the lines' pictures here.
    PictureHold m_pictures;
    ContentStore m_store;
    FileTokenStore m_tokens;
    BackendClient m_backend;
    AuthManager m_auth;
    UpdateChecker m_updater;
    FakeStudioSync m_sync;
    FakeFolioSession m_session;
    FakeDialogs m_dialogs;
    KeyMonitor m_keys;
    ImageCache m_images;
    OrderHandoff m_handoff { m_store, m_backend, m_auth,
        { [](const std::vector<InvoicePage> &, const QString &) { return false; },
            OrderExportController::Writers::standard().lightBlue } };
    AppNotifications m_notifications;
    FeedbackSender m_feedback { m_backend };
    int m_updateChecks = 0;
    // The menu's release check: counted, and run by m_menuCheck when a test sets it.
    FolioCommands::UpdateCheck m_menuCheck;
    FolioCommands m_commands { m_session, m_dialogs, m_notifications, [this](std::function<void(UpdateChecker::Outcome)> answer) {
                                  ++m_updateChecks;
                                  if (m_menuCheck)
                                      m_menuCheck(std::move(answer));
                              } };
    // How long a quit the window cannot hold waits.
    std::chrono::milliseconds m_quitWaitLimit = std::chrono::seconds(5);
    std::unique_ptr<MainWindow> m_window;
};

QAction *findAction(QMenuBar &bar, const QString &title)
{
    const QList<QAction *> actions = bar.findChildren<QAction *>();
    for (QAction *action : actions) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

} // namespace

TEST_F(MainWindowTest, MenuCommandsHaveTheirTitlesAndKeys)
{
    const struct
    {
        const char *title;
        QKeySequence keys;
    } commands[] = {
        { "New Folio", QKeySequence(Qt::CTRL | Qt::Key_N) },
        { "Open Folio…", QKeySequence(Qt::CTRL | Qt::Key_O) },
        { "Save Folio", QKeySequence(Qt::CTRL | Qt::Key_S) },
        { "Save Folio As…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) },
        { "Import Images…", QKeySequence(Qt::CTRL | Qt::Key_I) },
        { "Settings…", QKeySequence(Qt::CTRL | Qt::Key_Comma) },
        { "Check for Updates…", QKeySequence() },
    };
    QMenuBar &bar = *window().menuBar();
    for (const auto &c : commands) {
        SCOPED_TRACE(c.title);
        QAction *action = findAction(bar, QString::fromUtf8(c.title));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut(), c.keys);
        EXPECT_TRUE(action->isEnabled());
    }

    // Each runs its command: here the ones without a dialog answer.
    findAction(bar, "Save Folio")->trigger();
    ASSERT_EQ(m_dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(m_dialogs.saveRequests.front().proposedName, "Untitled.qfo");
    findAction(bar, "New Folio")->trigger();
    EXPECT_EQ(m_dialogs.alerts.size(), 1u);
    findAction(bar, "Check for Updates…")->trigger();
    EXPECT_EQ(m_updateChecks, 1);
    QSignalSpy imports(&m_notifications, &AppNotifications::importImagesRequested);
    findAction(bar, "Import Images…")->trigger();
    EXPECT_EQ(imports.count(), 1);
    EXPECT_TRUE(m_session.calls.isEmpty());

    // "Settings…" opens the pane on the tab it showed last.
    window().state().openSettings(SettingsTab::account);
    window().state().chooseSection(AppSection::make);
    findAction(bar, "Settings…")->trigger();
    EXPECT_TRUE(window().state().showingSettings());
    EXPECT_EQ(detailTitle(window()), "Account");
}

TEST_F(MainWindowTest, AccountOverlayLiesAboveTheUpdateCard)
{
    // Before the restore: progress over everything.
    AccountOverlay *account = child<AccountOverlay>(&window(), "accountOverlay");
    EXPECT_TRUE(account->isVisibleTo(&window()));
    EXPECT_TRUE(child<BusyIndicator>(account, "progress")->isVisibleTo(account));
    EXPECT_EQ(account->gate(), nullptr);

    showAndSettle();
    EXPECT_EQ(m_auth.state(), AuthManager::State::needsAuth);
    EXPECT_TRUE(account->isVisible());
    ASSERT_NE(account->gate(), nullptr);
    EXPECT_TRUE(account->gate()->isVisible());
    EXPECT_EQ(account->gate()->geometry(), account->rect());
    EXPECT_FALSE(child<BusyIndicator>(account, "progress")->isVisible());
    EXPECT_EQ(account->geometry(), window().centralWidget()->rect());

    // An update while nobody is signed in: the card lies under the gate.
    m_updater.setUpdate(UpdateInfo { QStringLiteral("9.0"), std::nullopt, std::nullopt, false });
    UpdateOverlay *card = window().updateOverlay();
    ASSERT_NE(card, nullptr);
    const QObjectList stack = window().centralWidget()->children();
    EXPECT_GT(stack.indexOf(account), stack.indexOf(card));

    // Signing in uncovers the card.
    m_auth.setNeedsAuth();
    storeSession();
    QSignalSpy done(&m_auth, &AuthManager::stateChanged);
    m_auth.restoreSession();
    QTRY_COMPARE(m_auth.state(), AuthManager::State::authenticated);
    EXPECT_FALSE(account->isVisible());
    EXPECT_TRUE(card->isVisible());

    // The card's dismissal clears the update and takes the card away.
    m_updater.setUpdate(std::nullopt);
    EXPECT_EQ(window().updateOverlay(), nullptr);
}

TEST_F(MainWindowTest, SettingsPaneIsRebuiltOnlyWhenTabOrAnchorChange)
{
    showAndSettle();
    Sidebar *sidebar = child<Sidebar>(&window(), "sidebar");
    EXPECT_TRUE(showsShowSection(window()));
    EXPECT_EQ(sidebar->selection(), AppSection::show);

    // The account button, then the settings button: products even after account.
    QTest::mouseClick(child<SymbolButton>(sidebar, "accountButton"), Qt::LeftButton);
    EXPECT_EQ(detailTitle(window()), "Account");
    EXPECT_TRUE(child<SymbolButton>(sidebar, "accountButton")->highlighted());
    EXPECT_FALSE(child<SymbolButton>(sidebar, "settingsButton")->highlighted());
    EXPECT_EQ(sidebar->selection(), std::nullopt);
    QTest::mouseClick(child<SymbolButton>(sidebar, "settingsButton"), Qt::LeftButton);
    EXPECT_EQ(detailTitle(window()), "Products");
    EXPECT_TRUE(child<SymbolButton>(sidebar, "settingsButton")->highlighted());
    QPointer<QWidget> pane = window().detail()->content();

    // Same identity: the same pane.
    QTest::mouseClick(child<SymbolButton>(sidebar, "settingsButton"), Qt::LeftButton);
    EXPECT_EQ(window().detail()->content(), pane.data());

    // The Show section's request: another tab and an anchor, a new pane.
    m_notifications.postOpenSettings(SettingsTab::display, AppNotifications::introSlidesAnchor);
    EXPECT_EQ(detailTitle(window()), "Display & Presentation");
    EXPECT_EQ(window().detail()->key(), "settings:Display & Presentation|introSlides");
    auto *settings = qobject_cast<SettingsView *>(window().detail()->content());
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settings->anchorView(AppNotifications::introSlidesAnchor), nullptr);
    QSignalSpy scrolled(settings, &SettingsView::scrolledToAnchor);
    EXPECT_TRUE(scrolled.wait(10000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pane.isNull());

    // Choosing the row shown before closes the pane.
    QListWidget *list = child<QListWidget>(sidebar, "sectionList");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_FALSE(window().state().showingSettings());
    EXPECT_TRUE(showsShowSection(window()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_TRUE(qobject_cast<ChooseView *>(window().detail()->content()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_TRUE(qobject_cast<BuyView *>(window().detail()->content())); // the Buy screen
    EXPECT_TRUE(window().detail()->content()->findChild<LayoutDesignerEntry *>()); // the way into the designer
    EXPECT_EQ(sidebar->selection(), AppSection::buy);
    EXPECT_FALSE(child<SymbolButton>(sidebar, "settingsButton")->highlighted());
}

TEST_F(MainWindowTest, BuyOpensTheCartSheet)
{
    showAndSettle();
    window().state().chooseSection(AppSection::buy);
    auto *viewCart = window().detail()->content()->findChild<QPushButton *>(QStringLiteral("viewCart"));
    ASSERT_TRUE(viewCart);
    EXPECT_EQ(viewCart->text(), "View Cart (0)");
    m_store.addCustomItem();
    EXPECT_EQ(viewCart->text(), "View Cart (1)");
    keepGrab(window().grab(), QStringLiteral("buy-screen"));

    QTest::mouseClick(viewCart, Qt::LeftButton);
    QPointer<CartView> sheet = window().cartSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    auto *buy = qobject_cast<BuyView *>(window().detail()->content());
    ASSERT_TRUE(buy);
    EXPECT_TRUE(buy->model().state().showCart);
    window().openCart(); // one sheet at a time
    EXPECT_EQ(window().cartSheet(), sheet.data());
    QTest::mouseClick(child<QPushButton>(sheet, "doneButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(sheet) << "kept for the next opening";
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(window().cartSheet(), nullptr);
    EXPECT_FALSE(buy->model().state().showCart) << "the Buy screen hears that the sheet closed";
    QTest::mouseClick(viewCart, Qt::LeftButton);
    EXPECT_EQ(window().cartSheet(), sheet.data()) << "and opens it again";
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(buy->model().state().showCart);
}

// Opening and closing the cart from the Buy screen redraws nothing of the
// screen: no view of the Buy screen draws whether the sheet is open.
TEST_F(MainWindowTest, OpeningTheCartFromBuyRedrawsNoneOfTheScreen)
{
    showAndSettle();
    window().state().chooseSection(AppSection::buy);
    auto *buy = qobject_cast<BuyView *>(window().detail()->content());
    ASSERT_TRUE(buy);
    auto *viewCart = buy->findChild<QPushButton *>(QStringLiteral("viewCart"));
    ASSERT_TRUE(viewCart);
    QSignalSpy redrawn(&buy->model(), &BuyModel::changed);

    QTest::mouseClick(viewCart, Qt::LeftButton);
    QPointer<CartView> sheet = window().cartSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(buy->model().state().showCart);
    QTest::mouseClick(child<QPushButton>(sheet, "doneButton"), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(buy->model().state().showCart);
    EXPECT_EQ(redrawn.count(), 0);
    QTest::mouseClick(viewCart, Qt::LeftButton);
    EXPECT_TRUE(window().cartSheet()) << "and it opens again";
    EXPECT_EQ(redrawn.count(), 0);
}

// The cart sheet is built once, hidden, a moment after the window first
// shows, and kept: each opening shows that sheet again, with the rows it
// built, as the lines now are, at the top of its list and with no field
// holding the keyboard; a line added or removed while it is closed gets or
// loses its row before it opens.
TEST_F(MainWindowTest, TheCartSheetIsBuiltAheadAndKeptBetweenOpenings)
{
    for (int i = 0; i < 12; ++i)
        m_store.addCustomItem();
    const QUuid kept = m_store.cart()[0].id;
    const QUuid removed = m_store.cart()[1].id;
    showAndSettle();
    EXPECT_EQ(window().findChild<CartView *>(), nullptr) << "not built while the window starts";
    CartView *built = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            built = window().findChild<CartView *>();
            return built && built->row(m_store.cart().back().id);
        },
        MainWindow::cartSheetBuildDelayMs + 5000))
        << "the hidden sheet has built a row for every line";
    QPointer<CartView> sheet = built;
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(window().cartSheet(), nullptr) << "built, not open";
    QPointer<CartLineRow> keptRow = sheet->row(kept);
    QPointer<CartLineRow> removedRow = sheet->row(removed);
    ASSERT_TRUE(keptRow && removedRow);

    window().openCart();
    ASSERT_EQ(window().cartSheet(), sheet.data());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->row(kept), keptRow.data()) << "opening builds no row";
    // The sheet has the keyboard, as the window manager gives it to a new window.
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == sheet; }));
    // Left with a price being typed and the list scrolled down.
    auto *list = child<QScrollArea>(sheet, "lineList");
    QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QLineEdit *price = child<QLineEdit>(keptRow, "priceField");
    QTest::mouseClick(price, Qt::LeftButton);
    QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(price, QStringLiteral("12"));
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(window().cartSheet(), nullptr);
    EXPECT_EQ(m_store.cart().front().price, 12) << "the typed price is handed over as the sheet closes";

    m_store.setCartQuantity(kept, 3);
    m_store.removeCartLine(removed);
    m_store.addCustomItem();
    const QUuid added = m_store.cart().back().id;
    EXPECT_TRUE(sheet->row(added)) << "a line added while the sheet is closed has its row before it opens";

    window().openCart();
    ASSERT_EQ(window().cartSheet(), sheet.data()) << "the same sheet opens again";
    EXPECT_EQ(sheet->row(kept), keptRow.data()) << "the row of a line still in the cart is not built again";
    EXPECT_EQ(sheet->row(removed), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(removedRow.isNull());
    ASSERT_TRUE(keptRow);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0) << "at the top of its list, as a new sheet";
    EXPECT_FALSE(qobject_cast<QLineEdit *>(sheet->focusWidget())) << "no field holds the keyboard from the last opening";
    EXPECT_TRUE(keptRow->isVisible());
    EXPECT_EQ(child<QLabel>(keptRow, "quantityLabel")->text(), "Qty 3");
    EXPECT_EQ(child<QLineEdit>(keptRow, "priceField")->text(), localenumber::localeNumberText(12));
    EXPECT_EQ(child<QLabel>(keptRow, "totalLabel")->text(), m_store.settings().priceText(36));
    // In the line's place, above the line added since.
    EXPECT_TRUE(QTest::qWaitFor([&] { return keptRow->geometry().bottom() < sheet->row(added)->geometry().top(); }));
    keepGrab(sheet->grab(), QStringLiteral("cart-sheet-opened-again"));

    // It answers to the sheet once, however often it opened.
    QTest::mouseClick(child<QToolButton>(keptRow, "incrementButton"), Qt::LeftButton);
    EXPECT_EQ(m_store.cart().front().quantity, 4);
    QTest::mouseClick(child<QPushButton>(sheet, "doneButton"), Qt::LeftButton);
    EXPECT_EQ(window().cartSheet(), nullptr);
    EXPECT_FALSE(sheet->isVisible());
}

// Opening the kept sheet after a line was added while it was closed lays the
// sheet out once, before it shows, and draws each row once, at the height it
// keeps; and the sheet taking the keyboard from the window, or giving it back,
// draws none of the sidebar's sections again, as their colours do not change
// with it.
TEST_F(MainWindowTest, OpeningTheCartLaysItOutOnceDrawsEachRowOnceAndNoSectionOfTheSidebar)
{
    // Lines as Buy adds them, whose texts wrap.
    const auto addLine = [&](int i) {
        CartItem line;
        line.title = QStringLiteral("Framed print %1, 20 x 16 in, black oak frame with a double white mount").arg(i);
        line.subtitle = QStringLiteral("Photo DSC_%1").arg(i);
        line.detail = QStringLiteral("Mount: white, double; glazing: museum glass; hanging: wire");
        line.price = 40;
        m_store.addCartLine(line);
    };
    for (int i = 0; i < 8; ++i)
        addLine(i);
    storeSession(); // signed in: the account gate covers no part of the window
    showAndSettle();
    QTRY_COMPARE(m_auth.state(), AuthManager::State::authenticated);
    CartView *sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            sheet = window().findChild<CartView *>();
            return sheet && sheet->row(m_store.cart().back().id);
        },
        MainWindow::cartSheetBuildDelayMs + 5000));
    // The window manager gives the keyboard to the sheet as it opens, and
    // back to the window as it closes.
    const auto openCart = [&] {
        window().openCart();
        sheet->activateWindow();
        return QTest::qWaitForWindowActive(sheet);
    };
    const auto closeCart = [&] {
        QTest::mouseClick(child<QPushButton>(sheet, "doneButton"), Qt::LeftButton);
        window().activateWindow();
        return QTest::qWaitForWindowActive(&window());
    };
    ASSERT_TRUE(openCart());
    ASSERT_TRUE(closeCart());

    // Paints of each row, and of the sidebar's list.
    struct PaintCounter : QObject
    {
        QHash<QObject *, int> paints;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            paints[watched] += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    QWidget *sections = child<QListWidget>(&window(), "sectionList")->viewport();
    sections->update();
    QCoreApplication::instance()->installEventFilter(&counter);
    QTRY_VERIFY(counter.paints.value(sections) > 0); // the list is in view
    counter.paints.clear();

    // A line added, and the sheet opened at once, as Add to Cart does.
    addLine(8);
    window().openCart();
    EXPECT_FALSE(sheet->layout()->activate()) << "the sheet is laid out again after it showed";
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QTest::qWait(200);
    const QList<CartLineRow *> rows = sheet->findChildren<CartLineRow *>();
    ASSERT_EQ(rows.size(), 9);
    int drawn = 0;
    for (CartLineRow *row : rows) {
        EXPECT_LE(counter.paints.value(row), 1) << "a row drawn again";
        drawn += counter.paints.value(row);
    }
    EXPECT_GT(drawn, 0) << "the rows in view are drawn";
    EXPECT_EQ(counter.paints.value(sections), 0) << "the sheet took the keyboard";

    ASSERT_TRUE(closeCart());
    QTest::qWait(100);
    EXPECT_EQ(counter.paints.value(sections), 0) << "the window took the keyboard back";
}

TEST_F(MainWindowTest, BuyKeepsItsWorkAcrossSectionsUntilANewFolio)
{
    showAndSettle();
    const QUuid photo = QUuid::createUuid();
    window().state().chooseSection(AppSection::buy);
    auto *buy = qobject_cast<BuyView *>(window().detail()->content());
    ASSERT_TRUE(buy);
    ComparedProduct option;
    option.title = QStringLiteral("Canvas");
    buy->model().edit([&](BuyState &s) {
        s.designs.category = ProductCategory::canvas;
        s.designs.canvasDesign.placement.imageID = photo;
        s.compareItems = { option };
        s.showCart = true; // a sheet left open is not opened again
    });

    // A detour to the settings, and one to Choose and Make without the event
    // loop running in between.
    QTest::mouseClick(child<SymbolButton>(child<Sidebar>(&window(), "sidebar"), "settingsButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window().state().chooseSection(AppSection::buy);
    window().state().chooseSection(AppSection::choose);
    window().state().chooseSection(AppSection::make);
    window().state().chooseSection(AppSection::buy);
    buy = qobject_cast<BuyView *>(window().detail()->content());
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->model().state().designs.category, ProductCategory::canvas);
    EXPECT_EQ(buy->model().state().designs.canvasDesign.placement.imageID, photo);
    ASSERT_EQ(buy->model().state().compareItems.size(), 1u);
    EXPECT_EQ(buy->model().state().compareItems[0].id, option.id);
    EXPECT_FALSE(buy->model().state().showCart);

    // A new Folio starts the screen afresh, the one on show and the next.
    m_store.newFolio();
    EXPECT_EQ(buy->model().state().designs.category, ProductCategory::framed);
    EXPECT_TRUE(buy->model().state().compareItems.empty());
    buy->model().edit([&](BuyState &s) { s.designs.printDesign.placement.imageID = photo; });
    window().state().chooseSection(AppSection::show);
    m_store.newFolio();
    window().state().chooseSection(AppSection::buy);
    buy = qobject_cast<BuyView *>(window().detail()->content());
    ASSERT_TRUE(buy);
    EXPECT_FALSE(buy->model().state().designs.printDesign.placement.imageID.has_value());
}

TEST_F(MainWindowTest, EveryBuyScreenWorksOnTheWindowsOneModel)
{
    QPointer<BuyView> first = showBuyWithEveryCategory();
    ASSERT_TRUE(first);
    EXPECT_EQ(&first->model(), &window().buyModel());
    const QUuid photo = QUuid::createUuid();
    first->model().edit([&](BuyState &s) { s.designs.printDesign.placement.imageID = photo; });

    window().state().chooseSection(AppSection::choose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(first) << "the screen is gone";
    EXPECT_EQ(window().buyModel().state().designs.printDesign.placement.imageID, photo) << "its work is not";
    // A change while no Buy screen is shown is what the next one shows.
    window().buyModel().edit([](BuyState &s) { s.designs.category = ProductCategory::digital; });

    window().state().chooseSection(AppSection::buy);
    auto *second = qobject_cast<BuyView *>(window().detail()->content());
    ASSERT_TRUE(second);
    EXPECT_EQ(&second->model(), &window().buyModel());
    EXPECT_TRUE(child<QWidget>(second, "digitalPanel")->isVisible());
    EXPECT_EQ(second->model().state().designs.printDesign.placement.imageID, photo);
}

TEST_F(MainWindowTest, ScreensLeftBehindGoWithTheWindowAtTheLatest)
{
    // A section switched away from just before the window goes has no event
    // loop left to delete it; it must not outlive the Buy model and the Choose
    // monitors it works on.
    QPointer<BuyView> buy = showBuyWithEveryCategory();
    ASSERT_TRUE(buy);
    window().state().chooseSection(AppSection::choose);
    QPointer<QWidget> choose = window().detail()->content();
    window().state().chooseSection(AppSection::make);
    ASSERT_TRUE(buy) << "not yet deleted";
    ASSERT_TRUE(choose);

    m_window.reset();
    EXPECT_FALSE(buy);
    EXPECT_FALSE(choose);
}

TEST_F(MainWindowTest, BuyShowsTheDesignOnTheCustomerDisplayUntilItIsLeft)
{
    showAndSettle();
    window().state().chooseSection(AppSection::buy);
    auto *buy = qobject_cast<BuyView *>(window().detail()->content());
    ASSERT_TRUE(buy);
    BuyCustomerDisplay *display = buy->roomDisplay()->customerDisplay();
    ASSERT_TRUE(display);
    ASSERT_TRUE(display->button()->isEnabled());
    ASSERT_TRUE(realClick(display->button()));
    auto *presenter = buy->findChild<PresentationHost *>();
    ASSERT_TRUE(presenter);
    ASSERT_TRUE(presenter->isPresenting());
    EXPECT_NE(presenter->window()->screen(), QGuiApplication::primaryScreen());
    EXPECT_EQ(display->button()->toolTip(), "Stop showing on the customer display");

    QPointer<QWidget> shown = presenter->window();
    window().state().chooseSection(AppSection::choose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull() || !shown->isVisible());
}

// The cart sheet is modal, which keeps the menu's shortcuts from the window:
// Ctrl+Q typed in the sheet still quits through the menu's Quit, and the
// price being typed is kept as Done keeps it.
TEST_F(MainWindowTest, CtrlQWithTheCartOpenKeepsTheTypedPriceAndQuits)
{
    storeSession(); // signed in: the sign-in card takes no keys
    showAndSettle();
    QTRY_VERIFY(standbyWindow() != nullptr); // up before the sheet, so it takes no keys from it
    m_store.addCustomItem();
    const QUuid line = m_store.cart().front().id;
    window().openCart();
    QPointer<CartView> sheet = window().cartSheet();
    ASSERT_TRUE(sheet);
    // The sheet has the keyboard, as the window manager gives it to a new
    // window.
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == sheet; }));
    QAction *quit = findAction(*window().menuBar(), QStringLiteral("Quit Kestova"));
    ASSERT_TRUE(quit);
    QSignalSpy quitAsked(quit, &QAction::triggered);

    QLineEdit *price = child<QLineEdit>(sheet->row(line), "priceField");
    QTest::mouseClick(price, Qt::LeftButton);
    QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(price, QStringLiteral("45"));
    ASSERT_EQ(m_store.cart().front().price, 0);

    // Typed while the program's own loop runs: the program ends.
    const ProgramRun run = runUntilTheProgramEnds([&] {
        QTest::keyClick(sheet, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(quitAsked.count(), 1);
        EXPECT_EQ(m_store.cart().front().price, 45);
    });
    EXPECT_TRUE(run.endedByProgram) << "Ctrl+Q did not end the program";
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->isVisible()) << "closed as Done closes it";
    EXPECT_EQ(window().cartSheet(), nullptr);
}

// A menu key pressed a moment after "Add all “Print”-tagged", while the click
// still holds the main thread: the window reads the key only after the click
// has opened the cart sheet over it, when the sheet already blocks the window
// and has not been given the keyboard yet. The key still reaches its command,
// once, after the sheet has closed as its Done closes it.
namespace {

struct KeyDuringAddAll
{
    const char *name;
    const char *command; // the menu's title
    QKeyCombination key;
    bool quits;
    const char *savedTo; // the Folio the command saves, in the test's folder
};

void PrintTo(const KeyDuringAddAll &c, std::ostream *out)
{
    *out << c.name;
}

// A typed key as the window system hands it to the window: queued, and read
// on the program's next pass. The modifiers are let go last.
void queueKeyClick(QWindow *window, QKeyCombination key)
{
    using Input = QWindowSystemInterface;
    Input::handleKeyEvent<Input::AsynchronousDelivery>(window, QEvent::KeyPress, key.key(), key.keyboardModifiers());
    Input::handleKeyEvent<Input::AsynchronousDelivery>(window, QEvent::KeyRelease, key.key(), key.keyboardModifiers());
    Input::handleKeyEvent<Input::AsynchronousDelivery>(window, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
}

class MenuKeyDuringAddAllTest : public MainWindowTest, public ::testing::WithParamInterface<KeyDuringAddAll>
{
};

} // namespace

TEST_P(MenuKeyDuringAddAllTest, AKeyReadAfterTheClickOpenedTheCartReachesItsCommand)
{
    const KeyDuringAddAll c = GetParam();
    const TagDef print = StoreFixture::setStudioTag(m_store, QStringLiteral("Print"));
    addPhoto(QStringLiteral("IMG_1.jpg"));
    addPhoto(QStringLiteral("IMG_2.jpg"));
    std::vector<ImageItem> photos = m_store.items();
    for (ImageItem &photo : photos)
        photo.tagIDs = { print.id };
    m_store.setItems(photos);
    BuyView *buy = showBuyWithEveryCategory();
    ASSERT_TRUE(buy);
    buy->model().edit([](BuyState &s) { s.designs.category = ProductCategory::print; });
    auto *addAll = child<QPushButton>(buy, "addAllButton");
    ASSERT_TRUE(addAll->isVisible());
    // The standby screen is up on the customer display first, then the
    // photographer's window has the keyboard.
    if (QGuiApplication::screens().size() > 1) {
        QTRY_VERIFY(standbyWindow() != nullptr);
    }
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window(); }));

    if (c.savedTo)
        m_dialogs.saveAnswers = { m_dir.filePath(QString::fromUtf8(c.savedTo)) };
    QAction *quit = findAction(*window().menuBar(), QStringLiteral("Quit Kestova"));
    QAction *command = findAction(*window().menuBar(), QString::fromUtf8(c.command));
    ASSERT_TRUE(quit && command);
    QSignalSpy ran(command, &QAction::triggered);
    bool ranOverTheSheet = false;
    QObject::connect(command, &QAction::triggered, buy, [&] { ranOverTheSheet = window().cartSheet() != nullptr; });

    // The program's own loop, as main runs it.
    const ProgramRun run = runUntilTheProgramEnds([&] {
        // Pressed while the click holds the main thread: the window system
        // has handed the key over, and the program reads it once the click
        // has returned.
        queueKeyClick(window().windowHandle(), c.key);
        ASSERT_TRUE(realClick(addAll));
        ASSERT_TRUE(window().cartSheet()) << "the click opens the cart";
        EXPECT_EQ(m_store.cart().size(), 2u);
        if (c.quits)
            return;
        // Then the photographer quits from the menu.
        (void)QTest::qWaitFor([&] { return ran.count() > 0; });
        quit->trigger();
    });
    EXPECT_TRUE(run.endedByProgram) << "the program did not end";
    EXPECT_EQ(ran.count(), 1) << "the key did not reach its command once";
    EXPECT_FALSE(ranOverTheSheet) << "the command ran with the cart sheet still up";
    EXPECT_EQ(window().cartSheet(), nullptr);
    const QStringList sessionCalls
        = c.savedTo ? QStringList { "save " + m_dir.filePath(QString::fromUtf8(c.savedTo)), "backup" } : QStringList { "backup" };
    EXPECT_EQ(m_session.calls, sessionCalls);
    EXPECT_EQ(savedCart().size(), 2u) << "the quit saved the lines";
}

INSTANTIATE_TEST_SUITE_P(MenuKeys, MenuKeyDuringAddAllTest,
    ::testing::Values(KeyDuringAddAll { "Quit", "Quit Kestova", Qt::CTRL | Qt::Key_Q, true, nullptr },
        KeyDuringAddAll { "SaveAs", "Save Folio As…", Qt::CTRL | Qt::SHIFT | Qt::Key_S, false, "Ann.qfo" },
        KeyDuringAddAll { "Settings", "Settings…", Qt::CTRL | Qt::Key_Comma, false, nullptr }),
    [](const ::testing::TestParamInfo<KeyDuringAddAll> &info) { return std::string(info.param.name); });

// A menu key over the cart whose command would do nothing (importing opens
// its panel only over Show) or is disabled leaves the cart up; over Show the
// same Ctrl+I closes the cart and opens the import panel.
TEST_F(MainWindowTest, AKeyWhoseCommandWouldDoNothingLeavesTheCartUp)
{
    storeSession();
    showAndSettle();
    // The standby screen is up on the customer display before the cart, so
    // it takes no keys from it.
    if (QGuiApplication::screens().size() > 1) {
        QTRY_VERIFY(standbyWindow() != nullptr);
    }
    const struct
    {
        const char *name;
        AppSection section;
        QKeyCombination key;
        bool disabled;
        bool acts;
    } cases[] {
        { "Ctrl+I over Buy", AppSection::buy, Qt::CTRL | Qt::Key_I, false, false },
        { "Ctrl+N disabled", AppSection::buy, Qt::CTRL | Qt::Key_N, true, false },
        { "Ctrl+I over Show", AppSection::show, Qt::CTRL | Qt::Key_I, false, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.openRequests.clear();
        m_dialogs.alerts.clear();
        window().state().chooseSection(c.section);
        m_store.addCustomItem();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window(); }));
        window().openCart();
        QPointer<CartView> cart = window().cartSheet();
        ASSERT_TRUE(cart);
        cart->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == cart; }));
        QAction *command = findAction(
            *window().menuBar(), c.key.key() == Qt::Key_I ? QStringLiteral("Import Images…") : QStringLiteral("New Folio"));
        ASSERT_TRUE(command);
        command->setEnabled(!c.disabled);
        QSignalSpy ran(command, &QAction::triggered);
        QTest::keyClick(cart, c.key.key(), c.key.keyboardModifiers());
        QCoreApplication::processEvents();
        command->setEnabled(true);
        EXPECT_EQ(window().cartSheet() == nullptr, c.acts) << "the cart was closed for nothing, or stayed up";
        EXPECT_EQ(ran.count(), c.acts ? 1 : 0);
        EXPECT_EQ(m_dialogs.openRequests.size(), c.acts ? 1u : 0u) << "the import panel";
        EXPECT_TRUE(m_dialogs.alerts.empty());
        if (window().cartSheet())
            window().cartSheet()->closeAsDone();
        ASSERT_EQ(window().cartSheet(), nullptr);
    }
}

TEST_F(MainWindowTest, AnOrderSentFromAClosedCartStillSaysHowItWent)
{
    showAndSettle();
    m_store.addCustomItem();
    window().openCart();
    QPointer<CartView> sheet = window().cartSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(child<QAction>(sheet, "sendToCRMAction")->isEnabled());

    // Sent while the sheet is open: the sheet tells.
    child<QAction>(sheet, "sendToCRMAction")->trigger();
    EXPECT_FALSE(child<QToolButton>(sheet, "exportButton")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.alerts.size() == 1u; }));
    EXPECT_EQ(m_dialogs.alerts[0].title, "Order");
    EXPECT_EQ(m_dialogs.alerts[0].informativeText, "Couldn't send to CRM: no backend in tests");
    EXPECT_TRUE(child<QToolButton>(sheet, "exportButton")->isEnabled());

    // Closed while sending: the main window tells, once.
    child<QAction>(sheet, "sendToCRMAction")->trigger();
    ASSERT_TRUE(m_handoff.sending());
    QTest::mouseClick(child<QPushButton>(sheet, "doneButton"), Qt::LeftButton);
    EXPECT_EQ(window().cartSheet(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_handoff.sending(); }));
    ASSERT_EQ(m_dialogs.alerts.size(), 2u);
    EXPECT_EQ(m_dialogs.alerts[1].title, "Order");
    EXPECT_EQ(m_dialogs.alerts[1].informativeText, "Couldn't send to CRM: no backend in tests");
}

TEST_F(MainWindowTest, MakeShowsItsSectionAnewEachTime)
{
    showAndSettle();
    window().state().chooseSection(AppSection::make);
    QPointer<MakeView> make = qobject_cast<MakeView *>(window().detail()->content());
    ASSERT_TRUE(make);
    EXPECT_EQ(make->makeTab(), MakeTab::files);
    make->setMakeTab(MakeTab::slideshow);
    // The slideshow card holds the video tab; its failures reach the section's alert.
    auto *slideshow = qobject_cast<SlideshowExportTab *>(make->slideshowContent());
    ASSERT_TRUE(slideshow);
    emit slideshow->messageRequested(QStringLiteral("Couldn't export the video: Export failed."));
    QTRY_COMPARE(m_dialogs.alerts.size(), 1u);
    EXPECT_EQ(m_dialogs.alerts.front().informativeText, "Couldn't export the video: Export failed.");
    window().state().chooseSection(AppSection::show);
    window().state().chooseSection(AppSection::make);
    auto *again = qobject_cast<MakeView *>(window().detail()->content());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->makeTab(), MakeTab::files);
}

TEST_F(MainWindowTest, StandbyFollowsSignInDisplayChoiceAndScreens)
{
    storeSession();
    showAndSettle();
    ASSERT_EQ(m_auth.state(), AuthManager::State::authenticated);
    ASSERT_EQ(window().screen(), screenNamed("A"));
    // The Show section repairs the display choice itself when screens come
    // and go; this test follows the window's own rule.
    window().state().chooseSection(AppSection::choose);

    // Three screens, none chosen: the second, once the release check has answered.
    QTRY_VERIFY(standbyWindow() != nullptr);
    EXPECT_EQ(standbyWindow()->screen(), screenNamed("B"));

    // Choosing a display moves it there at once; choosing the window's own takes it down.
    m_store.setSelectedDisplayID(m_screens.idOf(screenNamed("C")));
    ASSERT_NE(standbyWindow(), nullptr);
    EXPECT_EQ(standbyWindow()->screen(), screenNamed("C"));
    m_store.setSelectedDisplayID(m_screens.idOf(screenNamed("A")));
    EXPECT_EQ(standbyWindow(), nullptr);
    m_store.setSelectedDisplayID(std::nullopt);
    ASSERT_NE(standbyWindow(), nullptr);

    // Unplugging down to one screen takes it down; a second one brings it back.
    const QRect a = screenNamed("A")->geometry();
    ASSERT_TRUE(ksvtest::setOffscreenScreens(QJsonArray { ksvtest::offscreenScreen("A", a) }));
    QTRY_COMPARE(QGuiApplication::screens().size(), 1);
    EXPECT_EQ(standbyWindow(), nullptr);
    ASSERT_TRUE(ksvtest::setOffscreenScreens(
        QJsonArray { ksvtest::offscreenScreen("A", a), ksvtest::offscreenScreen("D", QRect(1920, 0, 1280, 1024)) }));
    QTRY_COMPARE(QGuiApplication::screens().size(), 2);
    ASSERT_NE(standbyWindow(), nullptr);
    EXPECT_EQ(standbyWindow()->screen(), screenNamed("D"));

    // Signing out takes it down.
    m_auth.signOut();
    m_auth.setNeedsAuth();
    EXPECT_EQ(standbyWindow(), nullptr);
}

TEST_F(MainWindowTest, SignInPointsTheSyncAtTheAccountAndOpensTheGuideOnce)
{
    storeSession();
    QSignalSpy guide(&window().startupTasks(), &StartupTasks::welcomeGuideWanted);
    showAndSettle();
    EXPECT_EQ(m_sync.rowID, kProfile.id);
    EXPECT_EQ(m_sync.syncs, 1);
    // After the release check, which answers later.
    QTRY_COMPARE(guide.count(), 1);

    window().startupTasks().finishOnboarding();
    EXPECT_TRUE(m_preferences.boolValue(StartupTasks::onboardedKey));
    m_auth.setNeedsAuth();
    m_auth.restoreSession();
    QTRY_COMPARE(m_auth.state(), AuthManager::State::authenticated);
    EXPECT_EQ(m_sync.syncs, 2);
    // The second signed-in run ends with the standby screen and no guide.
    QTRY_VERIFY(standbyWindow() != nullptr);
    EXPECT_EQ(guide.count(), 1);

    // The settings ask for the guide again.
    m_notifications.postShowWelcome();
}

TEST_F(MainWindowTest, FooterButtonsExplainThemselves)
{
    Sidebar *sidebar = child<Sidebar>(&window(), "sidebar");
    EXPECT_EQ(child<SymbolButton>(sidebar, "settingsButton")->toolTip(), "Settings");
    EXPECT_EQ(child<SymbolButton>(sidebar, "accountButton")->toolTip(), "Account");
    EXPECT_EQ(child<SyncStatusButton>(sidebar, "syncButton")->toolTip(), "Sync now");

    storeSession();
    showAndSettle();
    EXPECT_EQ(child<SymbolButton>(sidebar, "accountButton")->toolTip(), "Account — anna@studio.example");

    m_sync.setStatus({ SyncStatus::Kind::syncing, {}, {} });
    EXPECT_EQ(child<SyncStatusButton>(sidebar, "syncButton")->toolTip(), "Syncing…");
    EXPECT_EQ(child<SyncStatusButton>(sidebar, "syncButton")->symbol(), "arrow.triangle.2.circlepath");
    EXPECT_TRUE(child<SyncStatusButton>(sidebar, "syncButton")->spinning());
    m_sync.setStatus({ SyncStatus::Kind::error, {}, QStringLiteral("offline") });
    EXPECT_EQ(child<SyncStatusButton>(sidebar, "syncButton")->toolTip(), "Sync failed: offline — click to retry");
    EXPECT_EQ(child<SyncStatusButton>(sidebar, "syncButton")->symbol(), "exclamationmark.icloud");
    EXPECT_FALSE(child<SyncStatusButton>(sidebar, "syncButton")->spinning());

    // Clicking starts a sync, whatever the status.
    const int before = m_sync.syncs;
    QTest::mouseClick(child<SyncStatusButton>(sidebar, "syncButton"), Qt::LeftButton);
    EXPECT_EQ(m_sync.syncs, before + 1);

    m_auth.setNeedsAuth();
    EXPECT_EQ(child<SymbolButton>(sidebar, "accountButton")->toolTip(), "Account");
}

TEST_F(MainWindowTest, QuittingBacksUpWhileTheWindowExists)
{
    window();
    QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection);
    EXPECT_EQ(m_session.calls, QStringList { "backup" });
    m_window.reset();
    QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection);
    EXPECT_EQ(m_session.calls, QStringList { "backup" });
}

TEST_F(MainWindowTest, QuittingWritesWhatTheStoreHasNotSavedYet)
{
    // Changes still waiting for the next pass of the event loop, and changes
    // already handed to the save writer: both are in their files once the
    // quit step returns.
    for (const bool handed : { false, true }) {
        SCOPED_TRACE(handed ? "handed to the writer" : "pending");
        m_session.calls.clear();
        window();
        AppSettings settings = m_store.settings();
        settings.companyName = handed ? QStringLiteral("Handed at quit") : QStringLiteral("Saved at quit");
        m_store.setSettings(settings);
        m_store.setCustomerName(handed ? QStringLiteral("Handed walk-in") : QStringLiteral("Walk-in at quit"));
        if (handed)
            QCoreApplication::processEvents();
        // The event loop does not come round again after the quit signal.
        QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection);
        EXPECT_TRUE(fileBytes(m_paths.globalsFile()).contains(handed ? "Handed at quit" : "Saved at quit"));
        EXPECT_TRUE(fileBytes(m_paths.libraryFile()).contains(handed ? "Handed walk-in" : "Walk-in at quit"));
        EXPECT_EQ(m_session.calls, QStringList { "backup" });
    }
}

TEST_F(MainWindowTest, QuittingFromTheProgramWaitsForEverySaveHandedAndTheNewestSessionLands)
{
    showAndSettle();
    ImageItem photo;
    photo.filename = QStringLiteral("a.jpg");
    m_store.setItems({ photo });
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_store.waitForSaves());
    // A disk that is slow to take the saves: a decision, at once New Folio,
    // a change in the new session, then Quit.
    m_disk.hold();
    m_store.setDecision(Decision::no, photo.id);
    QCoreApplication::processEvents(); // handed to the writer
    ASSERT_TRUE(m_disk.waitUntilHeld());
    m_store.newFolio();
    m_store.setCustomerName(QStringLiteral("Next client"));
    QAction *quit = findAction(*window().menuBar(), QStringLiteral("Quit Kestova"));
    ASSERT_NE(quit, nullptr);

    // The program's own loop, as main runs it: the loop ends when the
    // program ends.
    QSignalSpy ended(qApp, &QCoreApplication::aboutToQuit);
    const ProgramRun run = runUntilTheProgramEnds([&] {
        quit->trigger();
        EXPECT_EQ(m_session.calls, QStringList { "backup" });
        // Held for longer than a moment: the photographer is told, and
        // nothing ends.
        QTRY_VERIFY(window().quitSavingSheet() && window().quitSavingSheet()->isVisible());
        EXPECT_EQ(ended.count(), 0);
        EXPECT_EQ(child<QLabel>(window().quitSavingSheet(), "detailLabel")->text(), QuitSavingSheet::detailText);
        // The saves land, and the program ends by itself.
        m_disk.release();
    });
    EXPECT_TRUE(run.endedByProgram) << "the program did not end when the saves had landed";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(window().quitSavingSheet()->isVisible());
    const QByteArray library = fileBytes(m_paths.libraryFile());
    EXPECT_TRUE(library.contains("Next client"));
    EXPECT_FALSE(library.contains("a.jpg"));
    EXPECT_EQ(m_disk.writes().back().file, QStringLiteral("library.json"));
    EXPECT_TRUE(m_disk.writes().back().bytes.contains("Next client"));
}

// "Quit Anyway" ends the program at once, as its text promises, while the
// save it gives up is still held: the program's own loop ends, and what did
// not land is logged.
TEST_F(MainWindowTest, ClosingTheWindowQuitsAndQuitAnywayEndsWhileASaveIsHeld)
{
    showAndSettle();
    LogCapture log;
    m_disk.hold();
    m_store.setCustomerName(QStringLiteral("Held at quit"));
    QSignalSpy ended(qApp, &QCoreApplication::aboutToQuit);
    const ProgramRun run = runUntilTheProgramEnds([&] {
        window().close();
        EXPECT_TRUE(window().isVisible()); // the window stays until the program ends
        ASSERT_TRUE(m_disk.waitUntilHeld());
        QTRY_VERIFY(window().quitSavingSheet() && window().quitSavingSheet()->isVisible());
        QTest::keyClick(window().quitSavingSheet(), Qt::Key_Escape); // no way back but the saves or Quit Anyway
        EXPECT_TRUE(window().quitSavingSheet()->isVisible());
        EXPECT_EQ(ended.count(), 0);
        EXPECT_TRUE(realClick(child<QPushButton>(window().quitSavingSheet(), "quitAnywayButton")));
    });
    EXPECT_TRUE(run.endedByProgram) << "Quit Anyway did not end the program";
    EXPECT_EQ(run.exitCode, 0);
    // Nothing waits at the end any more.
    EXPECT_EQ(quitdeadline::bounded(std::chrono::seconds(5)), std::chrono::milliseconds(0));
    EXPECT_TRUE(log.lines().join(u'\n').contains(QStringLiteral("not written when the program ended: \"library.json\"")));
    m_disk.release();
    ASSERT_TRUE(m_store.waitForSaves());
}

// Quit a moment after Add to Cart, while the line's picture is still being
// written: the quit waits for it as for the store's other writes, and the
// line is saved with its picture.
TEST_F(MainWindowTest, QuittingWaitsForTheCartPictureBeingDrawnAndSavesTheLineWithIt)
{
    const ImageItem photo = addPhoto(QStringLiteral("IMG_1.jpg"));
    ASSERT_NO_FATAL_FAILURE(addToCartWithThePictureHeld(photo));
    QAction *quit = findAction(*window().menuBar(), QStringLiteral("Quit Kestova"));
    ASSERT_NE(quit, nullptr);
    QSignalSpy ended(qApp, &QCoreApplication::aboutToQuit);
    const ProgramRun run = runUntilTheProgramEnds([&] {
        quit->trigger();
        QTRY_VERIFY(window().quitSavingSheet() && window().quitSavingSheet()->isVisible());
        EXPECT_EQ(ended.count(), 0) << "the program ended with the line's picture still being written";
        m_pictures.release();
    });
    EXPECT_TRUE(run.endedByProgram) << "the program did not end when the picture had landed";
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<CartItem> saved = savedCart();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_FALSE(saved[0].thumbnailPath.isEmpty()) << "the line was saved without its picture";
    EXPECT_TRUE(QFileInfo(saved[0].thumbnailPath).isFile());
}

// A quit the program cannot hold (a signal) a moment after Add to Cart: a
// picture that lands within the quit's deadline is saved with its line; one
// still held at the deadline is said in the log, and the program ends then.
TEST_F(MainWindowTest, ASignalsQuitSavesTheCartPictureThatLandsByTheDeadlineAndEndsAtIt)
{
    for (const bool landsInTime : { true, false }) {
        SCOPED_TRACE(landsInTime ? "lands in time" : "held past the deadline");
        m_window.reset();
        quitdeadline::clearForTests();
        m_store.setCart({});
        ASSERT_TRUE(m_store.waitForSaves());
        m_quitWaitLimit = landsInTime ? std::chrono::seconds(20) : std::chrono::milliseconds(300);
        // Ahead of the window's own end step: the picture is let go as the
        // quit starts, and lands while the end step waits.
        const QMetaObject::Connection letGo = QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] {
            if (landsInTime)
                m_pictures.release();
        });
        const ImageItem photo = addPhoto(QStringLiteral("IMG_2.jpg"));
        ASSERT_NO_FATAL_FAILURE(addToCartWithThePictureHeld(photo));
        const QuitSignals quitSignals;
        if (!quitSignals.handled().contains(SIGTERM))
            GTEST_SKIP() << "SIGTERM was ignored when the tests started, and stays ignored";
        LogCapture log;
        QElapsedTimer ending;
        ending.start();
        const ProgramRun run = runUntilTheProgramEnds([&] { ASSERT_EQ(::kill(::getpid(), SIGTERM), 0); });
        QObject::disconnect(letGo);
        EXPECT_TRUE(run.endedByProgram);
        const std::vector<CartItem> saved = savedCart();
        ASSERT_EQ(saved.size(), 1u);
        const QString logged = log.lines().join(u'\n');
        if (landsInTime) {
            EXPECT_FALSE(saved[0].thumbnailPath.isEmpty()) << "the line was saved without its picture";
            EXPECT_TRUE(QFileInfo(saved[0].thumbnailPath).isFile());
            EXPECT_FALSE(logged.contains(QStringLiteral("not written when the program ended")));
        } else {
            EXPECT_TRUE(saved[0].thumbnailPath.isEmpty());
            // The picture may still land as the store goes, after the
            // program's loop: the store's end names it if it does not.
            EXPECT_FALSE(logged.contains(QStringLiteral("not written when the program ended"))) << logged.toStdString();
            EXPECT_LT(ending.elapsed(), 4000);
            m_pictures.release();
            QTRY_COMPARE(m_store.cartPicturesPending(), 0);
        }
    }
}

namespace {

// The signals by which the system ends the program: logout and shutdown,
// Ctrl+C, a hang-up.
struct QuitSignalCase
{
    int signal;
    const char *name;
};

void PrintTo(const QuitSignalCase &c, std::ostream *out)
{
    *out << c.name;
}

class MainWindowSignalTest : public MainWindowTest, public ::testing::WithParamInterface<QuitSignalCase>
{
};

} // namespace

// A quit the program cannot hold: one signal, delivered to the process
// through the program's QuitSignals, ends the event loop while a save is
// held; the window's end step is all that waits, against one deadline, and
// logs what did not land.
TEST_P(MainWindowSignalTest, AQuitThatCannotBeHeldWaitsAgainstOneDeadlineAndLogsWhatDidNotLand)
{
    const QuitSignalCase c = GetParam();
    m_quitWaitLimit = std::chrono::milliseconds(300);
    showAndSettle();
    const QuitSignals quitSignals;
    if (!quitSignals.handled().contains(c.signal))
        GTEST_SKIP() << c.name << " was ignored when the tests started, and stays ignored";
    LogCapture log;
    m_disk.hold();
    m_store.setCustomerName(QStringLiteral("Held at quit"));
    QCoreApplication::processEvents(); // handed to the writer
    ASSERT_TRUE(m_disk.waitUntilHeld());
    QElapsedTimer ending;
    ending.start();
    const ProgramRun run = runUntilTheProgramEnds([&] { ASSERT_EQ(::kill(::getpid(), c.signal), 0); });
    EXPECT_TRUE(run.endedByProgram) << c.name << " did not end the event loop";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(window().quitSavingSheet(), nullptr) << "a signal's quit does not wait for the saves";
    EXPECT_EQ(m_session.calls, QStringList { "backup" });
    const QString logged = log.lines().join(u'\n');
    EXPECT_TRUE(logged.contains(QStringLiteral("quitting on %1 from process %2").arg(c.name).arg(::getpid())));
    EXPECT_TRUE(logged.contains(QStringLiteral("not written when the program ended: \"library.json\"")));
    // What goes after it waits no longer than the same deadline.
    EXPECT_LE(quitdeadline::bounded(std::chrono::seconds(5)), std::chrono::milliseconds(300));
    m_window.reset();
    EXPECT_LT(ending.elapsed(), 4000); // a wait of 5 s each took 10 s here before
    m_disk.release();
    ASSERT_TRUE(m_store.waitForSaves());
}

INSTANTIATE_TEST_SUITE_P(Signals, MainWindowSignalTest,
    ::testing::Values(
        QuitSignalCase { SIGTERM, "SIGTERM" }, QuitSignalCase { SIGINT, "SIGINT" }, QuitSignalCase { SIGHUP, "SIGHUP" }),
    [](const ::testing::TestParamInfo<QuitSignalCase> &info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, LoggingOutWritesWhatTheStoreHasNotSavedYet)
{
    storeSession();
    showAndSettle();
    ASSERT_EQ(m_auth.state(), AuthManager::State::authenticated);
    AppSettings settings = m_store.settings();
    settings.companyName = QStringLiteral("Saved at log-out");
    m_store.setSettings(settings);
    m_store.setCustomerName(QStringLiteral("Walk-in at log-out"));
    // What Log out does; the event loop does not come round in between.
    m_auth.signOut();
    m_auth.setNeedsAuth();
    EXPECT_TRUE(fileBytes(m_paths.globalsFile()).contains("Saved at log-out"));
    EXPECT_TRUE(fileBytes(m_paths.libraryFile()).contains("Walk-in at log-out"));
}

TEST_F(MainWindowTest, SidebarLayout)
{
    EXPECT_EQ(window().minimumSize(), QSize(1000, 680));
    storeSession();
    showAndSettle();
    Sidebar *sidebar = child<Sidebar>(&window(), "sidebar");
    EXPECT_EQ(sidebar->width(), 200);
    auto *header = sidebar->findChild<SidebarHeader *>();
    ASSERT_NE(header, nullptr);
    // "view" hangs 6 right of and 16 below the wordmark's bottom-right corner.
    EXPECT_DOUBLE_EQ(header->viewRect().right(), header->wordmarkRect().right() + 6);
    EXPECT_DOUBLE_EQ(header->viewRect().bottom(), header->wordmarkRect().bottom() + 16);
    EXPECT_LE(header->viewRect().right(), sidebar->width());
    EXPECT_DOUBLE_EQ(header->wordmarkRect().left(), 14);

    QListWidget *list = child<QListWidget>(sidebar, "sectionList");
    ASSERT_EQ(list->count(), 4);
    const QStringList labels { "Show", "Choose", "Buy", "Make" };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list->item(i)->text(), labels[i]);
        EXPECT_FALSE(list->item(i)->icon().isNull());
    }

    for (int i = 0; i < 4; ++i) {
        window().state().chooseSection(AppSection(i));
        keepGrab(window().grab(), QStringLiteral("main-window-") + labels[i].toLower());
    }
    window().state().openSettings(SettingsTab::products);
    keepGrab(window().grab(), QStringLiteral("main-window-settings"));
}

TEST_F(MainWindowTest, WelcomeGuideAfterTheFirstSignInAndFromTheAccountTab)
{
    storeSession();
    showAndSettle();
    QTRY_VERIFY(window().welcomeGuide() != nullptr);
    OnboardingView *guide = window().welcomeGuide();
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->parentWidget(), &window());

    QTest::mouseClick(child<QAbstractButton>(guide, "getStarted"), Qt::LeftButton);
    EXPECT_TRUE(m_preferences.boolValue(StartupTasks::onboardedKey));
    QTRY_COMPARE(window().welcomeGuide(), nullptr);

    // The account tab brings it back; the settings stay open underneath.
    QTest::mouseClick(child<SymbolButton>(child<Sidebar>(&window(), "sidebar"), "accountButton"), Qt::LeftButton);
    auto *again = window().detail()->content()->findChild<QPushButton *>(QStringLiteral("showWelcomeGuide"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), "Show welcome guide");
    QTest::mouseClick(again, Qt::LeftButton);
    ASSERT_NE(window().welcomeGuide(), nullptr);
    EXPECT_TRUE(window().state().showingSettings());

    // "Import your first photos" closes it, then asks the Show section to import.
    QSignalSpy imports(&m_notifications, &AppNotifications::importImagesRequested);
    QAbstractButton *import = child<QAbstractButton>(window().welcomeGuide(), "importStep");
    QTest::mouseClick(import, Qt::LeftButton);
    EXPECT_EQ(imports.count(), 1);
    QTRY_COMPARE(window().welcomeGuide(), nullptr);
}

TEST_F(MainWindowTest, LogOutInTheAccountTabReturnsToTheSignInGate)
{
    storeSession();
    showAndSettle();
    ASSERT_EQ(m_auth.state(), AuthManager::State::authenticated);
    EXPECT_FALSE(child<AccountOverlay>(&window(), "accountOverlay")->isVisible());
    window().state().openSettings(SettingsTab::account);
    auto *logOut = window().detail()->content()->findChild<QPushButton *>(QStringLiteral("logOut"));
    ASSERT_NE(logOut, nullptr);
    QTest::mouseClick(logOut, Qt::LeftButton);
    EXPECT_EQ(m_auth.state(), AuthManager::State::needsAuth);
    EXPECT_TRUE(m_tokens.read().accessToken.isEmpty());
    AccountOverlay *account = child<AccountOverlay>(&window(), "accountOverlay");
    QTRY_VERIFY(account->isVisible());
    ASSERT_NE(account->gate(), nullptr);
    EXPECT_TRUE(account->gate()->isVisible());
}

// The release check at start-up never shows an alert; the same failing check
// chosen from the menu says that it could not check.
TEST_F(MainWindowTest, StartupCheckStaysSilentWhileTheMenuCheckAnswers)
{
    m_menuCheck = [this](std::function<void(UpdateChecker::Outcome)> answer) { m_updater.check(std::move(answer)); };
    storeSession();
    QSignalSpy guide(&window().startupTasks(), &StartupTasks::welcomeGuideWanted);
    showAndSettle();
    ASSERT_EQ(m_auth.state(), AuthManager::State::authenticated);
    // The guide is asked for once the start-up check has ended.
    ASSERT_TRUE(guide.count() > 0 || guide.wait(5000));
    EXPECT_TRUE(m_dialogs.alerts.empty());
    EXPECT_EQ(window().updateOverlay(), nullptr);

    findAction(*window().menuBar(), "Check for Updates…")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dialogs.alerts.empty(); }));
    EXPECT_EQ(m_dialogs.alerts.size(), 1u);
    EXPECT_EQ(m_dialogs.alerts.front(), FolioCommands::updateCheckFailedAlert());
}

// The desktop switches to dark while the window is up, signed in.
TEST_F(MainWindowTest, WindowFollowsASwitchToDark)
{
    storeSession();
    showAndSettle();
    const QPalette dark = ksvtest::darkPalette();
    QApplication::setPalette(dark);
    QListWidget *sections = child<Sidebar>(&window(), "sidebar")->findChild<QListWidget *>();
    ASSERT_NE(sections, nullptr);
    const QString text = dark.color(QPalette::WindowText).name(QColor::HexArgb);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sections->styleSheet().contains(text); }));
    const QImage image = window().grab().toImage();
    keepGrab(QPixmap::fromImage(image), QStringLiteral("main-window-dark"));
    EXPECT_LT(image.pixelColor(window().detail()->mapTo(&window(), window().detail()->rect().bottomRight())).lightness(), 80);
    // The line between sidebar and detail is lighter than the dark around it.
    const QPoint below(window().detail()->mapTo(&window(), QPoint(0, window().detail()->height() - 2)));
    EXPECT_GT(image.pixelColor(below - QPoint(1, 0)).lightness(), image.pixelColor(below + QPoint(2, 0)).lightness());
}

TEST(WindowPlacement, FirstGeometryFitsTheAvailableAreaCentred)
{
    const QSize minimum(1000, 680);
    const QMargins frame = windowplacement::assumedFrame;
    struct Case
    {
        const char *name;
        QRect available;
        QRect expected;
        QSize fittingMinimum;
    };
    const std::vector<Case> cases = {
        { "full HD", { 0, 0, 1920, 1048 }, { 320, 140, 1280, 800 }, { 1000, 680 } },
        { "laptop with a top panel", { 0, 27, 1366, 741 }, { 43, 59, 1280, 709 }, { 1000, 680 } },
        { "second screen to the right", { 1920, 0, 2560, 1400 }, { 2560, 316, 1280, 800 }, { 1000, 680 } },
        // Smaller than the minimum: the whole area, and the minimum gives way.
        { "tiny screen", { 0, 0, 1024, 600 }, { 0, 32, 1024, 568 }, { 1000, 568 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect r = windowplacement::firstGeometry(c.available, windowplacement::preferredSize, minimum, frame);
        EXPECT_EQ(r, c.expected);
        EXPECT_TRUE(c.available.contains(r.marginsAdded(frame)));
        EXPECT_EQ(windowplacement::fittingMinimum(c.available, minimum, frame), c.fittingMinimum);
    }
}

// The window manager's real frame, once known, is brought inside the area:
// shrunk where it is too large, then moved the least distance.
TEST(WindowPlacement, FitFrameKeepsTheWholeFrameInsideTheArea)
{
    const QRect laptop(0, 0, 1366, 768);
    const QMargins openbox(1, 29, 1, 4); // title bar and borders
    struct Case
    {
        const char *name;
        QRect available;
        QRect content;
        QRect expected;
    };
    const std::vector<Case> cases = {
        { "placed for a smaller title bar: 20 pixels below the screen", laptop, { 43, 32, 1280, 736 }, { 43, 29, 1280, 735 } },
        { "inside already", laptop, { 43, 59, 1280, 700 }, { 43, 59, 1280, 700 } },
        { "title bar above the top", { 0, 27, 1366, 741 }, { 100, 30, 1000, 680 }, { 100, 56, 1000, 680 } },
        { "past the right edge", laptop, { 400, 50, 1000, 680 }, { 365, 50, 1000, 680 } },
        { "left of a second screen's area", { 1366, 0, 1920, 1080 }, { 1300, 100, 1000, 680 }, { 1367, 100, 1000, 680 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect fitted = windowplacement::fitFrame(c.available, c.content, openbox);
        EXPECT_EQ(fitted, c.expected);
        EXPECT_TRUE(c.available.contains(fitted.marginsAdded(openbox)));
    }
}

// A first start on a 1366 × 768 laptop: the whole window, footer included, is
// on the screen; the next start opens where the window was left.
TEST_F(MainWindowTest, FirstWindowFitsASmallScreenAndComesBackWhereItWasLeft)
{
    ASSERT_TRUE(ksvtest::setOffscreenScreens(QJsonArray { ksvtest::offscreenScreen("A", QRect(0, 0, 1366, 768)) }));
    QScreen *laptop = screenNamed("A");
    ASSERT_NE(laptop, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return laptop->availableGeometry() == QRect(0, 0, 1366, 768); }));

    MainWindow &w = window();
    windowplacement::place(w, laptop, m_preferences);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect content = w.geometry();
    EXPECT_TRUE(laptop->availableGeometry().contains(content.marginsAdded(windowplacement::assumedFrame)));
    EXPECT_GE(content.width(), MainWindow::minimumWidth);
    EXPECT_GE(content.height(), MainWindow::minimumHeight);
    EXPECT_EQ(content.center().x(), laptop->availableGeometry().center().x());
    // The footer's buttons are inside the screen.
    QWidget *account = child<Sidebar>(&w, "sidebar")->findChild<QWidget *>(QStringLiteral("accountButton"));
    ASSERT_NE(account, nullptr);
    EXPECT_TRUE(laptop->geometry().contains(QRect(account->mapToGlobal(QPoint(0, 0)), account->size())));

    // Moved and resized by the user, then the program quits.
    const QRect moved(60, 50, 1100, 700);
    w.setGeometry(moved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.geometry() == moved; }));
    windowplacement::remember(w, m_preferences);
    m_window.reset();

    MainWindow &again = window();
    windowplacement::place(again, laptop, m_preferences);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.geometry(), moved);
}

TEST_F(MainWindowTest, ImportImagesOpensThePanelOnlyInTheShowSection)
{
    showAndSettle();
    ASSERT_TRUE(showsShowSection(window()));
    QAction *import = findAction(*window().menuBar(), QStringLiteral("Import Images…"));
    ASSERT_NE(import, nullptr);
    import->trigger();
    ASSERT_EQ(m_dialogs.openRequests.size(), 1u);
    const OpenPanelRequest &panel = m_dialogs.openRequests[0];
    EXPECT_EQ(panel.message, QStringLiteral("Choose JPG images or folders to import"));
    EXPECT_TRUE(panel.chooseFiles && panel.chooseFolders && panel.multipleSelection);

    // "More settings…" of the playback popover: the display tab at the intro slides.
    auto *show = qobject_cast<ShowView *>(window().detail()->content());
    emit show->openIntroSettingsRequested();
    EXPECT_EQ(window().detail()->key(), "settings:Display & Presentation|introSlides");
    auto *settings = qobject_cast<SettingsView *>(window().detail()->content());
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settings->anchorView(AppNotifications::introSlidesAnchor), nullptr);
    QSignalSpy scrolled(settings, &SettingsView::scrolledToAnchor);
    EXPECT_TRUE(scrolled.wait(10000));

    // Elsewhere the request opens nothing.
    window().state().chooseSection(AppSection::choose);
    import->trigger();
    EXPECT_EQ(m_dialogs.openRequests.size(), 1u);
}

namespace {

const std::vector<std::pair<const char *, std::function<void(BuyState &)>>> &buyCategories()
{
    static const std::vector<std::pair<const char *, std::function<void(BuyState &)>>> states {
        { "Framed single",
            [](BuyState &s) {
                s.designs.category = ProductCategory::framed;
                s.designs.framedKind = ProductKind::single;
            } },
        { "Framed collage",
            [](BuyState &s) {
                s.designs.category = ProductCategory::framed;
                s.designs.framedKind = ProductKind::collage;
            } },
        { "Framed cluster",
            [](BuyState &s) {
                s.designs.category = ProductCategory::framed;
                s.designs.framedKind = ProductKind::cluster;
            } },
        { "Print", [](BuyState &s) { s.designs.category = ProductCategory::print; } },
        { "Canvas", [](BuyState &s) { s.designs.category = ProductCategory::canvas; } },
        { "Wall Art", [](BuyState &s) { s.designs.category = ProductCategory::artPanel; } },
        { "Album", [](BuyState &s) { s.designs.category = ProductCategory::album; } },
    };
    return states;
}

void settleLayouts()
{
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

} // namespace

// A new or opened Folio starts Buy from the same defaults as a first start:
// the framed single's picture at the record's size, shown as such.
TEST_F(MainWindowTest, BuyStartsANewOrOpenedFolioFromTheFirstStartsDefaults)
{
    FrameStyle oak;
    oak.name = QStringLiteral("Oak");
    oak.widthInchesParsed = 1;
    m_store.setFrames({ oak });
    showAndSettle();
    window().state().chooseSection(AppSection::buy);
    QPointer<BuyView> buy = qobject_cast<BuyView *>(window().detail()->content());
    ASSERT_TRUE(buy);
    const auto shown = [&] {
        settleLayouts();
        QStringList texts { QString::number(buy->model().state().designs.single.imageInches) };
        for (const auto *group : buy->findChildren<LengthSliderGroup *>()) {
            if (group->isVisible() && group->caption()->text().startsWith(QStringLiteral("Image size")))
                texts << group->caption()->text();
        }
        texts << child<QLabel>(buy, "overallSizeLabel")->text();
        return texts;
    };
    const QStringList firstStart = shown();
    EXPECT_EQ(
        firstStart, (QStringList { QString::number(FramedDesign {}.imageInches), "Image size  16.0 in", "18.8 × 22.0 in" }));
    keepGrab(window().grab(), QStringLiteral("buy-first-start"));
    const auto resize = [&] { buy->model().edit([](BuyState &s) { s.designs.single.imageInches = 30; }); };

    // File → New Folio with the Buy screen on show.
    resize();
    m_store.newFolio();
    EXPECT_EQ(shown(), firstStart) << "after a new Folio";
    keepGrab(window().grab(), QStringLiteral("buy-after-new-folio"));

    // A new Folio made in another section: the next Buy screen.
    resize();
    window().state().chooseSection(AppSection::show);
    m_store.newFolio();
    window().state().chooseSection(AppSection::buy);
    buy = qobject_cast<BuyView *>(window().detail()->content());
    ASSERT_TRUE(buy);
    EXPECT_EQ(shown(), firstStart) << "on the Buy screen after a new Folio";

    // An opened Folio, on show and on the next screen.
    const QUrl saved = QUrl::fromLocalFile(m_dir.filePath("Client.qfo"));
    bool written = false;
    m_store.saveFolio(saved, [&](bool ok) { written = ok; });
    QTRY_VERIFY(written);
    for (const bool onShow : { true, false }) {
        SCOPED_TRACE(onShow ? "opened on show" : "opened elsewhere");
        resize();
        if (!onShow)
            window().state().chooseSection(AppSection::show);
        ASSERT_EQ(m_store.openFolio(saved), FolioOpening::opened);
        m_store.waitForFolioWrites();
        window().state().chooseSection(AppSection::buy);
        buy = qobject_cast<BuyView *>(window().detail()->content());
        ASSERT_TRUE(buy);
        EXPECT_EQ(shown(), firstStart);
    }
}

// "Add to Cart" stands in one place, in the smallest window and in a window
// as large as a 1366 × 768 screen, whatever the product: the same rectangle of
// the category column for every category that has it.
TEST_F(MainWindowTest, AddToCartStandsInOnePlaceForEveryCategory)
{
    BuyView *buy = showBuyWithEveryCategory();
    ASSERT_TRUE(buy);
    QWidget *column = child<QWidget>(buy, "categoryColumn");
    for (const QSize size : { QSize(MainWindow::minimumWidth, MainWindow::minimumHeight), QSize(1366, 768) }) {
        SCOPED_TRACE(size.width());
        window().resize(size);
        std::optional<QRect> first;
        for (const auto &[name, change] : buyCategories()) {
            SCOPED_TRACE(name);
            buy->model().edit(change);
            settleLayouts();
            QPushButton *shown = nullptr;
            for (auto *button : buy->findChildren<QPushButton *>()) {
                if (button->text() == QStringLiteral("Add to Cart") && button->isVisible()) {
                    EXPECT_EQ(shown, nullptr) << "one Add to Cart on show";
                    shown = button;
                }
            }
            ASSERT_NE(shown, nullptr);
            const QRect at(shown->mapTo(column, QPoint(0, 0)), shown->size());
            EXPECT_TRUE(column->rect().contains(at)) << "whole in the column";
            if (!first)
                first = at;
            EXPECT_EQ(at, *first) << "at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height()
                                  << ", the framed single's at " << first->x() << "," << first->y() << " " << first->width()
                                  << "x" << first->height();
            keepGrab(window().grab(),
                QStringLiteral("buy-add-to-cart-%1-").arg(size.width())
                    + QString::fromUtf8(name).replace(QLatin1Char(' '), QLatin1Char('-')));
        }
    }
}

// In the smallest window every control of the design card lies inside the
// card at its full height, and each album colour field is as wide as its text.
TEST_F(MainWindowTest, BuyIsWholeInTheSmallestWindow)
{
    BuyView *buy = showBuyWithEveryCategory();
    ASSERT_TRUE(buy);
    window().resize(MainWindow::minimumWidth, MainWindow::minimumHeight);
    for (const auto &[name, change] : buyCategories()) {
        SCOPED_TRACE(name);
        buy->model().edit(change);
        settleLayouts();
        keepGrab(window().grab(),
            QStringLiteral("buy-smallest-") + QString::fromUtf8(name).replace(QLatin1Char(' '), QLatin1Char('-')));
        QWidget *card = child<QWidget>(child<BuyDesignPanel>(buy, "designPanel"), "designCard");
        if (card->isVisible()) {
            EXPECT_GE(card->height(), card->heightForWidth(card->width())) << "the card is not squeezed";
            const QRect inside = card->contentsRect();
            int checked = 0;
            for (QWidget *control : card->findChildren<QWidget *>()) {
                if (!control->isVisibleTo(card) || control->size().isEmpty())
                    continue;
                ++checked;
                const QRect at(control->mapTo(card, QPoint(0, 0)), control->size());
                EXPECT_TRUE(inside.contains(at))
                    << control->metaObject()->className() << " " << control->objectName().toStdString() << " at " << at.x() << ","
                    << at.y() << " " << at.width() << "x" << at.height();
            }
            EXPECT_GT(checked, 5);
        } else {
            AlbumPanel *album = child<AlbumPanel>(buy, "albumPanel");
            ASSERT_TRUE(album->isVisible());
            QWidget *albumCard = album->findChild<QWidget *>(QStringLiteral("albumCard"));
            ASSERT_TRUE(albumCard);
            for (const char *field : { "albumBoxColour", "albumSpineColour", "albumRibbonColour" }) {
                auto *colour = album->findChild<QWidget *>(QString::fromLatin1(field));
                ASSERT_TRUE(colour) << field;
                EXPECT_GE(colour->width(), colour->sizeHint().width()) << field;
                const QRect at(colour->mapTo(albumCard, QPoint(0, 0)), colour->size());
                EXPECT_TRUE(albumCard->contentsRect().contains(at)) << field;
            }
        }
    }
}

// Ctrl+Q from the sheets over the window. A window-modal sheet keeps the
// menu's shortcuts from the window; the key typed in any of them still quits
// through the menu's Quit, after closing the sheet as its Done does (what is
// being typed is kept) or, without a Done, as its Cancel does. The cart has
// its own test above.
namespace {

enum class QuitSheet { guide, designer, legalTexts, legalTextsAtSignUp, roomSheet, compare, newViewing };

class SheetQuitTest : public MainWindowTest, public ::testing::WithParamInterface<QuitSheet>
{
protected:
    // Opens the sheet the way the photographer does.
    QWidget *openSheet()
    {
        switch (GetParam()) {
        case QuitSheet::guide:
            // After the first sign-in on this computer.
            (void)QTest::qWaitFor([&] { return window().welcomeGuide() != nullptr; });
            return window().welcomeGuide();
        case QuitSheet::designer: {
            m_buy = buyScreen();
            m_buy->model().edit([](BuyState &s) { s.designs.framedKind = ProductKind::collage; });
            QMenu *menu = child<BuyPreviewCanvas>(m_buy, "previewCanvas")->layoutMenu();
            emit menu->aboutToShow();
            menu->actions().at(0)->trigger(); // "Edit layout…"
            return m_buy->layoutSheet();
        }
        case QuitSheet::legalTexts:
            window().state().openSettings(SettingsTab::account);
            QTest::mouseClick(child<QPushButton>(window().detail()->content(), "privacyPolicy"), Qt::LeftButton);
            return window().findChild<LegalView *>();
        case QuitSheet::legalTextsAtSignUp:
            // A new user reading the terms before creating an account.
            m_gate = child<AccountOverlay>(&window(), "accountOverlay")->gate();
            QTest::mouseClick(child<QAbstractButton>(m_gate, "signUpSegment"), Qt::LeftButton);
            QTest::mouseClick(child<QAbstractButton>(m_gate, "readTerms"), Qt::LeftButton);
            return m_gate->legalSheet();
        case QuitSheet::roomSheet: {
            // A room photo, so that a line on it has a length.
            QImage photo(800, 600, QImage::Format_RGB32);
            photo.fill(Qt::darkGreen);
            if (!QDir().mkpath(m_paths.roomsFolder()) || !photo.save(m_paths.roomsFolder() + QStringLiteral("/hallway.png")))
                return nullptr;
            AppSettings settings = m_store.settings();
            RoomScene room;
            room.name = QStringLiteral("Hallway");
            room.filename = QStringLiteral("hallway.png");
            settings.roomScenes = { room };
            m_store.setSettings(settings);
            window().state().openSettings(SettingsTab::rooms);
            QTest::mouseClick(child<QPushButton>(window().detail()->content(), "calibrate"), Qt::LeftButton);
            return window().findChild<RoomCalibrationSheet *>(QStringLiteral("roomCalibration"));
        }
        case QuitSheet::compare: {
            m_buy = buyScreen();
            ComparedProduct option;
            option.title = QStringLiteral("Canvas");
            m_buy->model().edit([&](BuyState &s) {
                s.compareItems = { option };
                s.showCompare = true;
            });
            return window().findChild<QDialog *>(QStringLiteral("compareSheet"));
        }
        case QuitSheet::newViewing: {
            // The first import of a viewing asks for the customer.
            auto *show = qobject_cast<ShowView *>(window().detail()->content());
            const QString folder = m_dir.filePath("shoot");
            QImage photo(64, 48, QImage::Format_RGB32);
            photo.fill(Qt::darkCyan);
            if (!show || !QDir().mkpath(folder) || !photo.save(folder + QStringLiteral("/IMG_1.jpg")))
                return nullptr;
            m_store.importImages({ QUrl::fromLocalFile(folder) });
            (void)QTest::qWaitFor([&] { return show->folioPrompt() != nullptr; }, 10000);
            return show->folioPrompt();
        }
        }
        return nullptr;
    }

    // Puts in what only the sheet's Done or Save would keep.
    void typeInto(QWidget *sheet)
    {
        if (GetParam() == QuitSheet::designer) {
            auto *name = child<QLineEdit>(sheet, "nameField");
            QTest::mouseClick(name, Qt::LeftButton);
            QTest::keyClicks(name, QStringLiteral(" by the stairs"));
            ASSERT_TRUE(m_buy->layoutSheet()->view()->state().layout().name.endsWith(QStringLiteral(" by the stairs")));
        }
        if (GetParam() == QuitSheet::roomSheet) {
            // A line and a length: "Save scale" would store a scale now.
            auto *canvas = child<QWidget>(sheet, "canvas");
            const QPoint from = canvas->rect().center() - QPoint(60, 0);
            QTest::mousePress(canvas, Qt::LeftButton, {}, from);
            QTest::mouseMove(canvas, from + QPoint(60, 0));
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(120, 0));
            auto *length = child<QLineEdit>(sheet, "lengthField");
            QTest::mouseClick(length, Qt::LeftButton);
            QTest::keyClick(length, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(length, QStringLiteral("36"));
            ASSERT_TRUE(child<QPushButton>(sheet, "saveButton")->isEnabled());
        }
        if (GetParam() == QuitSheet::newViewing)
            QTest::keyClicks(child<LabeledTextField>(sheet, "nameField")->field(), QStringLiteral("Ann Lee"));
    }

    // The sheet closed as its Done does or, without one, as its Cancel does.
    void expectClosedAsItsDoneOrCancel()
    {
        switch (GetParam()) {
        case QuitSheet::guide:
            // "Get started", its one way out: seen, not shown again.
            EXPECT_TRUE(m_preferences.boolValue(StartupTasks::onboardedKey));
            break;
        case QuitSheet::designer:
            // Cancel: the edited copy is dropped, nothing is stored.
            EXPECT_FALSE(m_buy->model().state().editingLayout);
            EXPECT_TRUE(m_store.customLayouts().empty());
            break;
        case QuitSheet::legalTexts:
            break; // "Done" only closes it
        case QuitSheet::legalTextsAtSignUp:
            EXPECT_FALSE(m_gate->showingLegal()) << "Done tells the sign-up card";
            break;
        case QuitSheet::roomSheet:
            ASSERT_EQ(m_store.settings().roomScenes.size(), 1u);
            EXPECT_FALSE(m_store.settings().roomScenes.front().pixelsPerInch.has_value()) << "Cancel stores no scale";
            break;
        case QuitSheet::compare:
            EXPECT_FALSE(m_buy->model().state().showCompare);
            break;
        case QuitSheet::newViewing:
            EXPECT_EQ(m_store.customerName(), QStringLiteral("Ann Lee")) << "\"Not now\" keeps what was typed";
            break;
        }
    }

    // The window shown as the photographer has it, the sheet opened over it
    // with the keyboard and something typed into it.
    void openSheetWithTheKeyboard(QPointer<QWidget> &sheet)
    {
        const bool signedIn = GetParam() != QuitSheet::legalTextsAtSignUp;
        if (signedIn)
            storeSession(); // the sign-in card takes no keys
        if (GetParam() != QuitSheet::guide)
            m_preferences.setValue(StartupTasks::onboardedKey, true);
        showAndSettle();
        // With a customer display the standby screen comes up once the release
        // check has answered: up before the sheet, so it takes no keys from it.
        if (signedIn && QGuiApplication::screens().size() > 1) {
            QTRY_VERIFY(standbyWindow() != nullptr);
        }
        sheet = openSheet();
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(sheet->isVisible());
        ASSERT_EQ(sheet->windowModality(), Qt::WindowModal);
        // The sheet has the keyboard, as the window manager gives it to a new window.
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == sheet; }));
        typeInto(sheet);
    }

    BuyView *buyScreen()
    {
        window().state().chooseSection(AppSection::buy);
        return qobject_cast<BuyView *>(window().detail()->content());
    }

    BuyView *m_buy = nullptr;
    AuthGateView *m_gate = nullptr;
};

} // namespace

TEST_P(SheetQuitTest, CtrlQClosesTheSheetAsItsDoneOrCancelDoesAndQuits)
{
    QPointer<QWidget> sheet;
    ASSERT_NO_FATAL_FAILURE(openSheetWithTheKeyboard(sheet));
    QAction *quit = findAction(*window().menuBar(), QStringLiteral("Quit Kestova"));
    ASSERT_TRUE(quit);
    QSignalSpy quitAsked(quit, &QAction::triggered);
    ASSERT_TRUE(m_session.calls.isEmpty());

    // The program's own loop, as main runs it: the quit ends it once the
    // last saves have landed.
    QSignalSpy ended(qApp, &QCoreApplication::aboutToQuit);
    const ProgramRun run = runUntilTheProgramEnds([&] {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == sheet ? focus : sheet.data(), Qt::Key_Q, Qt::ControlModifier);
    });
    EXPECT_EQ(quitAsked.count(), 1) << "the menu's Quit";
    EXPECT_EQ(m_session.calls, QStringList { "backup" }) << "the window's quit has started: its backup";
    EXPECT_TRUE(run.endedByProgram) << "the quit did not end the program";
    EXPECT_EQ(ended.count(), 1);
    expectClosedAsItsDoneOrCancel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull()) << "closed";
    EXPECT_TRUE(m_store.writesLanded());
}

// A save key typed in a sheet, from habit: the Folio is saved with the sheet
// left up and what is typed in it kept. Closing a sheet as its Cancel does
// would drop a layout being designed or a scale being set.
TEST_P(SheetQuitTest, ASaveKeyTypedInTheSheetSavesWithTheSheetLeftUp)
{
    QPointer<QWidget> sheet;
    ASSERT_NO_FATAL_FAILURE(openSheetWithTheKeyboard(sheet));
    const QString folio = m_dir.filePath(QStringLiteral("Ann.qfo"));
    m_dialogs.saveAnswers = { folio };
    QAction *saveAs = findAction(*window().menuBar(), QStringLiteral("Save Folio As…"));
    ASSERT_TRUE(saveAs);
    QSignalSpy ran(saveAs, &QAction::triggered);

    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == sheet ? focus : sheet.data(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ran.count(), 1) << "the menu's Save As";
    EXPECT_EQ(m_session.calls, QStringList { "save " + folio });
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible()) << "the sheet was closed";
    if (GetParam() == QuitSheet::designer) {
        EXPECT_TRUE(m_buy->model().state().editingLayout);
        EXPECT_TRUE(m_buy->layoutSheet()->view()->state().layout().name.endsWith(QStringLiteral(" by the stairs")));
    }
    if (GetParam() == QuitSheet::roomSheet) {
        EXPECT_TRUE(child<QPushButton>(sheet, "saveButton")->isEnabled()) << "the scale being set is kept";
    }
    if (GetParam() == QuitSheet::newViewing) {
        EXPECT_EQ(child<LabeledTextField>(sheet, "nameField")->field()->text(), QStringLiteral("Ann Lee"));
    }
}

namespace {

std::string sheetName(const ::testing::TestParamInfo<QuitSheet> &info)
{
    const char *const names[] = { "WelcomeGuide", "LayoutDesigner", "LegalTexts", "LegalTextsAtSignUp", "RoomCalibration",
        "Compare", "NewViewingPrompt" };
    return names[int(info.param)];
}

} // namespace

INSTANTIATE_TEST_SUITE_P(EverySheet, SheetQuitTest,
    ::testing::Values(QuitSheet::guide, QuitSheet::designer, QuitSheet::legalTexts, QuitSheet::legalTextsAtSignUp,
        QuitSheet::roomSheet, QuitSheet::compare, QuitSheet::newViewing),
    sheetName);

// The menu's other keys over a sheet that drops its work when it closes (the
// layout designer, the room calibration): each does nothing there, as the
// menu's own items do while the sheet blocks the window, and the sheet stays
// up with its work. Ctrl+S saves with the sheet left up; Ctrl+Q cancels the
// sheet and quits (SheetQuitTest above).
namespace {

class SheetWorkKeyTest : public SheetQuitTest
{
};

} // namespace

TEST_P(SheetWorkKeyTest, AMenuKeyOtherThanQuitOrSaveLeavesTheSheetUpWithItsWork)
{
    QPointer<QWidget> sheet;
    ASSERT_NO_FATAL_FAILURE(openSheetWithTheKeyboard(sheet));
    // Were a command to run, it would be answered as the photographer who
    // changed their mind: New answered Cancel, the Open panel cancelled.
    m_dialogs.alertAnswers = { FakeDialogs::pressEscape };
    const bool inSettings = window().state().showingSettings();
    QSignalSpy imports(&m_notifications, &AppNotifications::importImagesRequested);
    const struct
    {
        const char *command;
        QKeySequence key;
    } keys[] {
        { "Import Images…", QKeySequence(Qt::CTRL | Qt::Key_I) },
        { "New Folio", QKeySequence(Qt::CTRL | Qt::Key_N) },
        { "Open Folio…", QKeySequence(Qt::CTRL | Qt::Key_O) },
        { "Settings…", QKeySequence(Qt::CTRL | Qt::Key_Comma) },
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.command);
        QAction *command = findAction(*window().menuBar(), QString::fromUtf8(k.command));
        ASSERT_TRUE(command);
        QSignalSpy ran(command, &QAction::triggered);
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == sheet ? focus : sheet.data(), k.key[0].key(), k.key[0].keyboardModifiers());
        QCoreApplication::processEvents();
        EXPECT_EQ(ran.count(), 0) << "the command ran";
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->isVisible()) << "the sheet was closed";
        if (GetParam() == QuitSheet::designer) {
            EXPECT_TRUE(m_buy->model().state().editingLayout);
            EXPECT_TRUE(m_buy->layoutSheet()->view()->state().layout().name.endsWith(QStringLiteral(" by the stairs")));
        } else {
            EXPECT_TRUE(child<QPushButton>(sheet, "saveButton")->isEnabled()) << "the scale being set was dropped";
        }
    }
    EXPECT_EQ(imports.count(), 0);
    EXPECT_TRUE(m_dialogs.alerts.empty());
    EXPECT_TRUE(m_dialogs.openRequests.empty());
    EXPECT_TRUE(m_session.calls.isEmpty());
    EXPECT_EQ(window().state().showingSettings(), inSettings);

    // Ctrl+S from habit saves, the sheet and its work left as they are.
    const QString folio = m_dir.filePath(QStringLiteral("Trio.qfo"));
    m_dialogs.saveAnswers = { folio };
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == sheet ? focus : sheet.data(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m_session.calls, QStringList { "save " + folio });
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    SheetsThatDropTheirWork, SheetWorkKeyTest, ::testing::Values(QuitSheet::designer, QuitSheet::roomSheet), sheetName);

// The quit's "Saving your latest changes…" sheet lets no key through: the
// save keys typed in it run nothing during the quit, and the quit still ends
// once the saves have landed.
TEST_F(MainWindowTest, TheQuitsSavingSheetRunsNoSaveKey)
{
    showAndSettle();
    m_disk.hold();
    m_store.setCustomerName(QStringLiteral("Held at quit"));
    QAction *quit = findAction(*window().menuBar(), QStringLiteral("Quit Kestova"));
    QAction *save = findAction(*window().menuBar(), QStringLiteral("Save Folio"));
    QAction *saveAs = findAction(*window().menuBar(), QStringLiteral("Save Folio As…"));
    ASSERT_TRUE(quit && save && saveAs);
    QSignalSpy saves(save, &QAction::triggered);
    QSignalSpy savesAs(saveAs, &QAction::triggered);
    m_dialogs.saveAnswers = { m_dir.filePath(QStringLiteral("a.qfo")), m_dir.filePath(QStringLiteral("b.qfo")) };
    const ProgramRun run = runUntilTheProgramEnds([&] {
        quit->trigger();
        ASSERT_TRUE(m_disk.waitUntilHeld());
        QTRY_VERIFY(window().quitSavingSheet() && window().quitSavingSheet()->isVisible());
        QWidget *sheet = window().quitSavingSheet();
        sheet->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == sheet);
        QTest::keyClick(sheet, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(sheet, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::processEvents();
        EXPECT_TRUE(sheet->isVisible());
        m_disk.release();
    });
    EXPECT_TRUE(run.endedByProgram);
    EXPECT_EQ(saves.count(), 0);
    EXPECT_EQ(savesAs.count(), 0);
    EXPECT_TRUE(m_dialogs.saveRequests.empty());
    EXPECT_EQ(m_session.calls, QStringList { "backup" });
}
