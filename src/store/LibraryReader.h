#pragma once

#include "FolioData.h"

#include <QByteArray>

// Decodes "library.json" text: the same record as
// FolioData::fromJson(parseJson(bytes)), refusing what that refuses (it
// throws JsonReadError then too), but without a document of the whole file.
// Each image record is built as a small document of its own, decoded, and
// dropped before the next one is read, so a session of thousands of photos
// never holds a tree of all their records beside the records themselves; the
// rest of the session is read as before.
FolioData readLibrary(const QByteArray &bytes);
