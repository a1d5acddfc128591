#pragma once

#include "cloud/UpdateChecker.h"
#include "platform/Dialogs.h"

#include <QString>
#include <QUrl>

#include <functional>

class AppNotifications;
class FolioSession;

// The menu commands: the Folio group, "Import Images…", "Settings…" and
// "Check for Updates…". Alerts and panels go through Dialogs; the commands
// keep no state of their own.
class FolioCommands
{
public:
    static inline const QString folioSuffix = QStringLiteral("qfo");
    static inline const QString folioNameFilter = QStringLiteral("Kestova Folio (*.qfo)");
    static inline const QString untitledName = QStringLiteral("Untitled.qfo");

    // Runs the release check and calls answer with what it found.
    using UpdateCheck = std::function<void(std::function<void(UpdateChecker::Outcome)> answer)>;

    FolioCommands(FolioSession &session, Dialogs &dialogs, AppNotifications &notifications, UpdateCheck checkForUpdates);

    // "New Folio": asks first.
    void confirmNewFolio();
    // "Open Folio…": the opened Folio replaces the session without asking (a
    // backup of it is written first); a file still being saved is not opened.
    void openFolio();
    // "Save Folio": to the current Folio without a panel, else as "Save Folio As…".
    void saveFolio();
    // "Save Folio As…"
    void saveFolioAs();
    // "Import Images…"
    void importImages();
    // "Settings…"
    void openSettings();
    // "Check for Updates…": always answers. A newer release shows as the update
    // card; otherwise an alert says the program is up to date or that the
    // check failed.
    void checkForUpdates();

    static AlertRequest newFolioAlert();
    static AlertRequest openFailedAlert();
    static AlertRequest stillBeingSavedAlert();
    static AlertRequest saveFailedAlert();
    static AlertRequest upToDateAlert();
    static AlertRequest updateCheckFailedAlert();
    static OpenPanelRequest openPanelRequest();
    static SavePanelRequest savePanelRequest();

private:
    // Saves in the background; a failure is told once the write has ended.
    void saveTo(const QUrl &file);

    FolioSession &m_session;
    Dialogs &m_dialogs;
    AppNotifications &m_notifications;
    UpdateCheck m_checkForUpdates;
};
