#include "SettingsConfirm.h"

#include "platform/Dialogs.h"

namespace settingsconfirm {

bool confirm(Dialogs &dialogs, const QString &title, const QString &message)
{
    // Both forced directions overwrite one side's settings.
    const AlertRequest request = dialogs::destructiveQuestion(
        title, message, QStringLiteral("Continue"), QStringLiteral("Cancel"), AlertStyle::Informational);
    return dialogs.alert(request) == 0;
}

} // namespace settingsconfirm
