/*
 * Builds the program's environment: one shared OrderExportController writes order PDFs and stays
 * alive with every copy; reveal uses the file manager; now and runCopies keep their defaults.
 */
#include "MakeEnvironment.h"

#include "order/OrderExportController.h"
#include "platform/FileReveal.h"

#include <memory>

MakeEnvironment MakeEnvironment::standard(const ContentStore &store)
{
    MakeEnvironment environment;
    auto exports = std::make_shared<OrderExportController>(store);
    environment.writeOrderPDF = [exports](const QString &path, const QDateTime &now, PdfAnswer answer) {
        exports->writePDF(path, now, std::move(answer));
    };
    environment.reveal = filereveal::revealInFileManagerAnswered;
    return environment;
}
