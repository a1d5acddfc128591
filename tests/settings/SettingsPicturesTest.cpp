#include "SettingsFixture.h"

#include "settings/RowList.h"
#include "store/ImageDecode.h"
#include "store/JpegFixtures.h"
#include "support/Child.h"
#include "support/RealClick.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using SettingsPicturesTest = SettingsFixture;

const QSize cameraSize(6000, 4000);

// Frame swatches imported from files of these names, as the store names them.
void importSwatches(ContentStore &store, const QString &folder, const QStringList &names, bool camera)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString first = QDir(folder).filePath(names.first());
    if (camera) {
        ASSERT_TRUE(fixtures::writeUniformJpeg(first, cameraSize, QColor(120, 80, 40)));
    } else {
        QImage swatch(60, 60, QImage::Format_RGB32);
        swatch.fill(QColor(120, 80, 40));
        ASSERT_TRUE(swatch.save(first));
    }
    for (const QString &name : names.mid(1))
        ASSERT_TRUE(QFile::copy(first, QDir(folder).filePath(name)));
    StoreFixture::landed([&](auto done) { store.importFrameSwatches({ QUrl::fromLocalFile(folder) }, done); });
}

bool showsPicture(const QLabel *label)
{
    return label && label->isVisibleTo(label->window()) && !label->pixmap().isNull();
}

// The row of the frame of that name.
QWidget *frameRow(RowList *rows, const QString &name)
{
    for (QWidget *row : rows->rows()) {
        for (const QLabel *label : row->findChildren<QLabel *>()) {
            if (label->text() == name)
                return row;
        }
    }
    return nullptr;
}

QStringList frameNames(const ContentStore &store)
{
    QStringList names;
    for (const FrameStyle &frame : store.frames())
        names << frame.name;
    return names;
}

// Every list of studio pictures in the settings (the frames' swatches, the
// room photos, the welcome slides, the logo) shows camera-size pictures
// decoded at about the size shown and never on the main thread; deleting a
// frame reads no swatch again.
TEST_F(SettingsPicturesTest, CameraSizePicturesAreNeverDecodedOnTheMainThread)
{
    importSwatches(*store, fixture.tmp.filePath(QStringLiteral("swatches")),
        { QStringLiteral("A_1in.jpg"), QStringLiteral("B_01_1in.jpg"), QStringLiteral("B_02_1in.jpg"),
            QStringLiteral("C_1in.jpg") },
        true);
    ASSERT_EQ(store->frames().size(), 4u);
    const QString swatch = QDir(fixture.paths.framesFolder()).filePath(store->frames()[0].swatchPath);
    const auto place = [&swatch](const QString &folder, const QString &name) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(swatch, QDir(folder).filePath(name)));
    };
    place(fixture.paths.roomsFolder(), QStringLiteral("wall.jpg"));
    place(fixture.paths.brandingFolder(), QStringLiteral("welcome.jpg"));
    place(fixture.paths.brandingFolder(), QStringLiteral("logo.jpg"));
    edit([](AppSettings &s) {
        RoomScene room;
        room.name = QStringLiteral("wall");
        room.filename = QStringLiteral("wall.jpg");
        s.roomScenes = { room };
        s.showWelcomeSlides = true;
        WelcomeSlide slide;
        slide.kind = WelcomeSlide::Kind::image;
        slide.imageFilename = QStringLiteral("welcome.jpg");
        s.welcomeSlides = { slide };
        s.logoPath = QStringLiteral("logo.jpg");
    });

    struct Case
    {
        const char *name;
        SettingsTab tab;
        const char *section;
        int pictures;
        std::function<bool(QWidget *section)> shown;
    };
    const auto rowsShow = [](const char *label) {
        return [label](QWidget *section) {
            const std::vector<QWidget *> &rows = section->findChild<RowList *>()->rows();
            return !rows.empty() && std::all_of(rows.begin(), rows.end(), [label](QWidget *row) {
                return showsPicture(row->findChild<QLabel *>(QString::fromLatin1(label)));
            });
        };
    };
    const std::vector<Case> cases {
        { "frames", SettingsTab::products, "Frames", 4, rowsShow("swatch") },
        { "rooms", SettingsTab::rooms, "Room images", 1, rowsShow("thumbnail") },
        { "welcome slides", SettingsTab::display, "Welcome slides", 1, rowsShow("picture") },
        { "logo", SettingsTab::pricing, "Order PDF", 1,
            [](QWidget *section) { return showsPicture(child<QLabel>(section, QStringLiteral("logoPreview"))); } },
    };
    const imagedecode::DecodeCounts onMainBefore = imagedecode::decodedOnThisThreadForTests();
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        const imagedecode::DecodeCounts before = imagedecode::decodedForTests();
        open(each.tab);
        QWidget *shownSection = section(each.section);
        ASSERT_NE(shownSection, nullptr);
        QTRY_VERIFY(each.shown(shownSection));
        const imagedecode::DecodeCounts after = imagedecode::decodedForTests();
        // Read once each, off this thread, at a small fraction of the whole
        // picture (JPEG's smallest DCT scale: an eighth of each side).
        EXPECT_EQ(after.decodes - before.decodes, each.pictures);
        EXPECT_LE(after.pixels - before.pixels, each.pictures * (qint64(cameraSize.width()) * cameraSize.height() / 64));
        EXPECT_EQ(imagedecode::decodedOnThisThreadForTests().decodes, onMainBefore.decodes);
    }

    // Deleting a frame keeps the other rows and their swatches as they are.
    open(SettingsTab::products);
    auto *rows = section("Frames")->findChild<RowList *>();
    QTRY_VERIFY(rowsShow("swatch")(section("Frames")));
    const imagedecode::DecodeCounts beforeDelete = imagedecode::decodedForTests();
    ASSERT_TRUE(realClick(child<QToolButton>(frameRow(rows, QStringLiteral("B_02")), QStringLiteral("trash"))));
    EXPECT_EQ(frameNames(*store), (QStringList { QStringLiteral("A"), QStringLiteral("B_01"), QStringLiteral("C") }));
    ASSERT_EQ(rows->rows().size(), 3u);
    EXPECT_TRUE(rowsShow("swatch")(section("Frames")));
    EXPECT_EQ(imagedecode::decodedForTests().decodes, beforeDelete.decodes);
    EXPECT_EQ(imagedecode::decodedOnThisThreadForTests().decodes, onMainBefore.decodes);
}

// A press on a row's delete button ends on that row's entry though the list
// is rebuilt before the button is released (an import lands, a sync arrives).
TEST_F(SettingsPicturesTest, ADeleteActsOnTheRowItWasPressedOn)
{
    importSwatches(*store, fixture.tmp.filePath(QStringLiteral("swatches")),
        { QStringLiteral("A_1in.jpg"), QStringLiteral("B_01_1in.jpg"), QStringLiteral("B_02_1in.jpg"),
            QStringLiteral("C_1in.jpg") },
        false);
    open(SettingsTab::products);
    auto *rows = section("Frames")->findChild<RowList *>();
    ASSERT_EQ(rows->rows().size(), 4u);
    auto *trash = child<QToolButton>(frameRow(rows, QStringLiteral("B_01")), QStringLiteral("trash"));
    child<QScrollArea>(view, "scrollArea")->ensureWidgetVisible(trash);
    QCoreApplication::processEvents();
    const QPoint at = trash->mapTo(view.get(), trash->rect().center());
    ASSERT_EQ(view->childAt(at), trash);

    QTest::mousePress(view->windowHandle(), Qt::LeftButton, {}, at);
    // An import lands while the button is held down: the list grows below
    // the row.
    const QString more = fixture.tmp.filePath(QStringLiteral("D_1in.jpg"));
    ASSERT_TRUE(QFile::copy(fixture.tmp.filePath(QStringLiteral("swatches/A_1in.jpg")), more));
    StoreFixture::landed([&](auto done) { store->importFrameSwatches({ QUrl::fromLocalFile(more) }, done); });
    ASSERT_EQ(rows->rows().size(), 5u);
    QCoreApplication::processEvents();
    QTest::mouseRelease(view->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(frameNames(*store),
        (QStringList { QStringLiteral("A"), QStringLiteral("B_02"), QStringLiteral("C"), QStringLiteral("D") }));

    // A click after the rebuild acts on the row it is made on.
    ASSERT_TRUE(realClick(child<QToolButton>(frameRow(rows, QStringLiteral("B_02")), QStringLiteral("trash"))));
    EXPECT_EQ(frameNames(*store), (QStringList { QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D") }));
}

} // namespace
