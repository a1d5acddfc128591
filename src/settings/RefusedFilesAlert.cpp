/*
 * Turns the files a studio import refused into a single warning alert, and wraps that alert as the
 * callback an import is given. With one file, the title names the file and the body gives its
 * reason. With several, the title counts them and the body has one line per file.
 */
#include "RefusedFilesAlert.h"

#include "platform/Dialogs.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace refusedfilesalert {

void alertRefusedFiles(Dialogs &dialogs, const RefusedFiles &refused)
{
    if (refused.empty())
        return;
    AlertRequest alert;
    alert.style = AlertStyle::Warning;
    if (refused.size() == 1) {
        alert.title = QStringLiteral("\u201C%1\u201D could not be added").arg(refused.front().name);
        alert.informativeText = refused.front().reason + QLatin1Char('.');
    } else {
        alert.title = QStringLiteral("%1 files could not be added").arg(refused.size());
        QStringList lines;
        for (const RefusedFile &file : refused)
            lines << QStringLiteral("\u201C%1\u201D: %2.").arg(file.name, file.reason);
        alert.informativeText = lines.join(QLatin1Char('\n'));
    }
    dialogs.alert(alert);
}

std::function<void(RefusedFiles)> alertWhenDone(Dialogs &dialogs, QObject *from)
{
    // QPointer goes null once `from` is destroyed, so the callback stays silent then; `dialogs` is
    // held by reference and must outlive it.
    return [&dialogs, from = QPointer<QObject>(from)](const RefusedFiles &refused) {
        if (from)
            alertRefusedFiles(dialogs, refused);
    };
}

} // namespace refusedfilesalert
