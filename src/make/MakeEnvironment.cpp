#include "MakeEnvironment.h"

#include "platform/FileReveal.h"
#include "order/OrderPDF.h"

MakeEnvironment MakeEnvironment::standard(const ContentStore &store)
{
    MakeEnvironment environment;
    environment.writeOrderPDF = [&store](const QString &path, const QDateTime &now) {
        return ::writeOrderPDF(store, path, now);
    };
    environment.reveal = revealInFileManager;
    return environment;
}
