#pragma once

#include "store/FolioOpening.h"

#include <QUrl>

#include <functional>

// The Folio operations of the content store that the menu commands and the
// quit step call. On the main thread; saving reports its result later.
class FolioSession
{
public:
    virtual ~FolioSession() = default;

    // Empty while the session has no Folio file.
    virtual QUrl currentFolioURL() const = 0;
    // Backs up and clears the session.
    virtual void newFolio() = 0;
    // Backs up the session it replaces, then opens the Folio in file; nothing
    // changes when the file could not be opened as a Folio, or while a save
    // to it has not landed.
    virtual FolioOpening openFolio(const QUrl &file) = 0;
    // Writes in the background; on success the file becomes the current
    // Folio. `done` hears the result on the main thread.
    virtual void saveFolio(const QUrl &file, std::function<void(bool ok)> done) = 0;
    // A backup Folio, written only when the session has photos or cart lines,
    // in the background: the quit step waits for it through the store.
    virtual void writeBackup() = 0;
};
