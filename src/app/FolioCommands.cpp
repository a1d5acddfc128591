/*
 * Carries out the menu commands by pairing FolioSession operations with Dialogs alerts and panels,
 * and by posting import and settings requests through AppNotifications. The static builders give
 * each alert and panel its text and options. Saving asks for a file through the panel when the
 * session has none, then writes through saveTo, and the failure alert comes later from the
 * session's callback. The update check runs only when a checker function was given, and its
 * outcome picks the alert shown.
 */
#include "FolioCommands.h"

#include "AppNotifications.h"
#include "FolioSession.h"

#include "cloud/VersionInfo.h"

#include <QUrl>

FolioCommands::FolioCommands(
    FolioSession &session, Dialogs &dialogs, AppNotifications &notifications, UpdateCheck checkForUpdates)
    : m_session(session)
    , m_dialogs(dialogs)
    , m_notifications(notifications)
    , m_checkForUpdates(std::move(checkForUpdates))
{
}

AlertRequest FolioCommands::newFolioAlert()
{
    // Clears the unsaved photos and cart.
    return dialogs::destructiveQuestion(QStringLiteral("Start a new Folio?"),
        QStringLiteral("Clears the current photos and cart. Your frame library and settings are "
                       "kept. Save first if you want to keep this work."),
        QStringLiteral("New Folio"), QStringLiteral("Cancel"), AlertStyle::Informational);
}

AlertRequest FolioCommands::openFailedAlert()
{
    AlertRequest request;
    request.title = QStringLiteral("Folio");
    request.informativeText = QStringLiteral("That file could not be opened as a Folio.");
    return request;
}

AlertRequest FolioCommands::stillBeingSavedAlert()
{
    AlertRequest request;
    request.title = QStringLiteral("Folio");
    request.informativeText = QStringLiteral("That Folio is still being saved. Try again in a moment.");
    return request;
}

AlertRequest FolioCommands::saveFailedAlert()
{
    AlertRequest request;
    request.title = QStringLiteral("Folio");
    request.informativeText = QStringLiteral("The Folio could not be saved.");
    return request;
}

AlertRequest FolioCommands::upToDateAlert()
{
    AlertRequest request;
    request.title = QStringLiteral("You're up to date.");
    request.informativeText
        = QStringLiteral("Kestova ") + versioninfo::versionLabel() + QStringLiteral(" is the newest version.");
    return request;
}

AlertRequest FolioCommands::updateCheckFailedAlert()
{
    AlertRequest request;
    request.title = QStringLiteral("Kestova could not check for updates.");
    request.informativeText = QStringLiteral("The update service could not be reached. Check the internet connection "
                                             "and try again.");
    request.style = AlertStyle::Warning;
    return request;
}

OpenPanelRequest FolioCommands::openPanelRequest()
{
    OpenPanelRequest request;
    request.message = QStringLiteral("Open a Kestova Folio (.qfo)");
    request.chooseFiles = true;
    request.chooseFolders = false;
    request.multipleSelection = false;
    request.nameFilters = { folioNameFilter };
    return request;
}

SavePanelRequest FolioCommands::savePanelRequest()
{
    SavePanelRequest request;
    request.message = QStringLiteral("Save this Folio (images, frames, cart and settings)");
    // Always this name, whatever the current Folio or customer is called.
    request.proposedName = untitledName;
    request.nameFilters = { folioNameFilter };
    request.defaultSuffix = folioSuffix;
    return request;
}

void FolioCommands::confirmNewFolio()
{
    // Only an answer of 0 goes on; any other answer leaves the session as it is.
    if (m_dialogs.alert(newFolioAlert()) != 0)
        return;
    m_session.newFolio();
}

void FolioCommands::openFolio()
{
    const QStringList chosen = m_dialogs.openPanel(openPanelRequest());
    // An empty result or an empty first path opens nothing; only the first path is read, since the
    // request turns multiple selection off.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    // Every FolioOpening case returns, and "opened" needs no alert because the session already
    // shows the new Folio.
    switch (m_session.openFolio(QUrl::fromLocalFile(chosen.first()))) {
    case FolioOpening::opened:
        return;
    case FolioOpening::unreadable:
        m_dialogs.alert(openFailedAlert());
        return;
    case FolioOpening::stillBeingSaved:
        // What it shows now would be older than what that save writes.
        m_dialogs.alert(stillBeingSavedAlert());
        return;
    }
}

void FolioCommands::saveFolio()
{
    const QUrl current = m_session.currentFolioURL();
    // With no current file there is nothing to save over, so the save panel asks for one.
    if (current.isEmpty()) {
        saveFolioAs();
        return;
    }
    saveTo(current);
}

void FolioCommands::saveFolioAs()
{
    const std::optional<QString> chosen = m_dialogs.savePanel(savePanelRequest());
    // No choice, or an empty path, saves nothing and shows no alert.
    if (!chosen || chosen->isEmpty())
        return;
    saveTo(QUrl::fromLocalFile(*chosen));
}

void FolioCommands::saveTo(const QUrl &file)
{
    // The lambda captures the Dialogs reference rather than this, so a result that arrives later
    // touches only m_dialogs, which must still be alive then.
    m_session.saveFolio(file, [&dialogs = m_dialogs](bool ok) {
        if (!ok)
            dialogs.alert(saveFailedAlert());
    });
}

void FolioCommands::importImages()
{
    m_notifications.postImportImages();
}

void FolioCommands::openSettings()
{
    m_notifications.postOpenSettings();
}

void FolioCommands::checkForUpdates()
{
    // With an empty checker the command returns at once and shows no alert.
    if (!m_checkForUpdates)
        return;
    // The answer captures this, so the commands object must outlive the check it started.
    m_checkForUpdates([this](UpdateChecker::Outcome result) {
        switch (result) {
        case UpdateChecker::Outcome::updateOffered:
            // The update card says it.
            return;
        case UpdateChecker::Outcome::upToDate:
            m_dialogs.alert(upToDateAlert());
            return;
        case UpdateChecker::Outcome::couldNotCheck:
            m_dialogs.alert(updateCheckFailedAlert());
            return;
        }
    });
}
