/*
 * Adapts a ContentStore to the FolioSession interface, so code that knows only FolioSession
 * reaches the store's folio operations; it keeps no state of its own.
 */
#pragma once

#include "FolioSession.h"

class ContentStore;

// The Folio operations of the content store.
class StoreFolioSession : public FolioSession
{
public:
    explicit StoreFolioSession(ContentStore &store);

    QUrl currentFolioURL() const override;
    void newFolio() override;
    FolioOpening openFolio(const QUrl &file) override;
    void saveFolio(const QUrl &file, std::function<void(bool ok)> done) override;
    void writeBackup() override;

private:
    ContentStore &m_store;
};
