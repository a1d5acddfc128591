#include "SettingsConfirm.h"

#include "platform/Dialogs.h"

bool confirm(Dialogs &dialogs, const QString &title, const QString &message)
{
    AlertRequest request;
    request.title = title;
    request.informativeText = message;
    request.buttons = { QStringLiteral("Continue"), QStringLiteral("Cancel") };
    return dialogs.alert(request) == 0;
}
