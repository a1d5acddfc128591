/*
 * Drives the Tags (Choose) section of the display tab through real clicks, key presses and a
 * clipboard paste. After each step it checks both the rows the view shows and the tags the store
 * holds. It starts from an empty tag list so that the hint label shows, then adds three rows,
 * edits the first row's colour and key, puts a malformed colour in through the store, and deletes
 * the middle row. The later steps index rows()[0..2] and tags[0..2] by position, so they depend on
 * the three additions at the start and on the rows keeping the store's order.
 */
#include "SettingsFixture.h"

#include "model/Colour.h"
#include "settings/ColourWell.h"
#include "settings/RowList.h"
#include "settings/TagSections.h"
#include "support/RealClick.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using SettingsTagsTest = SettingsFixture;

TEST_F(SettingsTagsTest, AddedTagsTakeKeysAndColoursAndRemoveInPlace)
{
    // Clearing first makes the hint visible and makes the added tags land at indexes 0, 1 and 2.
    edit([](AppSettings &s) { s.tags.clear(); });
    open(SettingsTab::display);
    QWidget *tags = section("Tags (Choose)");
    ASSERT_NE(tags, nullptr);
    QLabel *hint = nullptr;
    for (QLabel *label : tags->findChildren<QLabel *>()) {
        if (label->text() == "Add tags with a single-key shortcut to apply them in the Choose reviewer.")
            hint = label;
    }
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    QPushButton *add = nullptr;
    for (QPushButton *button : tags->findChildren<QPushButton *>()) {
        if (button->text() == "Add tag")
            add = button;
    }
    ASSERT_NE(add, nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(realClick(add));
    // The hint belongs to the empty list only; once a row exists it hides.
    EXPECT_FALSE(hint->isVisible());
    auto *rows = tags->findChild<RowList *>();
    ASSERT_EQ(rows->rows().size(), 3u);
    ASSERT_EQ(store->settings().tags.size(), 3u);
    EXPECT_EQ(store->settings().tags[0].name, QStringLiteral("New tag"));

    // A new tag shows blue and stores no colour until one is picked.
    auto *well = child<ColourWell>(rows->rows()[0], QStringLiteral("colour"));
    EXPECT_EQ(well->colour(), QColor(QStringLiteral("#007AFF")));
    EXPECT_FALSE(store->settings().tags[0].colorHex.has_value());
    well->choose(QColor(255, 0, 0));
    EXPECT_EQ(store->settings().tags[0].colorHex, QStringLiteral("#FF0000"));

    auto *key = child<QLineEdit>(rows->rows()[0], QStringLiteral("key"));
    EXPECT_EQ(key->placeholderText(), QStringLiteral("k"));
    key->setFocus();
    // Typing an upper-case Q stores a lower-case q: the key is folded to lower case.
    QTest::keyClicks(key, QStringLiteral("Q"));
    EXPECT_EQ(store->settings().tags[0].key, QStringLiteral("q"));
    // A second character is refused while one is present, so both the field and the store keep q
    // and the key stays one character long.
    QTest::keyClicks(key, QStringLiteral("z"));
    EXPECT_EQ(store->settings().tags[0].key, QStringLiteral("q"));
    EXPECT_EQ(key->text(), QStringLiteral("q"));
    // Selecting all first lets the new character replace the old one instead of being refused.
    key->selectAll();
    QTest::keyClicks(key, QStringLiteral("B"));
    EXPECT_EQ(store->settings().tags[0].key, QStringLiteral("b"));
    QApplication::clipboard()->setText(QStringLiteral("Word"));
    key->selectAll();
    // Pasting "Word" keeps only its first character, lower-cased to w.
    key->paste();
    EXPECT_EQ(store->settings().tags[0].key, QStringLiteral("w"));
    key->selectAll();
    // Deleting the only character stores an empty key rather than keeping the last one.
    QTest::keyClick(key, Qt::Key_Backspace);
    EXPECT_TRUE(store->settings().tags[0].key.isEmpty());

    // A colour received from elsewhere that is not six digits shows grey.
    edit([](AppSettings &s) { s.tags[1].colorHex = QStringLiteral("#12"); });
    // The expected value is colour::colourFromHex of the same text, not a fixed colour.
    EXPECT_EQ(
        child<ColourWell>(rows->rows()[1], QStringLiteral("colour"))->colour(), colour::colourFromHex(QStringLiteral("#12")));

    // The outer tags' ids are kept so that the removal is checked by identity, not just by count:
    // deleting row 1 must leave tags 0 and 2 in their order.
    const QUuid first = store->settings().tags[0].id;
    const QUuid last = store->settings().tags[2].id;
    ASSERT_TRUE(realClick(rows->rows()[1]->findChild<QToolButton *>(QStringLiteral("trash"))));
    ASSERT_EQ(store->settings().tags.size(), 2u);
    EXPECT_EQ(store->settings().tags[0].id, first);
    EXPECT_EQ(store->settings().tags[1].id, last);
}

} // namespace
