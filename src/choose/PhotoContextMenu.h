#pragma once

#include "model/ImageItem.h"

class ContentStore;
class QMenu;

// The right-click menu of one photo in the Choose and Buy grids: its bucket,
// the favourite toggle and one toggle per tag, each acting through
// ChooseCommands.
// Build it afresh each time the menu opens, from the photo as it stands.
namespace photocontextmenu {

// Adds the entries to menu; the actions act on photo's id.
void fill(QMenu &menu, const ImageItem &photo, ContentStore &store);

} // namespace photocontextmenu
