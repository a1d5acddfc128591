#pragma once

#include "ManualPushTimer.h"

#include "cloud/AuthManager.h"
#include "cloud/BackendClient.h"
#include "cloud/FileTokenStore.h"
#include "cloud/SettingsSync.h"
#include "platform/Preferences.h"
#include "store/ContentStore.h"
#include "store/StoragePaths.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>
#include <memory>

// One of a studio's computers in a test: its own data folder, preferences,
// token file, store, account session and settings sync, all on a clock the
// test sets.
struct StudioComputer
{
    // globalsAtStart: the bytes of "globals.json" when the store loads; none
    // when empty.
    explicit StudioComputer(BackendClient &backend, const QByteArray &globalsAtStart = {});
    ~StudioComputer();

    bool signUp(const QString &email);
    bool signIn(const QString &email);
    // Runs a sync operation (sync, forceUpload, forceDownload) to its end.
    bool run(void (SettingsSync::*operation)(SettingsSync::Done));
    // Fires the pending push (moving the clock to its deadline) and waits for it.
    bool firePush();
    // A studio file in one of the data folder's subfolders.
    QString makeFile(const QString &folder, const QString &name, const QByteArray &bytes);
    // Sets the company name and persists, as the settings pane does.
    void setCompany(const QString &name);
    // A new settings sync over the same data folder and preferences, as after
    // a restart, once the old one has written its record of uploads;
    // whileStopped runs between the two. It syncs with the same row.
    bool restartSync(const std::function<void()> &whileStopped = {});
    // Writes the account's row with this computer's payload and the stamp as
    // versions before the row's list of files did: the payload alone.
    bool writeRowAsOlderVersions(const QDateTime &stamp);
    static QByteArray read(const QString &path);
    // Every file under the computer's own temporary folder.
    QStringList allFiles() const;

    QTemporaryDir dir;
    QDateTime clock = QDateTime(QDate(2026, 3, 1), QTime(9, 30, 5, 123), Qt::UTC);
    std::unique_ptr<StoragePaths> paths;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<FileTokenStore> tokens;
    std::unique_ptr<AuthManager> auth;
    std::unique_ptr<ContentStore> store;
    ManualPushTimer *timer = nullptr;
    std::unique_ptr<SettingsSync> sync;

private:
    void makeSync(BackendClient &backend);

    BackendClient *m_backend;
};
