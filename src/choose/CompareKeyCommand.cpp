/*
 * Maps a key press to a compare grid action, checking in order: quick tag open, q, Escape, then
 * the keys that need a pick.
 */
#include "CompareKeyCommand.h"

#include <Qt>

CompareKeyCommand CompareKeyCommand::of(int key, const QString &characters, bool quickTagActive, bool hasPick)
{
    CompareKeyCommand c;
    if (quickTagActive)
        return c;
    // Only lower-case q; q and Escape work without a picked photo, the digits and F do not.
    if (characters == u"q") {
        c.action = Action::quickTag;
        return c;
    }
    if (key == Qt::Key_Escape) {
        c.action = Action::end;
        return c;
    }
    if (!hasPick)
        return c;
    if (characters == u"1" || characters == u"2" || characters == u"3") {
        c.action = Action::decide;
        c.decision = characters == u"1" ? Decision::yes : characters == u"2" ? Decision::maybe : Decision::no;
        return c;
    }
    if (characters == u"f" || characters == u"F")
        c.action = Action::favourite;
    return c;
}
