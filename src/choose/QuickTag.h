#pragma once

#include "model/TagDef.h"

#include <QString>

#include <optional>
#include <vector>

// The quick tag of the Choose grid, the compare grid and the reviewer: a name
// typed on the spot picks an existing tag or becomes a new tag of the Folio.
namespace quicktag {

// The typed text trimmed of blanks of every kind and tabs at both ends;
// line breaks stay.
QString name(const QString &typed);
// The first tag whose name equals `name` in the user's language, letter
// case ignored; `tags` is the store's allTags (studio tags first).
std::optional<TagDef> match(const std::vector<TagDef> &tags, const QString &name);
// "1 photo selected", "3 photos selected".
QString countLine(qsizetype count);
// "1 photo", "3 photos": the targets of the compare grid's and the
// reviewer's quick tag.
QString targetLine(qsizetype count);

} // namespace quicktag
