#include "OrderExportController.h"

#include "OrderPDF.h"
#include "OrderTexts.h"
#include "OrderXml.h"

#include "store/ContentStore.h"
#include "store/StoreEnvironment.h"

OrderExportController::OrderExportController(const ContentStore &store)
    : m_store(store)
{
}

QDateTime OrderExportController::now() const
{
    const StoreEnvironment &environment = m_store.environment();
    return environment.now ? environment.now() : QDateTime::currentDateTime();
}

QString OrderExportController::pdfFileName(const QDateTime &at) const
{
    return ordertexts::orderPDFFileName(m_store.customerName(), at);
}

QString OrderExportController::lightBlueFileName(const QDateTime &at) const
{
    return ordertexts::orderXMLFileName(m_store.customerName(), at);
}

Result<void> OrderExportController::writePDF(const QString &path, const QDateTime &at) const
{
    if (!orderpdf::writeOrderPDF(m_store, path, at))
        return Failure { pdfFailedText };
    return {};
}

Result<void> OrderExportController::writeLightBlue(const QString &path, const QDateTime &at) const
{
    if (!orderxml::writeOrderXML(orderxml::orderXmlInput(m_store, at), path))
        return Failure { lightBlueFailedText };
    return {};
}
