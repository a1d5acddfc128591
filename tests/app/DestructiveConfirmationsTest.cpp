// Every confirmation whose first button destroys something, asked through the
// code that asks it: Return, like Escape, answers with the button that keeps
// what is there.
#include "FakeFolioSession.h"

#include "app/AppNotifications.h"
#include "app/FolioCommands.h"
#include "choose/ChooseCommands.h"
#include "order/CartLineRow.h"
#include "order/CartView.h"
#include "platform/KeyMonitor.h"
#include "platform/Screens.h"
#include "settings/SettingsConfirm.h"
#include "settings/SettingsView.h"
#include "show/ShowView.h"
#include "store/ContentStore.h"
#include "store/ImageCache.h"
#include "store/StoreFixture.h"
#include "support/Child.h"
#include "support/FakeDialogs.h"
#include "support/RealClick.h"

#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

namespace {

// Each run of a key gets a new Session, so a Return run cannot leave changes for the Escape run.
// confirmed holds the answer of the one confirmation that returns it directly instead of acting.
struct Session
{
    StoreFixture fixture;
    std::unique_ptr<ContentStore> store = fixture.makeObservedStore();
    FakeDialogs dialogs;
    FakeFolioSession folio;
    bool confirmed = false;

    // Gives the store count fixture images named p0.jpg, p1.jpg, and so on.
    void addPhotos(int count)
    {
        std::vector<ImageItem> items;
        for (int i = 0; i < count; ++i)
            items.push_back(fixture.makeImage(QStringLiteral("p%1.jpg").arg(i)));
        store->setItems(items);
    }
};

struct Confirmation
{
    const char *name;
    // The button that keeps what is there.
    QString keep;
    // Asks, through the code that asks it in the program.
    std::function<void(Session &)> ask;
    // What the first button would destroy is still there.
    std::function<bool(Session &)> kept;
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const Confirmation &c, std::ostream *os)
{
    *os << c.name;
}

bool allPhotosKept(Session &s, size_t count)
{
    return s.store->items().size() == count;
}

// Each ask must raise exactly one alert, and kept is then checked against the state that ask
// built.
const Confirmation confirmations[] = {
    { "cartLine", QStringLiteral("Keep"),
        [](Session &s) {
            CartItem line;
            line.title = QStringLiteral("Print");
            s.store->setCart({ line });
            CartView cart(*s.store, s.dialogs, {});
            cart.resize(720, 720);
            cart.show();
            // A real click on the only line's decrement button is what raises the alert. kept
            // requires that line to still be in the cart.
            ASSERT_TRUE(realClick(child<QToolButton>(cart.row(line.id), QStringLiteral("decrementButton"))));
        },
        [](Session &s) { return s.store->cart().size() == 1; } },
    { "collectionZeroingPrices", QStringLiteral("Cancel"),
        [](Session &s) {
            CartItem line;
            line.title = QStringLiteral("Print");
            // The line's price, 45, differs from the preset's 900, so kept can see whether
            // choosing the Gold collection changed it.
            line.price = 45;
            s.store->setCart({ line });
            CartView cart(*s.store, s.dialogs, {});
            CollectionPreset preset;
            preset.name = QStringLiteral("Gold");
            preset.price = 900;
            cart.chooseCollection(preset);
        },
        [](Session &s) { return s.store->cart().size() == 1 && s.store->cart()[0].price == 45; } },
    { "choosePhotos", QStringLiteral("Cancel"),
        [](Session &s) {
            s.addPhotos(2);
            ChooseCommands commands(*s.store);
            commands.confirmRemoval(s.dialogs, { s.store->items()[0].id, s.store->items()[1].id });
        },
        [](Session &s) { return allPhotosKept(s, 2); } },
    { "showPhoto", QStringLiteral("Cancel"),
        [](Session &s) {
            s.addPhotos(1);
            Screens screens;
            KeyMonitor keys;
            ImageCache cache;
            ShowView show(*s.store, screens, keys, cache, s.dialogs);
            show.setSelectedID(s.store->items()[0].id);
            show.confirmRemoveSelected();
        },
        [](Session &s) { return allPhotosKept(s, 1); } },
    { "allImages", QStringLiteral("Cancel"),
        [](Session &s) {
            s.addPhotos(2);
            SettingsView settings(SettingsContext { *s.store, s.dialogs, {}, {} }, SettingsTab::display, std::nullopt);
            settings.resize(900, 700);
            settings.show();
            ASSERT_TRUE(
                realClick(child<QPushButton>(settings.section(QStringLiteral("Library")), QStringLiteral("removeAllImages"))));
        },
        [](Session &s) { return allPhotosKept(s, 2); } },
    { "newFolio", QStringLiteral("Cancel"),
        [](Session &s) {
            AppNotifications notifications;
            FolioCommands commands(s.folio, s.dialogs, notifications, {});
            // kept requires folio.calls to stay empty, meaning no "new" call was recorded.
            commands.confirmNewFolio();
        },
        [](Session &s) { return s.folio.calls.isEmpty(); } },
    { "forcedSync", QStringLiteral("Cancel"),
        [](Session &s) {
            s.confirmed = settingsconfirm::confirm(s.dialogs, QStringLiteral("Download from cloud?"),
                QStringLiteral("This replaces THIS Mac's settings with the cloud copy."));
        },
        [](Session &s) { return !s.confirmed; } },
};

class DestructiveConfirmation : public ::testing::TestWithParam<Confirmation>
{
};

} // namespace

TEST_P(DestructiveConfirmation, ReturnAndEscapeKeep)
{
    const Confirmation &c = GetParam();
    // Each key is scripted as the fake's only alert answer, and a SCOPED_TRACE names the key in
    // any failure.
    for (const int key : { FakeDialogs::pressReturn, FakeDialogs::pressEscape }) {
        SCOPED_TRACE(key == FakeDialogs::pressReturn ? "Return" : "Escape");
        Session session;
        session.dialogs.alertAnswers = { key };
        c.ask(session);
        ASSERT_EQ(session.dialogs.alerts.size(), 1u);
        const AlertRequest &alert = session.dialogs.alerts.front();
        const int keep = int(alert.buttons.indexOf(c.keep));
        // An index greater than 0 means the keeping button is never the first, destructive one. A
        // failure prints every button joined by '|'.
        ASSERT_GT(keep, 0) << alert.buttons.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(alert.destructive);
        // Both Return's default button and Escape's button must resolve to the same keeping
        // button.
        EXPECT_EQ(dialogs::alertDefaultButton(alert), keep);
        EXPECT_EQ(dialogs::alertEscapeButton(alert), keep);
        EXPECT_TRUE(c.kept(session));
    }
}

// Each instance is named after its Confirmation, for example
// Confirmations/DestructiveConfirmation.ReturnAndEscapeKeep/newFolio.
INSTANTIATE_TEST_SUITE_P(Confirmations, DestructiveConfirmation, ::testing::ValuesIn(confirmations),
    [](const ::testing::TestParamInfo<Confirmation> &info) { return std::string(info.param.name); });
