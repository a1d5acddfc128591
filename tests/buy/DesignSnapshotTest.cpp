// Comparison options: trimming to six, removal, labels and restoring a design.
#include "buy/DesignSnapshot.h"

#include "buy/BuyState.h"
#include "model/AppSettings.h"

#include <gtest/gtest.h>

namespace {

ComparedProduct option(const QString &title)
{
    ComparedProduct p;
    p.title = title;
    return p;
}

QStringList titles(const std::vector<ComparedProduct> &items)
{
    QStringList out;
    for (const auto &p : items)
        out << p.title;
    return out;
}

// Seven options go in one at a time and only six are kept: the first one added, "1", is dropped
// and the rest keep the order they were added in.
TEST(DesignSnapshot, SeventhOptionPushesOutTheOldest)
{
    std::vector<ComparedProduct> items;
    for (int i = 1; i <= 7; ++i)
        designsnapshot::addToCompare(items, option(QString::number(i)));
    EXPECT_EQ(titles(items), QStringList({ "2", "3", "4", "5", "6", "7" }));
    QStringList labels;
    // Headings depend only on position, so option "2", now at index 0, is headed "OPTION A".
    for (int i = 0; i < int(items.size()); ++i)
        labels << designsnapshot::optionHeading(i);
    EXPECT_EQ(labels, QStringList({ "OPTION A", "OPTION B", "OPTION C", "OPTION D", "OPTION E", "OPTION F" }));
}

TEST(DesignSnapshot, RemoveDropsOnlyThatOptionAndLaterOnesMoveUp)
{
    std::vector<ComparedProduct> items;
    for (const char *t : { "a", "b", "c" })
        designsnapshot::addToCompare(items, option(QString::fromLatin1(t)));
    // Removal is by id, so this drops the middle option "b" and "c" moves up to index 1.
    designsnapshot::removeFromCompare(items, items[1].id);
    EXPECT_EQ(titles(items), QStringList({ "a", "c" }));
    // A freshly created id matches no option, so removal does nothing and both options stay.
    designsnapshot::removeFromCompare(items, QUuid::createUuid());
    EXPECT_EQ(items.size(), 2u);
}

TEST(DesignSnapshot, LabelsAndBarRules)
{
    // Positions 0 to 25 get the letters A to Z. From 26 on, the label is the position plus one as
    // a number, so 26 gives "27" and not a letter.
    const struct
    {
        int position;
        const char *label;
    } labels[] = {
        { 0, "A" },
        { 1, "B" },
        { 25, "Z" },
        { 26, "27" },
        { 27, "28" },
    };
    for (const auto &c : labels)
        EXPECT_EQ(designsnapshot::optionLabel(c.position), QString::fromLatin1(c.label)) << c.position;
    // A heading is "OPTION " followed by the same label, numbers included.
    EXPECT_EQ(designsnapshot::optionHeading(26), "OPTION 27");

    // A single option is never shown side by side. The spacing drops from 40 to 20 once there are
    // four options and stays 20 up to the six that are kept.
    const struct
    {
        int count;
        bool sideBySide;
        int spacing;
    } bars[] = {
        { 1, false, 40 },
        { 2, true, 40 },
        { 3, true, 40 },
        { 4, true, 20 },
        { 6, true, 20 },
    };
    for (const auto &c : bars) {
        EXPECT_EQ(designsnapshot::canCompareSideBySide(c.count), c.sideBySide) << c.count;
        EXPECT_EQ(designsnapshot::optionSpacing(c.count), c.spacing) << c.count;
    }
    EXPECT_EQ(designsnapshot::compareCountText(1), "Compare 1");

    // A price shows only when it is a positive number: zero, negatives and NaN all hide it.
    EXPECT_FALSE(designsnapshot::showsPrice(0));
    EXPECT_FALSE(designsnapshot::showsPrice(-5));
    EXPECT_FALSE(designsnapshot::showsPrice(std::nan("")));
    EXPECT_TRUE(designsnapshot::showsPrice(12.5));
}

TEST(DesignSnapshot, RestoreBringsBackEveryDesignButNotTheAlbum)
{
    BuyState state;
    state.designs.category = ProductCategory::framed;
    state.designs.framedKind = ProductKind::collage;
    state.designs.collage.gapInches = 0.75;
    state.designs.printDesign.widthInches = 10;
    // The snapshot is taken before the edits below, so it must hold its own copy of the designs.
    const BuyDesignSnapshot snapshot = designsnapshot::take(state);

    // Changing the design after the snapshot leaves the snapshot alone.
    state.designs.category = ProductCategory::print;
    state.designs.collage.gapInches = 2;
    state.designs.printDesign.widthInches = 24;
    // The selected cell is changed too, to show that restoring resets it rather than keeping 3.
    state.selectedCell = 3;
    const QUuid cover = QUuid::createUuid();
    state.album.coverImageID = cover;
    EXPECT_EQ(snapshot.collage.gapInches, 0.75);

    // Restoring brings back every design field and sets the selection to cell 0. The album, and so
    // its cover id, is left untouched.
    designsnapshot::restore(state, snapshot);
    EXPECT_EQ(state.designs.category, ProductCategory::framed);
    EXPECT_EQ(state.designs.framedKind, ProductKind::collage);
    EXPECT_EQ(state.designs.collage.gapInches, 0.75);
    EXPECT_EQ(state.designs.printDesign.widthInches, 10);
    EXPECT_EQ(state.selectedCell, 0);
    EXPECT_EQ(state.album.coverImageID, cover);
}

} // namespace

namespace {

TEST(DesignSnapshot, OptionTakesTheCategoryNameAndTheSizeInTheChosenUnit)
{
    AppSettings settings;
    settings.units = LengthUnit::centimetres;
    BuyState state;
    state.designs.category = ProductCategory::print;
    QImage picture(90, 72, QImage::Format_RGB32);
    picture.fill(Qt::white);

    // The size is given in inches and converted to the chosen unit: 10 × 2.54 = 25.4 and 8 × 2.54
    // = 20.32, shown to one decimal as 20.3.
    const auto option = designsnapshot::comparedProduct(state, settings, picture, QSizeF(10, 8));
    ASSERT_TRUE(option);
    EXPECT_EQ(option->sizeText, "25.4 × 20.3 cm");
    EXPECT_EQ(option->title, settings.categoryDisplayName(ProductCategory::print));
    // A fresh option starts with a price of 0.
    EXPECT_EQ(option->price, 0);
    EXPECT_EQ(option->design.category, ProductCategory::print);
    // A null picture gives no option at all.
    EXPECT_FALSE(designsnapshot::comparedProduct(state, settings, QImage(), QSizeF(10, 8)));
}

} // namespace
