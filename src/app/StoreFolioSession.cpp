#include "StoreFolioSession.h"

#include "ContentStore.h"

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

bool StoreFolioSession::openFolio(const QUrl &file)
{
    return m_store.openFolio(file);
}

bool StoreFolioSession::saveFolio(const QUrl &file)
{
    return m_store.saveFolio(file);
}

void StoreFolioSession::writeBackup()
{
    m_store.writeBackup();
}
