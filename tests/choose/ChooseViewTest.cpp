/*
 * Drives a real ChooseView inside a shown window, over a store from StoreFixture. Clicks and keys
 * are sent through the window handle, so they reach the key monitor behind ChooseMonitors. The
 * fixture makes six photos: 0 and 1 are yes, 2 maybe, 3 no, and 4 and 5 undecided; photo 1 is a
 * favourite and photo 2 carries the "w" tag. The tests cover the bucket chips, the filter menu,
 * selecting by click and key, the quick tag panel, the empty state, import order and repainting
 * when a sheet opens. FakeDialogs takes its alert answers from a list set up in advance.
 */
#include "choose/ChooseView.h"

#include "app/GrabSupport.h"
#include "choose/BucketChip.h"
#include "choose/ChooseGrid.h"
#include "choose/ChooseGridModel.h"
#include "choose/ChooseMonitors.h"
#include "choose/FilterMenu.h"
#include "choose/QuickTagPanel.h"
#include "choose/ThumbnailLoader.h"
#include "platform/KeyMonitor.h"
#include "store/ContentStore.h"
#include "store/ImageCache.h"
#include "store/StoreFixture.h"
#include "support/Child.h"
#include "support/FakeDialogs.h"
#include "support/RealClick.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order, so the window, which owns the view, goes before the
// store, monitors and cache that the view holds references to. keys must come before monitors,
// which is built from it.
struct ChooseViewTest : ::testing::Test
{
    StoreFixture fx;
    std::unique_ptr<ContentStore> store;
    KeyMonitor keys;
    ChooseMonitors monitors { keys };
    ImageCache cache;
    FakeDialogs dialogs;
    std::vector<ImageItem> items;
    TagDef wall;
    QWidget window;
    ChooseView *view = nullptr;

    void SetUp() override
    {
        // A 40 ms interval lets a single click apply soon after it is sent. Tests that need a
        // click still waiting raise the interval.
        QApplication::setDoubleClickInterval(40);
        AppSettings settings;
        // The ampersand comes back from the menu as "&&", escaped so that it is not read as a
        // mnemonic.
        wall.name = QStringLiteral("Wall & Canvas");
        wall.key = QStringLiteral("w");
        wall.colorHex = QStringLiteral("#7A4FD0");
        settings.tags = { wall };
        // The settings are written before makeStore, so the store starts out knowing the tag.
        fx.writeGlobals(settings);
        store = fx.makeStore();
        const QColor colours[] = { QColor(196, 120, 90), QColor(90, 140, 190), QColor(120, 170, 110), QColor(210, 180, 90),
            QColor(150, 110, 170), QColor(90, 90, 90) };
        for (int i = 0; i < 6; ++i) {
            ImageItem item = fx.makeImage(QStringLiteral("Wedding_%1.jpg").arg(i + 1));
            // Odd indexes are portrait and even ones landscape, so the grid holds cells of both
            // shapes.
            QImage picture(i % 2 ? 300 : 400, i % 2 ? 400 : 300, QImage::Format_RGB32);
            picture.fill(colours[i]);
            QPainter p(&picture);
            p.setBrush(colours[i].lighter(150));
            p.setPen(Qt::NoPen);
            p.drawEllipse(picture.rect().adjusted(60, 60, -60, -60));
            p.end();
            picture.save(item.thumbnailPath, "JPG");
            // 0 and 1 yes, 2 maybe, 3 no, 4 and 5 undecided; the chip counts below follow from
            // this.
            item.decision = i < 2 ? Decision::yes : i < 3 ? Decision::maybe : i < 4 ? Decision::no : Decision::undecided;
            item.isFavorite = i == 1;
            if (i == 2)
                item.tagIDs = { wall.id };
            items.push_back(item);
        }
        store->setItems(items);
        window.resize(820, 600);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new ChooseView(*store, monitors, cache, dialogs, &window);
        layout->addWidget(view);
        window.show();
        window.activateWindow();
        // Key handling passes any press unless its window is the key window, so the tests wait
        // until the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QUuid id(int i) const { return items[size_t(i)].id; }

    // The cell centre is in viewport coordinates; it is mapped to the window and clicked through
    // the window handle, so the click takes the same path a real one does.
    void clickCell(int i, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ChooseGrid *grid = view->grid();
        const QPoint at = grid->viewport()->mapTo(&window, grid->cellCentre(id(i)));
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, modifiers, at);
    }

    void doubleClickCell(int i, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ChooseGrid *grid = view->grid();
        const QPoint at = grid->viewport()->mapTo(&window, grid->cellCentre(id(i)));
        // mouseDClick sends the whole gesture, press and release twice, with no
        // pass of the event loop between. A click sent before it would leave
        // its single click pending while the events are processed, and on a
        // slow machine the short interval would run out and apply it.
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, modifiers, at);
    }

    // Sends press and release with explicit text, because commands are chosen by the typed text,
    // not the key code.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
    {
        QTest::sendKeyEvent(QTest::Press, window.windowHandle(), key, text, modifiers);
        QTest::sendKeyEvent(QTest::Release, window.windowHandle(), key, text, modifiers);
    }
};

// Separators are shown as "-" so that a menu can be compared as a single list.
QStringList actionTexts(QMenu *menu)
{
    QStringList out;
    for (QAction *action : menu->actions())
        out.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

} // namespace

// The chips count the whole folio whatever the filter: with favourites only, one row shows, but
// yes still counts 2. Clicking the selected chip again keeps its bucket.
TEST_F(ChooseViewTest, ChipsCountTheWholeFolioAndFilterByBucket)
{
    EXPECT_EQ(view->chip(std::nullopt)->count(), 6);
    EXPECT_EQ(view->chip(Decision::yes)->count(), 2);
    EXPECT_EQ(view->chip(Decision::maybe)->count(), 1);
    EXPECT_EQ(view->chip(Decision::no)->count(), 1);
    EXPECT_TRUE(view->chip(std::nullopt)->isSelected());

    ASSERT_TRUE(realClick(view->chip(Decision::maybe)));
    EXPECT_EQ(view->model().rowCount(), 1);
    EXPECT_TRUE(view->chip(Decision::maybe)->isSelected());
    ASSERT_TRUE(realClick(view->chip(Decision::maybe)));
    EXPECT_EQ(view->filter().bucket, Decision::maybe);

    ChooseFilter favourites = view->filter();
    favourites.bucket.reset();
    favourites.favoritesOnly = true;
    view->setFilter(favourites);
    EXPECT_EQ(view->model().rowCount(), 1);
    EXPECT_EQ(view->chip(Decision::yes)->count(), 2);

    store->setDecision(Decision::yes, id(5));
    // Setting photo 5 to yes updates the chip at once, from 2 to 3.
    EXPECT_EQ(view->chip(Decision::yes)->count(), 3);
}

TEST_F(ChooseViewTest, FilterMenuOffersClearOnlyWhileAMenuFilterIsOn)
{
    FilterMenu *menu = view->filterMenu();
    emit menu->popup()->aboutToShow();
    // The menu is rebuilt on aboutToShow, so the signal is emitted before it is read.
    EXPECT_EQ(actionTexts(menu->popup()), (QStringList { "Favourites", "Not ordered", "-", "Wall && Canvas" }));

    ChooseFilter bucket;
    bucket.bucket = Decision::yes;
    view->setFilter(bucket);
    // Index 3 follows Favourites, Not ordered and the separator. The yes bucket with the wall tag
    // leaves no rows, as only photo 2 has the tag and it is maybe.
    menu->popup()->actions()[3]->trigger(); // the tag
    EXPECT_EQ(view->filter().tags, QSet<QUuid> { wall.id });
    EXPECT_EQ(view->filter().bucket, Decision::yes);
    EXPECT_EQ(view->model().rowCount(), 0);

    emit menu->popup()->aboutToShow();
    QStringList texts = actionTexts(menu->popup());
    // The entries after the first four show Clear only while a menu filter is on.
    EXPECT_EQ(texts.mid(4), (QStringList { "-", "Clear filters" }));
    menu->popup()->actions().last()->trigger();
    // Clear drops the menu filters but keeps the bucket, so the two yes photos come back.
    EXPECT_FALSE(view->filter().menuActive());
    EXPECT_EQ(view->filter().bucket, Decision::yes);
    EXPECT_EQ(view->model().rowCount(), 2);
}

TEST_F(ChooseViewTest, ClicksSelectAndNumberTheCells)
{
    clickCell(1);
    // QTRY waits, because a single click applies only after the double click interval.
    QTRY_COMPARE(view->compare().ids(), (QList<QUuid> { id(1) }));
    clickCell(3, Qt::ControlModifier);
    QTRY_COMPARE(view->compare().ids(), (QList<QUuid> { id(1), id(3) }));
    EXPECT_EQ(view->selectionAnchor(), id(3));
    // Row 3 was selected second, so it is numbered 2.
    EXPECT_EQ(view->model().selectionNumber(3), 2);
    EXPECT_EQ(child<QLabel>(view, "compareText")->text(), "Comparing 2");

    clickCell(5, Qt::ShiftModifier);
    // Shift from anchor 3 to photo 5 replaces the selection with 3, 4 and 5.
    QTRY_COMPARE(view->compare().ids(), (QList<QUuid> { id(3), id(4), id(5) }));

    // Clear keeps the anchor: a shift-click still makes a range from it.
    ASSERT_TRUE(realClick(view->findChild<QPushButton *>(QStringLiteral("compareClear"))));
    EXPECT_TRUE(view->compare().ids().isEmpty());
    EXPECT_FALSE(child<QWidget>(view, "compareBar")->isVisible());
    clickCell(1, Qt::ShiftModifier);
    QTRY_COMPARE(view->compare().ids(), (QList<QUuid> { id(1), id(2), id(3) }));

    // A click on the background forgets it.
    const QPoint below = view->grid()->viewport()->mapTo(&window, QPoint(10, view->grid()->viewport()->height() - 5));
    // A point 5 px above the viewport's bottom edge lands on no cell.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_TRUE(view->compare().ids().isEmpty());
    EXPECT_EQ(view->selectionAnchor(), std::nullopt);

    // So does a click in the band between the grid's edge and its cells.
    clickCell(0);
    QTRY_COMPARE(view->compare().ids(), (QList<QUuid> { id(0) }));
    // A point 3 px inside the grid's right edge, in the band beside the cells.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
        view->grid()->mapTo(&window, QPoint(view->grid()->width() - 3, view->grid()->height() / 2)));
    EXPECT_TRUE(view->compare().ids().isEmpty());
}

TEST_F(ChooseViewTest, DoubleClickKeepsASelectionOfSeveralAndAsksToCompare)
{
    QSignalSpy compare(view, &ChooseView::compareRequested);
    QSignalSpy reviewer(view, &ChooseView::reviewerRequested);
    // Sets the selection directly, so no click is waiting.
    view->compare().setIds({ id(0), id(2), id(4) });
    doubleClickCell(2);
    ASSERT_EQ(compare.count(), 1);
    EXPECT_EQ(view->compare().ids(), (QList<QUuid> { id(0), id(2), id(4) }));

    // Photo 5 is not selected, so it becomes the only one and the reviewer opens on it.
    doubleClickCell(5);
    ASSERT_EQ(reviewer.count(), 1);
    EXPECT_EQ(reviewer[0][0].toUuid(), id(5));
    EXPECT_EQ(view->compare().ids(), (QList<QUuid> { id(5) }));
    // The first click of the double click never becomes a single click.
    EXPECT_FALSE(view->grid()->clickPending());
}

TEST_F(ChooseViewTest, AKeyInsideTheDoubleClickIntervalActsOnThePhotoJustClicked)
{
    view->compare().setIds({ id(0) });
    // Long enough that the click is still waiting when the key comes.
    QApplication::setDoubleClickInterval(60000);
    clickCell(3);
    ASSERT_TRUE(view->grid()->clickPending());
    // The key first applies the waiting click, making photo 3 the selection, and then decides on
    // it; photo 0 keeps yes.
    press(Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QTRY_COMPARE(store->items()[3].decision, Decision::maybe);
    EXPECT_EQ(store->items()[0].decision, Decision::yes);
    EXPECT_EQ(view->compare().ids(), (QList<QUuid> { id(3) }));
    EXPECT_FALSE(view->grid()->clickPending());
}

TEST_F(ChooseViewTest, KeysActOnTheVisibleSelectionAndRemovalOnTheWhole)
{
    view->compare().setIds({ id(0), id(2), id(3) });
    ChooseFilter maybeOnly;
    // Of photos 0, 2 and 3, only photo 2 is maybe.
    maybeOnly.bucket = Decision::maybe; // shows only photo 2 of the three
    view->setFilter(maybeOnly);

    // Only the visible selected photo changes; photo 3 stays no.
    press(Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QTRY_COMPARE(store->items()[2].decision, Decision::yes);
    EXPECT_EQ(store->items()[3].decision, Decision::no);

    view->setFilter({});
    // With the filter cleared, shift-W still matches the key "w", and photos 0, 2 and 3 get the
    // tag. Photo 2 already had it and still holds it once.
    press(Qt::Key_W, Qt::ShiftModifier, QStringLiteral("W"));
    QTRY_VERIFY(store->items()[3].tagIDs == std::vector<QUuid> { wall.id });
    EXPECT_EQ(store->items()[2].tagIDs, std::vector<QUuid> { wall.id });

    // Removal takes the whole selection, also the photos the filter hides.
    view->setFilter(maybeOnly);
    // One answer, 0, is queued for the alert; with it the removal goes ahead.
    dialogs.alertAnswers = { 0 };
    press(Qt::Key_Backspace);
    // Six photos minus the three selected leaves three.
    QTRY_COMPARE(store->items().size(), size_t(3));
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].title, "Remove 3 photos from the folio?");
    EXPECT_TRUE(view->compare().ids().isEmpty());
    view->setFilter({});

    // Select all takes the three remaining photos and anchors at the first row.
    press(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    QTRY_COMPARE(view->compare().ids().size(), 3);
    EXPECT_EQ(view->selectionAnchor(), view->model().itemAt(0).id);
}

TEST_F(ChooseViewTest, KeysTypedInATextFieldAreNotHandled)
{
    view->compare().setIds({ id(0) });
    // Focus in a line edit inside the same window counts as text editing, so the key goes to the
    // field.
    auto *field = new QLineEdit(&window);
    window.layout()->addWidget(field);
    field->show();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    press(Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    EXPECT_EQ(field->text(), "2");
    // Lets any handling run before checking that photo 0 still has yes.
    QCoreApplication::processEvents();
    EXPECT_EQ(store->items()[0].decision, Decision::yes);
}

TEST_F(ChooseViewTest, QuickTagTagsTheWholeSelection)
{
    view->compare().setIds({ id(0), id(4) });
    press(Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QTRY_VERIFY(view->quickTagPanel() != nullptr);
    QuickTagPanel *panel = view->quickTagPanel();
    QTRY_VERIFY(panel->field()->hasFocus());
    // The q that opened the panel was consumed, so none of it reaches the field.
    EXPECT_TRUE(panel->field()->text().isEmpty()); // the Q itself was consumed
    EXPECT_FALSE(child<QPushButton>(panel, "quickTagButton")->isEnabled());
    EXPECT_NE(panel->findChild<QLabel *>(), nullptr);

    // The spaces around the name are trimmed before the tag is made.
    QTest::keyClicks(panel->field(), QStringLiteral(" Mum's pick "));
    EXPECT_TRUE(child<QPushButton>(panel, "quickTagButton")->isEnabled());
    QTest::keyClick(panel->field(), Qt::Key_Return);
    QTRY_VERIFY(view->quickTagPanel() == nullptr);
    ASSERT_EQ(store->folioTags().size(), 1u);
    EXPECT_EQ(store->folioTags()[0].name, "Mum's pick");
    // The new folio tag goes on both selected photos, 0 and 4.
    EXPECT_EQ(store->items()[0].tagIDs, std::vector<QUuid> { store->folioTags()[0].id });
    EXPECT_EQ(store->items()[4].tagIDs, std::vector<QUuid> { store->folioTags()[0].id });

    // Escape and a click on the dimmed area close it without a change.
    press(Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QTRY_VERIFY(view->quickTagPanel() != nullptr);
    QTest::keyClicks(view->quickTagPanel()->field(), QStringLiteral("Other"));
    QTest::keyClick(view->quickTagPanel()->field(), Qt::Key_Escape);
    QTRY_VERIFY(view->quickTagPanel() == nullptr);
    press(Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QTRY_VERIFY(view->quickTagPanel() != nullptr);
    EXPECT_TRUE(view->quickTagPanel()->field()->text().isEmpty()); // each opening starts empty
    // The point (3, 3) of the panel lies in its dimmed area, outside the card.
    QTest::mouseClick(view->quickTagPanel(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTRY_VERIFY(view->quickTagPanel() == nullptr);
    EXPECT_EQ(store->folioTags().size(), 1u);

    // A blank name only closes the panel.
    press(Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QTRY_VERIFY(view->quickTagPanel() != nullptr);
    QTest::keyClick(view->quickTagPanel()->field(), Qt::Key_Return);
    QTRY_VERIFY(view->quickTagPanel() == nullptr);
    EXPECT_EQ(store->folioTags().size(), 1u);
}

TEST_F(ChooseViewTest, QuickTagDimsTheWholeWindowAndGoesWithTheSection)
{
    // A strip beside the section, like the main window's sidebar.
    auto *sidebar = new QLabel(QStringLiteral("Sidebar"), &window);
    // The sidebar sits outside the view, yet the panel must cover the whole window, sidebar
    // included.
    static_cast<QVBoxLayout *>(window.layout())->insertWidget(0, sidebar);
    sidebar->setFixedHeight(60);
    sidebar->show();
    view->compare().setIds({ id(0) });
    press(Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QTRY_VERIFY(view->quickTagPanel() != nullptr);
    QPointer<QuickTagPanel> panel = view->quickTagPanel();
    EXPECT_EQ(QRect(panel->mapTo(&window, QPoint(0, 0)), panel->size()), window.rect());
    keepGrab(window.grab(), QStringLiteral("choose-quick-tag"));
    EXPECT_TRUE(panel->isVisible());

    // Leaving the section takes the panel away.
    view->hide();
    // Hiding the view sends the panel to deferred deletion; flushing DeferredDelete runs it, and
    // the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
}

TEST_F(ChooseViewTest, EmptyFolioShowsTheEmptyState)
{
    // A filter that shows no rows does not show the empty state; only an empty store does.
    EXPECT_FALSE(child<QWidget>(view, "chooseEmpty")->isVisible());
    ChooseFilter none;
    none.bucket = Decision::no;
    none.favoritesOnly = true;
    view->setFilter(none);
    EXPECT_FALSE(child<QWidget>(view, "chooseEmpty")->isVisible());
    store->setItems({});
    EXPECT_TRUE(child<QWidget>(view, "chooseEmpty")->isVisible());
}

TEST_F(ChooseViewTest, Screenshot)
{
    // Images are saved only when this variable is set.
    const QString folder = qEnvironmentVariable("KSV_GRAB_DIR");
    view->compare().setIds({ id(2), id(0) });
    // The first drawing asks for the thumbnails; they arrive in the background.
    QSignalSpy loaded(&view->thumbnails(), &ThumbnailLoader::loaded);
    window.grab();
    QTRY_COMPARE(loaded.count(), 6);
    const QImage image = window.grab().toImage();
    // Wedding_4's yellow in its cell, not the grey of a cell still loading.
    const QPoint centre = view->grid()->viewport()->mapTo(&window, view->grid()->cellCentre(id(3)));
    // The grab is in device pixels, so the logical point is scaled by the ratio. Photo 3's colour
    // is (210, 180, 90), with red minus blue of 120; a grey placeholder would give about 0.
    const QColor seen = image.pixelColor(centre * image.devicePixelRatio());
    EXPECT_GT(seen.red() - seen.blue(), 60);
    EXPECT_FALSE(image.isNull());
    if (!folder.isEmpty())
        image.save(folder + QStringLiteral("/choose.png"));

    view->openQuickTag();
    QTest::keyClicks(view->quickTagPanel()->field(), QStringLiteral("Mum & Dad"));
    const QImage panel = window.grab().toImage();
    // The dimmed section around the card.
    EXPECT_LT(qGray(panel.pixel(4, panel.height() - 4)), qGray(image.pixel(4, image.height() - 4)));
    if (!folder.isEmpty())
        panel.save(folder + QStringLiteral("/choose-quicktag.png"));
}

// Builds its own view over an empty store, to see the empty state and the order of imported
// photos.
TEST(ChooseViewImport, ImportedPhotosArriveInTheGridInNameOrder)
{
    StoreFixture fx;
    auto store = fx.makeStore();
    KeyMonitor keys;
    ChooseMonitors monitors { keys };
    ImageCache cache;
    FakeDialogs dialogs;
    QWidget window;
    window.resize(900, 640);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new ChooseView(*store, monitors, cache, dialogs, &window);
    layout->addWidget(view);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(child<QWidget>(view, "chooseEmpty")->isVisible());

    const QString folder = fx.tmp.path() + QStringLiteral("/shoot");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int i = 1; i <= 9; ++i) {
        // Files with i a multiple of 3 are portrait. The names run IMG_5 to IMG_45, and the order
        // asserted below is by number: IMG_10 follows IMG_5, where plain text order would put it
        // first.
        QImage picture(i % 3 ? 900 : 600, i % 3 ? 600 : 900, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv((i * 40) % 360, 120, 200));
        QPainter p(&picture);
        p.setBrush(QColor::fromHsv((i * 40 + 180) % 360, 90, 230));
        p.setPen(Qt::NoPen);
        p.drawEllipse(picture.rect().adjusted(150, 150, -150, -150));
        p.end();
        ASSERT_TRUE(picture.save(folder + QStringLiteral("/IMG_%1.jpg").arg(i * 5), "JPG"));
    }
    QSignalSpy appended(store.get(), &ContentStore::itemsAppended);
    store->importImages({ QUrl::fromLocalFile(folder) });
    // The import runs in the background, so this waits up to 20 s for it to finish.
    QTRY_VERIFY_WITH_TIMEOUT(!store->importUnderWay(), 20000);
    EXPECT_GT(appended.count(), 0);

    ASSERT_EQ(view->model().rowCount(), 9);
    EXPECT_FALSE(child<QWidget>(view, "chooseEmpty")->isVisible());
    EXPECT_EQ(view->model().itemAt(0).filename, "IMG_5.jpg");
    EXPECT_EQ(view->model().itemAt(1).filename, "IMG_10.jpg");
    EXPECT_EQ(view->model().itemAt(8).filename, "IMG_45.jpg");
    EXPECT_EQ(view->chip(std::nullopt)->count(), 9);

    const QString grabs = qEnvironmentVariable("KSV_GRAB_DIR");
    // The extra grab is made only when a grab folder is given.
    if (!grabs.isEmpty()) {
        view->compare().setIds({ view->model().itemAt(1).id, view->model().itemAt(4).id });
        store->setDecision(Decision::yes, view->model().itemAt(1).id);
        QSignalSpy loaded(&view->thumbnails(), &ThumbnailLoader::loaded);
        window.grab();
        QTRY_VERIFY(view->thumbnails().pendingCount() == 0);
        window.grab().save(grabs + QStringLiteral("/choose-imported.png"));
    }
}

// A sheet opening over the grid takes the keyboard from its window: the grid
// draws none of its cells again for that, as its colours do not change.
TEST_F(ChooseViewTest, ASheetOpeningOverTheGridDrawsNoCellAgain)
{
    // Every thumbnail in, and drawn.
    QTRY_VERIFY(view->thumbnails().pendingCount() == 0);
    // Lets any paints still pending end before counting starts.
    QTest::qWait(100);
    // Only counts Paint events on the viewport; returning false lets every event through.
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    view->grid()->viewport()->installEventFilter(&counter);
    // A reference, so each check reads the count as it is then.
    const int &paints = counter.paints;
    QDialog sheet(&window);
    // A window-modal dialog takes activation from the window when it opens and gives it back when
    // it closes; neither change may repaint a cell.
    sheet.setWindowModality(Qt::WindowModal);
    sheet.resize(300, 200);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QTest::qWait(100);
    EXPECT_EQ(paints, 0) << "opened";
    sheet.hide();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::qWait(100);
    EXPECT_EQ(paints, 0) << "closed";
}
