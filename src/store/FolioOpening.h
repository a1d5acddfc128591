#pragma once

// How opening a Folio ended.
enum class FolioOpening {
    opened,
    // Neither a Folio archive nor a session saved as bare JSON: nothing
    // changed.
    unreadable,
    // A save to that same file has not landed yet: nothing changed, since
    // the session shown would be what that save is about to replace.
    stillBeingSaved,
};
