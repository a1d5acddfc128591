#include "MakeEnvironment.h"

#include "order/OrderPDF.h"
#include "platform/FileReveal.h"

MakeEnvironment MakeEnvironment::standard(const ContentStore &store)
{
    MakeEnvironment environment;
    environment.writeOrderPDF
        = [&store](const QString &path, const QDateTime &now) { return orderpdf::writeOrderPDF(store, path, now); };
    environment.reveal = filereveal::revealInFileManager;
    return environment;
}
