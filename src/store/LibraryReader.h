#pragma once

#include "FolioData.h"

#include <QByteArray>

namespace libraryreader {

// Decodes "library.json" text: the same record as
// FolioData::fromJson(parseJson(bytes)), refusing what that refuses (it
// throws JsonReadError then too), but without a document of the whole file.
// The plain form the program writes is scanned straight into records; any
// other text is read by parser events, each image record built as a small
// document of its own, decoded and dropped before the next one, and the rest
// of the session read as before.
FolioData readLibrary(const QByteArray &bytes);

} // namespace libraryreader
