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
    return orderPDFFileName(m_store.customerName(), at);
}

QString OrderExportController::lightBlueFileName(const QDateTime &at) const
{
    return orderXMLFileName(m_store.customerName(), at);
}

std::optional<QString> OrderExportController::writePDF(const QString &path, const QDateTime &at) const
{
    if (!writeOrderPDF(m_store, path, at))
        return pdfFailedText;
    return std::nullopt;
}

std::optional<QString> OrderExportController::writeLightBlue(const QString &path, const QDateTime &at) const
{
    if (!writeOrderXML(orderXmlInput(m_store, at), path))
        return lightBlueFailedText;
    return std::nullopt;
}
