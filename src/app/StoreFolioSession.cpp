/*
 * Forwards each FolioSession operation unchanged to the ContentStore it holds by reference.
 * Results, the save's completion callback and any failure all come from the store, so the store
 * must outlive this object.
 */
#include "StoreFolioSession.h"

#include "store/ContentStore.h"

StoreFolioSession::StoreFolioSession(ContentStore &store)
    : m_store(store)
{
}

QUrl StoreFolioSession::currentFolioURL() const
{
    return m_store.currentFolioURL();
}

void StoreFolioSession::newFolio()
{
    m_store.newFolio();
}

FolioOpening StoreFolioSession::openFolio(const QUrl &file)
{
    return m_store.openFolio(file);
}

void StoreFolioSession::saveFolio(const QUrl &file, std::function<void(bool ok)> done)
{
    m_store.saveFolio(file, std::move(done));
}

void StoreFolioSession::writeBackup()
{
    m_store.writeBackup();
}
