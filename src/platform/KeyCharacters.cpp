#include "KeyCharacters.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

bool typesSomething(const QString &text)
{
    return !text.isEmpty()
        && std::none_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The key's own character when the text is bent by Ctrl, Alt or Meta (Ctrl-A
// types the control character 0x01). Qt names printable keys by their
// Latin-1 code point, capitals for letters.
QString characterOfKey(int key, bool shift)
{
    if (key < Qt::Key_Space || key > 0xff)
        return {};
    const QChar c(key);
    if (c.isLetter())
        return shift ? QString(c.toUpper()) : QString(c.toLower());
    return QString(c);
}

} // namespace

namespace keycharacters {

QString keyCharacters(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers bending = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!(event.modifiers() & bending) && typesSomething(event.text()))
        return event.text();
    return characterOfKey(event.key(), event.modifiers() & Qt::ShiftModifier);
}

bool isDeleteKey(int key)
{
    return key == Qt::Key_Backspace || key == Qt::Key_Delete;
}

} // namespace keycharacters
