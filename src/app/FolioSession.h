#pragma once

#include <QUrl>

// The Folio operations of the content store that the menu commands and the
// quit step call. All synchronous, on the main thread.
class FolioSession
{
public:
    virtual ~FolioSession() = default;

    // Empty while the session has no Folio file.
    virtual QUrl currentFolioURL() const = 0;
    // Backs up and clears the session.
    virtual void newFolio() = 0;
    // Backs up the session it replaces, then opens the Folio in file; false
    // when the file could not be opened as a Folio.
    virtual bool openFolio(const QUrl &file) = 0;
    // On success the file becomes the current Folio.
    virtual bool saveFolio(const QUrl &file) = 0;
    // A backup Folio, written only when the session has photos or cart lines.
    virtual void writeBackup() = 0;
};
