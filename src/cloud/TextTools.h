#pragma once

#include <QString>

// Blanks and tabs removed at both ends; line breaks stay.
QString trimBlanksAndTabs(const QString &text);

// The first count user-perceived characters (grapheme clusters); a text of at
// most count characters comes back whole.
QString firstCharacters(const QString &text, int count);
