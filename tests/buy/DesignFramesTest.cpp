// The frame and mount of the active framed design: current frame, swatch,
// studio defaults, mount mode and mount style.
#include "buy/DesignFrames.h"

#include "ProductFixtures.h"
#include "TestStudio.h"

#include "buy/DesignImages.h"
#include "model/Colour.h"
#include "store/ImageCache.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds the studio from the fixture, keeps it in a named local and reads the mount style that
// DesignFrames derives for the design's active framed product.
MountStyle styleOf(const BuyDesigns &d, const TestStudio &data)
{
    const DesignStudio studio = data.studio();
    return DesignFrames(d, studio).mountStyle();
}

} // namespace

// The frame is found by id in the studio on every read. Rebuilding the studio without it makes
// currentFrame null and the framed width 0, while the design still stores the stale frameID.
TEST(DesignFrames, ADeletedFrameIsNoFrame)
{
    TestStudio data;
    FrameStyle oak;
    // framedWidthInches reports this override, so the first check expects exactly 1.25.
    oak.widthInchesOverride = 1.25;
    data.frames = { oak };
    BuyDesigns d;
    d.single.frameID = oak.id;
    const DesignStudio studio = data.studio();
    // currentFrame returns the address of the entry in the studio's frame list, which is why it
    // compares equal to &data.frames[0].
    EXPECT_EQ(DesignFrames(d, studio).currentFrame(), &data.frames[0]);
    EXPECT_EQ(DesignFrames(d, studio).framedWidthInches(), 1.25);

    // The design is left alone; only a fresh studio built after the clear sees the frame gone.
    data.frames.clear();
    const DesignStudio without = data.studio();
    EXPECT_EQ(DesignFrames(d, without).currentFrame(), nullptr);
    EXPECT_EQ(DesignFrames(d, without).framedWidthInches(), 0);
    EXPECT_EQ(d.single.frameID, oak.id); // the design keeps it
}

// A default id is used only when it names an existing entry. An id that names nothing falls back
// to the first frame, and an empty list gives no default at all. Mount colours follow the same
// rule.
TEST(DesignFrames, DefaultsNameAnExistingEntryOrTheFirst)
{
    TestStudio data;
    // A fresh TestStudio has no frames, so there is nothing to default to.
    EXPECT_FALSE(DesignFrames(BuyDesigns {}, data.studio()).defaultFrameID());
    data.frames = { FrameStyle {}, FrameStyle {} };
    data.defaultFrame = QUuid::createUuid();
    // A random id names no frame, so the first frame is chosen instead.
    EXPECT_EQ(DesignFrames(BuyDesigns {}, data.studio()).defaultFrameID(), data.frames[0].id);
    data.defaultFrame = data.frames[1].id;
    EXPECT_EQ(DesignFrames(BuyDesigns {}, data.studio()).defaultFrameID(), data.frames[1].id);

    // With no defaultColour set, the first fixture colour is the default. The fixture has at least
    // four colours, since colours[3] is read below.
    EXPECT_EQ(DesignFrames(BuyDesigns {}, data.studio()).defaultMountColourID(), data.colours[0].id);
    data.defaultColour = data.colours[3].id;
    EXPECT_EQ(DesignFrames(BuyDesigns {}, data.studio()).defaultMountColourID(), data.colours[3].id);
    data.colours.clear();
    EXPECT_FALSE(DesignFrames(BuyDesigns {}, data.studio()).defaultMountColourID());
}

// Fill and keyline come from the design's mount colour, and isDouble comes from its doubleMount
// flag.
TEST(DesignFrames, MountStyleFromTheDesignsColour)
{
    TestStudio data;
    BuyDesigns d;
    d.single.mountColourID = data.colours[1].id; // black with a white keyline
    d.single.doubleMount = true;
    MountStyle style = styleOf(d, data);
    EXPECT_EQ(style.fill, QColor(0x1A, 0x1A, 0x1A));
    EXPECT_EQ(style.keyline, QColor(Qt::white));
    EXPECT_TRUE(style.isDouble);

    // An id that names no colour: the first studio colour.
    d.single.mountColourID = QUuid::createUuid();
    d.single.doubleMount = false;
    style = styleOf(d, data);
    // The fallback colour is the fixture's first colour. Its fill is 0x1A1A1A and it has no
    // keyline, so isDouble now follows the cleared flag.
    EXPECT_EQ(style, (MountStyle { QColor(0x1A, 0x1A, 0x1A), std::nullopt, false }));

    // A keyline text that is not six characters: mid grey.
    data.colours[0].keylineHex = QStringLiteral("#FFF");
    // A three-character keyline text is rejected and gets the same value colourFromHex gives for
    // any unreadable text.
    EXPECT_EQ(styleOf(d, data).keyline, colour::colourFromHex(QStringLiteral("x")));

    // No mount: the plain white board, whatever the colour.
    d.single.mountInches = 0;
    // A zero-width mount gives the default MountStyle whatever colour id the design holds.
    EXPECT_EQ(styleOf(d, data), MountStyle {});
    // No studio colours at all: white 0.97 without keyline.
    d.single.mountInches = 2;
    d.single.doubleMount = true;
    data.colours.clear();
    // With no colours to fall back on, the fill is MountStyle::defaultFill() with no keyline, but
    // isDouble still follows doubleMount.
    EXPECT_EQ(styleOf(d, data), (MountStyle { MountStyle::defaultFill(), std::nullopt, true }));
}

// Every accessor here acts on the design picked by framedKind, checked for all three framed kinds.
TEST(DesignFrames, MountModeReadsAndWritesTheActiveDesign)
{
    using Mode = BuyDesigns::MountMode;
    struct Case
    {
        double width;
        Mode mode;
        double widthAfter;
        bool doubleAfter;
    };
    // Single and doubled keep a positive width and replace zero or negative with 2, as in the -1
    // row. None sets the width to 0 and clears doubling.
    const Case cases[] = {
        { 0, Mode::single, 2, false },
        { 3.5, Mode::single, 3.5, false },
        { -1, Mode::doubled, 2, true },
        { 3.5, Mode::doubled, 3.5, true },
        { 3.5, Mode::none, 0, false },
    };
    for (const ProductKind kind : { ProductKind::single, ProductKind::collage, ProductKind::cluster }) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " " << c.width << " " << static_cast<int>(c.mode));
            BuyDesigns d;
            d.framedKind = kind;
            d.setMountInches(c.width);
            // Doubling is switched on before each mode, so the single and none rows show that
            // setting those modes clears it.
            d.setDoubleMount(true);
            d.setMountMode(c.mode);
            EXPECT_EQ(d.mountInches(), c.widthAfter);
            EXPECT_EQ(d.doubleMount(), c.doubleAfter);
            EXPECT_EQ(d.mountMode(), c.mode);
        }
    }
    // Only the collage is active, so setting none zeroes its width and leaves single at its
    // starting width of 2.
    BuyDesigns d;
    d.framedKind = ProductKind::collage;
    d.setMountMode(Mode::none);
    EXPECT_EQ(d.collage.mountInches, 0);
    EXPECT_EQ(d.single.mountInches, 2); // the other designs are untouched
}

// The cluster's own per-cell mounts are dropped by every setMountMode call, whichever mode is
// passed.
TEST(DesignFrames, AnyMountModeClearsTheClustersOwnMounts)
{
    for (const auto mode : { BuyDesigns::MountMode::none, BuyDesigns::MountMode::single, BuyDesigns::MountMode::doubled }) {
        BuyDesigns d;
        d.framedKind = ProductKind::cluster;
        // This gives the cluster per-cell mounts, so cellMounts is set before the mode is applied.
        d.cluster.setCellMountInches(0.5, 2);
        d.setMountMode(mode);
        EXPECT_FALSE(d.cluster.cellMounts);
    }
    // Also when the mode does not change.
    BuyDesigns d;
    d.framedKind = ProductKind::cluster;
    d.cluster.setCellMountInches(0.5, 2);
    // Reapplying the current mode is not a no-op; it still clears the cell mounts.
    d.setMountMode(d.mountMode());
    EXPECT_FALSE(d.cluster.cellMounts);
}

// For every non-framed category, the framed accessors read as empty and every framed setter is
// ignored.
TEST(DesignFrames, UnframedKindsReadEmptyAndIgnoreWrites)
{
    TestStudio data;
    data.frames = { FrameStyle {} };
    for (const ProductCategory category : { ProductCategory::print, ProductCategory::canvas, ProductCategory::artPanel,
             ProductCategory::album, ProductCategory::digital }) {
        SCOPED_TRACE(static_cast<int>(category));
        BuyDesigns d;
        d.category = category;
        d.single.frameID = data.frames[0].id;
        d.single.mountColourID = data.colours[1].id;
        d.single.doubleMount = true;
        // The art panel's own mount of 3 is not reported through mountInches(), which reads 0 for
        // these categories.
        d.artPanel.mountInches = 3;
        // A copy taken before the writes, compared field by field with each design afterwards.
        const BuyDesigns before = d;
        EXPECT_FALSE(d.framedUUID(BuyDesigns::FramedField::frameID));
        EXPECT_FALSE(d.framedUUID(BuyDesigns::FramedField::mountColourID));
        EXPECT_FALSE(d.doubleMount());
        EXPECT_EQ(d.mountInches(), 0);
        EXPECT_EQ(d.mountMode(), BuyDesigns::MountMode::none);
        const DesignStudio studio = data.studio();
        EXPECT_EQ(DesignFrames(d, studio).currentFrame(), nullptr);
        EXPECT_EQ(DesignFrames(d, studio).mountStyle(), MountStyle {});

        d.setFramedUUID(BuyDesigns::FramedField::frameID, QUuid::createUuid());
        d.setDoubleMount(false);
        d.setMountInches(5);
        d.setMountMode(BuyDesigns::MountMode::doubled);
        EXPECT_EQ(d.single, before.single);
        EXPECT_EQ(d.collage, before.collage);
        EXPECT_EQ(d.cluster, before.cluster);
        EXPECT_EQ(d.artPanel, before.artPanel);
    }
}

// swatchFile keeps only the last path component of the stored text and joins it to the frames
// folder. Any stored directory, absolute or relative, is discarded.
TEST(DesignFrames, SwatchIsReadByItsFileNameFromTheFramesFolder)
{
    struct Case
    {
        const char *stored;
        const char *file; // empty: refused
    };
    // Names that are empty, ".", "..", or end in a slash have no usable file name and are refused.
    const Case cases[] = {
        { "Oak_20mm.png", "/data/frames/Oak_20mm.png" },
        { "/Users/someone/Pictures/Oak_20mm.png", "/data/frames/Oak_20mm.png" },
        { "../../etc/Oak.png", "/data/frames/Oak.png" },
        { "..", "" },
        { "frames/..", "" },
        { ".", "" },
        { "", "" },
        { "Oak/", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const std::optional<QString> file = DesignImages::swatchFile(QStringLiteral("/data/frames"), QString::fromUtf8(c.stored));
        // An empty expected path marks a refused row, detected by its first character.
        if (*c.file)
            EXPECT_EQ(file, QString::fromUtf8(c.file));
        else
            EXPECT_FALSE(file);
    }

    // A real swatch is written into a temporary frames folder, so DesignImages reads through the
    // ImageCache.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("frames"));
    ASSERT_TRUE(productfixtures::swatch(200, 20).save(dir.filePath(QStringLiteral("frames/Ash_1in.png"))));
    ImageCache cache(4);
    const DesignImages images(cache, dir.filePath(QStringLiteral("frames")));
    TestStudio data;
    data.images = &images;
    FrameStyle ash;
    // The stored folder is ignored, so the lookup finds Ash_1in.png in the temporary frames
    // folder.
    ash.swatchPath = QStringLiteral("/somewhere/else/Ash_1in.png");
    FrameStyle missing;
    missing.swatchPath = QStringLiteral("Gone.png");
    data.frames = { ash, missing };
    BuyDesigns d;
    d.single.frameID = ash.id;
    const DesignStudio studio = data.studio();
    EXPECT_EQ(DesignFrames(d, studio).frameSwatchImage().size(), QSize(200, 20));
    d.single.frameID = missing.id;
    // A swatch that cannot be read gives a null image rather than an error.
    EXPECT_TRUE(DesignFrames(d, studio).frameSwatchImage().isNull());
    EXPECT_EQ(cache.count(), 1); // an unreadable file is not cached
}
