/*
 * Checks that keycharacters::keyCharacters turns a key press into the characters it types. Shift
 * and another layout's letters are kept. Whatever Ctrl, Alt or Meta did to the text is dropped.
 * Keys such as Escape, arrows and Delete give nothing. isDeleteKey is checked for Backspace and
 * Delete against Escape.
 */
#include "platform/KeyCharacters.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

TEST(KeyCharacters, EveryModifierButShiftIsIgnored)
{
    const struct
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QString characters;
    } cases[] = {
        { "plain letter", Qt::Key_F, Qt::NoModifier, "f", "f" },
        { "shift letter", Qt::Key_F, Qt::ShiftModifier, "F", "F" },
        { "shift digit gives the layout's character", Qt::Key_Exclam, Qt::ShiftModifier, "!", "!" },
        { "ctrl letter types a control character", Qt::Key_A, Qt::ControlModifier, "\x01", "a" },
        { "ctrl shift letter", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "\x01", "A" },
        { "alt letter types a layout character", Qt::Key_F, Qt::AltModifier, QString::fromUtf8("ƒ"), "f" },
        { "meta digit", Qt::Key_2, Qt::MetaModifier, "", "2" },
        { "keypad digit", Qt::Key_3, Qt::KeypadModifier, "3", "3" },
        { "a letter of another layout", Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("ж"), QString::fromUtf8("ж") },
        { "escape types nothing", Qt::Key_Escape, Qt::NoModifier, "\x1b", "" },
        { "arrow types nothing", Qt::Key_Left, Qt::NoModifier, "", "" },
        { "delete types nothing", Qt::Key_Delete, Qt::NoModifier, "\x7f", "" },
    };
    // The Ctrl, Alt and Meta cases carry the text the platform would hand over, such as a control
    // character or nothing, yet expect the key's own letter or digit; a key Qt has no code for
    // (Key_unknown) expects its text instead.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(keycharacters::keyCharacters(event), c.characters);
    }
    EXPECT_TRUE(keycharacters::isDeleteKey(Qt::Key_Backspace));
    EXPECT_TRUE(keycharacters::isDeleteKey(Qt::Key_Delete));
    EXPECT_FALSE(keycharacters::isDeleteKey(Qt::Key_Escape));
}
