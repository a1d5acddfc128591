#pragma once

#include "model/JsonKit.h"

#include <QString>

#include <optional>

namespace texttools {

// Blanks and tabs removed at both ends; line breaks stay.
QString trimBlanksAndTabs(const QString &text);

// How many user-perceived characters (grapheme clusters) the text holds.
int characterCount(const QString &text);

// The first count user-perceived characters (grapheme clusters); a text of at
// most count characters comes back whole.
QString firstCharacters(const QString &text, int count);

// The bytes read as UTF-8; none when they are not UTF-8.
std::optional<QString> utf8Text(const QByteArray &bytes);

// An answer's text field: none when the key is missing or holds no text.
std::optional<QString> textAt(const Json &object, const char *key);

} // namespace texttools
