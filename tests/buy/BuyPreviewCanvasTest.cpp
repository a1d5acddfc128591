// The Buy preview widget: drops, the toolbar's buttons, the crop bar and the
// mouse drag that swaps two cells.
#include "buy/BuyPreviewCanvas.h"

#include "TestStudio.h"

#include "buy/BuyModel.h"
#include "buy/CropBar.h"
#include "buy/PlacementEdits.h"
#include "buy/PreviewLayout.h"
#include "platform/DropOverlay.h"
#include "support/Child.h"
#include "support/RealClick.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The fixture gives the studio two photos and shows a 600 by 400 canvas. The canvas reads the
// studio through a lambda, so each call sees data as it is at that moment.
class PreviewCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ImageItem wide;
        wide.filename = QStringLiteral("wide.jpg");
        wide.pixelWidth = 3000;
        wide.pixelHeight = 2000;
        ImageItem tall = wide;
        // The copy would otherwise share wide's id; a new id makes the two photos distinct.
        tall.id = QUuid::createUuid();
        tall.filename = QStringLiteral("tall.jpg");
        data.items = { wide, tall };
        canvas = std::make_unique<BuyPreviewCanvas>(model, [this] { return data.studio(); });
        // A fixed size keeps the cell rectangles and toolbar offsets checked below the same from
        // run to run.
        canvas->resize(600, 400);
        canvas->show();
    }

    // Delivers a text drop at a point in the canvas and reports whether the canvas accepted it.
    bool drop(const QString &text, QPointF at)
    {
        QMimeData mime;
        mime.setText(text);
        QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Straight to the widget: outside a real drag the application would
        // not route a drop.
        static_cast<QObject *>(canvas.get())->event(&event);
        return event.isAccepted();
    }

    // Builds the text a photo drop carries: the id in upper case without braces.
    static QString uuidText(const QUuid &id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

    // Recomputes the preview cells with the same inputs the canvas has, so a cell's centre lands
    // on that cell.
    std::vector<PreviewCell> cells() const { return previewlayout::layout(model.state().designs, data.studio(), canvas->size()); }

    TestStudio data;
    BuyModel model;
    std::unique_ptr<BuyPreviewCanvas> canvas;
};

TEST_F(PreviewCanvas, KeepsItsSizeAndShowsTheToolbarForTheDesign)
{
    EXPECT_FALSE(child<QToolButton>(canvas, "layoutButton")->isVisible());
    EXPECT_FALSE(child<QToolButton>(canvas, "cropButton")->isVisible());
    EXPECT_EQ(canvas->dropHoverText(), QStringLiteral("Drop a photo onto the image"));

    // A drop must carry exactly one id; any extra line makes the canvas refuse it.
    EXPECT_FALSE(drop(uuidText(data.items[0].id) + QStringLiteral("\nmore"), { 300, 200 })) << "one id, nothing else";
    // A single id dropped on the single design places that photo.
    EXPECT_TRUE(drop(uuidText(data.items[0].id), { 300, 200 }));
    EXPECT_EQ(model.state().designs.single.placement.imageID, data.items[0].id);
    EXPECT_TRUE(child<QToolButton>(canvas, "cropButton")->isVisible());
    // The crop circle with its own 12 points of padding, 4 more below the toolbar.
    const QRect crop(child<QToolButton>(canvas, "cropButton")->mapTo(canvas.get(), QPoint(0, 0)),
        child<QToolButton>(canvas, "cropButton")->size());
    // With the canvas 600 wide, the button's right edge is at column 587, 12 points in from 599.
    // The bottom gap is 12 plus 4, which is 16.
    EXPECT_EQ(canvas->width() - 1 - crop.right(), 12);
    EXPECT_EQ(canvas->height() - 1 - crop.bottom(), 16);

    // Switching to a collage shows the layout button.
    model.edit([](BuyState &s) { s.designs.framedKind = ProductKind::collage; });
    EXPECT_TRUE(child<QToolButton>(canvas, "layoutButton")->isVisible());
    EXPECT_FALSE(child<QToolButton>(canvas, "cropButton")->isVisible()); // cell 0 of the collage is empty
    EXPECT_EQ(canvas->dropHoverText(), QStringLiteral("Drop a photo onto a cell"));
    // Text that is not a photo id is refused.
    EXPECT_FALSE(drop(QStringLiteral("not a photo"), { 300, 200 }));

    // The hover sign while a photo is over the preview, with the design's text.
    canvas->setDropTargeted(true);
    // The overlay exists only while a drop is targeted and covers the whole canvas.
    ASSERT_TRUE(canvas->dropOverlay());
    EXPECT_EQ(canvas->dropOverlay()->text(), QStringLiteral("Drop a photo onto a cell"));
    EXPECT_EQ(canvas->dropOverlay()->geometry(), canvas->rect());
    // The overlay's text follows a change of design while it is shown.
    model.edit([](BuyState &s) { s.designs.framedKind = ProductKind::single; });
    EXPECT_EQ(canvas->dropOverlay()->text(), QStringLiteral("Drop a photo onto the image"));
    canvas->setDropTargeted(false);
    EXPECT_FALSE(canvas->dropOverlay());
}

TEST_F(PreviewCanvas, CropBarZoomsAndResetsTheSelectedCell)
{
    model.edit([](BuyState &s) { s.designs.framedKind = ProductKind::collage; });
    // Dropping on cell 1 also selects it, so the crop bar acts on that cell.
    ASSERT_TRUE(drop(uuidText(data.items[0].id), cells()[1].rect.center()));
    EXPECT_EQ(model.state().selectedCell, 1);
    ASSERT_TRUE(realClick(child<QToolButton>(canvas, "cropButton")));
    EXPECT_TRUE(model.state().showCropBar);
    EXPECT_TRUE(child<QWidget>(canvas, "cropPopover")->isVisible());
    // The slider works in hundredths: 250 gives a zoom of 2.5.
    child<QSlider>(child<CropBar>(canvas, "cropBar"), "cropSlider")->setValue(250);
    EXPECT_DOUBLE_EQ(model.state().designs.collage.placements[1].zoom, 2.5);
    child<QSlider>(child<CropBar>(canvas, "cropBar"), "cropSlider")->setValue(900); // beyond the range: the slider holds 4
    EXPECT_DOUBLE_EQ(model.state().designs.collage.placements[1].zoom, 4);
    // Reset puts the placement back to zoom 1 with the other two values at 0, and the bar's zoom
    // shows 1 again.
    ASSERT_TRUE(realClick(child<QPushButton>(child<CropBar>(canvas, "cropBar"), "resetButton")));
    EXPECT_EQ(model.state().designs.collage.placements[1], (Placement { data.items[0].id, 1, 0, 0 }));
    EXPECT_DOUBLE_EQ(child<CropBar>(canvas, "cropBar")->zoom(), 1);

    // Selecting an empty cell takes the button and its popover away.
    model.edit([](BuyState &s) { s.selectedCell = 0; });
    EXPECT_FALSE(child<QToolButton>(canvas, "cropButton")->isVisible());
    EXPECT_FALSE(child<QWidget>(canvas, "cropPopover")->isVisible());
    // Losing the button also clears the state flag, so the popover does not reopen on its own.
    EXPECT_FALSE(model.state().showCropBar);
    model.edit([](BuyState &s) { s.selectedCell = 1; });
    // Selecting the filled cell again does not reopen the popover; it takes a new click.
    EXPECT_FALSE(child<QWidget>(canvas, "cropPopover")->isVisible());
    // Dismissed from outside: the state follows.
    ASSERT_TRUE(realClick(child<QToolButton>(canvas, "cropButton")));
    EXPECT_TRUE(child<QWidget>(canvas, "cropPopover")->isVisible());
    // Hiding the popover from outside also clears showCropBar in the state.
    child<QWidget>(canvas, "cropPopover")->hide();
    EXPECT_FALSE(model.state().showCropBar);

    // Only the button's circle takes a click, not the corners of its square.
    QTest::mouseClick(child<QToolButton>(canvas, "cropButton"), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(model.state().showCropBar);
    QTest::mouseClick(
        child<QToolButton>(canvas, "cropButton"), Qt::LeftButton, {}, child<QToolButton>(canvas, "cropButton")->rect().center());
    EXPECT_TRUE(model.state().showCropBar);
}

TEST_F(PreviewCanvas, FrameNumbersSitOnTheClusterFramesWhileTheMountEditorIsOpen)
{
    model.edit([](BuyState &s) { s.designs.framedKind = ProductKind::cluster; });
    const QColor accent = canvas->palette().color(QPalette::Highlight);
    // A badge is found only if three things hold: the accent colour 9 points below the cell
    // centre, a near-white ring 12 points to the right, and at least one pure white pixel within 4
    // points of the centre on its row.
    const auto badgeAt = [&](const QImage &image, const PreviewCell &cell) {
        const QPoint centre = cell.rect.center().toPoint();
        // The accent disc, its white ring 12 points out, white digits in the middle.
        bool digit = false;
        for (int dx = -4; dx <= 4; ++dx)
            digit = digit || image.pixelColor(centre + QPoint(dx, 0)) == QColor(Qt::white);
        return image.pixelColor(centre + QPoint(0, 9)) == accent && image.pixelColor(centre + QPoint(12, 0)).lightness() > 230
            && digit;
    };
    // The grab is converted to RGB32 so that the exact colour comparisons in badgeAt see plain
    // opaque pixels.
    QImage image = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const PreviewCell &cell : cells())
        EXPECT_FALSE(badgeAt(image, cell)) << "no numbers while the editor is closed";

    // With the mount editor open, each of the three cluster frames carries a badge.
    model.edit([](BuyState &s) { s.showFrameMounts = true; });
    image = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(cells().size(), 3u);
    for (const PreviewCell &cell : cells())
        EXPECT_TRUE(badgeAt(image, cell)) << "frame " << cell.index + 1;

    // They take no clicks: a press on a badge selects the frame beneath.
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, cells()[2].rect.center().toPoint());
    // The click on the badge at cell 2's centre selected frame 2.
    EXPECT_EQ(model.state().selectedCell, 2);
}

TEST_F(PreviewCanvas, DraggingAPhotoOntoAnotherCellSwapsThem)
{
    model.edit([](BuyState &s) { s.designs.framedKind = ProductKind::collage; });
    // Photos are placed in cells 0 and 3, the two cells the drag will swap.
    ASSERT_TRUE(drop(uuidText(data.items[0].id), cells()[0].rect.center()));
    ASSERT_TRUE(drop(uuidText(data.items[1].id), cells()[3].rect.center()));
    const QPoint from = cells()[0].rect.center().toPoint();
    const QPoint to = cells()[3].rect.center().toPoint();
    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_EQ(model.state().selectedCell, 0);
    // The move is built by hand so that it carries the left button as held.
    QMouseEvent move(
        QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas.get(), &move);
    // During the drag, the cell under the pointer is the drag target.
    EXPECT_EQ(canvas->dragTargetCell(), 3);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(model.state().designs.collage.placements[3].imageID, data.items[0].id);
    EXPECT_EQ(model.state().designs.collage.placements[0].imageID, data.items[1].id);
    // The release swaps the two images, selects the target cell and clears the drag target.
    EXPECT_EQ(model.state().selectedCell, 3);
    EXPECT_FALSE(canvas->dragTargetCell().has_value());
}

// The press counts as one model change. Each pan step emits only placementsMoved, and the release
// emits one more change. At step 3 the offset is 21 times panFactor.
TEST_F(PreviewCanvas, APanStepMovesThePhotoWithoutTellingEveryViewOfTheModel)
{
    const QUuid photo = data.items[0].id;
    model.edit([&](BuyState &s) {
        s.designs.framedKind = ProductKind::collage;
        s.designs.collage.setCellImage(photo, 0);
        // The photo is zoomed to 2 before the drag.
        s.designs.collage.placements[0].zoom = 2;
    });
    const QPoint start = cells()[0].rect.center().toPoint();
    QSignalSpy changed(&model, &BuyModel::changed);
    QSignalSpy moved(&model, &BuyModel::placementsMoved);
    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::NoModifier, start);
    EXPECT_EQ(changed.count(), 1) << "the press selects the cell";
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        const QPointF at = QPointF(start) + QPointF(7 * step, 0);
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas.get(), &move);
        // Each step moves 7 points further, and the offset is the total movement times panFactor.
        EXPECT_DOUBLE_EQ(model.state().designs.collage.placements[0].offsetX, 7 * step * placementedits::panFactor);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(moved.count(), step);
    }
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::NoModifier, start + QPoint(21, 0));
    EXPECT_EQ(changed.count(), 2) << "the end of the drag is told to every view";
}

} // namespace
