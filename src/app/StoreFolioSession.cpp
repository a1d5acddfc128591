#include "StoreFolioSession.h"

#include "ContentStore.h"
#include "SystemLog.h"

// TODO(store-operations): forward to the store's Folio operations once it has them.
namespace {

void logMissing(const QString &operation)
{
    logFailure(operation, QStringLiteral("Folio files are not available in this build"));
}

} // namespace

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
    logMissing(QStringLiteral("newFolio"));
}

bool StoreFolioSession::openFolio(const QUrl &)
{
    logMissing(QStringLiteral("openFolio"));
    return false;
}

bool StoreFolioSession::saveFolio(const QUrl &)
{
    logMissing(QStringLiteral("saveFolio"));
    return false;
}

void StoreFolioSession::writeBackup()
{
    logMissing(QStringLiteral("writeBackup"));
}
