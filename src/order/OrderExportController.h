#pragma once

#include "model/Result.h"

#include <QDateTime>
#include <QString>

class ContentStore;

// The cart's exports that write a file: the order PDF and the Light Blue
// order XML, each from the order as the store holds it at that moment. The
// cart sheet asks for the path, calls one of these and shows what comes back;
// nothing here needs a widget. The files are written where the call runs, as
// one atomic replacement each.
class OrderExportController
{
public:
    static inline const QString pdfFailedText = QStringLiteral("Sorry \u2014 the PDF could not be created.");
    static inline const QString lightBlueFailedText = QStringLiteral("Sorry \u2014 the Light Blue export could not be created.");

    explicit OrderExportController(const ContentStore &store);

    // The moment of an export: the store's clock, else the system's. One
    // moment serves the proposed name, the order number and the date.
    QDateTime now() const;
    // The names proposed for the files: the customer and the day of at.
    QString pdfFileName(const QDateTime &at) const;
    QString lightBlueFileName(const QDateTime &at) const;

    // Writes the file at path with at as the order's moment; a failure's
    // text is the one to show (nothing then takes the name).
    Result<void> writePDF(const QString &path, const QDateTime &at) const;
    Result<void> writeLightBlue(const QString &path, const QDateTime &at) const;

private:
    const ContentStore &m_store;
};
