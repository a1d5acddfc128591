#pragma once

#include "BackendClient.h"
#include "UpdateInfo.h"

#include <QObject>

#include <functional>
#include <optional>

// Compares the running version with the backend's release row and holds the
// update to offer, if any. Main thread only. The main window owns one, runs
// check() when it is first shown signed in and at every sign-in, and shows the
// update card while update() holds a value.
class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    static inline const QString releaseTable = QStringLiteral("app_releases");
    static inline const QString releaseRowId = QStringLiteral("kestovaviewer");
    static inline const QString releaseColumns = QStringLiteral("latest_version,min_version,beta_enabled,download_url,message");

    // Checks the running program's appVersion().
    explicit UpdateChecker(BackendClient &backend, QObject *parent = nullptr);
    UpdateChecker(BackendClient &backend, const QString &runningVersion, QObject *parent = nullptr);

    // What one check found out.
    enum class Outcome {
        // A newer release is offered (update() holds it).
        updateOffered,
        // The backend lists no release to offer this version.
        upToDate,
        // The release list could not be read.
        couldNotCheck,
    };

    const std::optional<UpdateInfo> &update() const { return m_update; }
    // The card's dismissal sets none.
    void setUpdate(const std::optional<UpdateInfo> &update);

    // Reads the release row and decides; then calls done with the outcome. A
    // failed request is logged, and it, like an answer without a row, leaves
    // update() as it was.
    void check(std::function<void(Outcome)> done = {});

    BackendRequest releaseRequest() const;

signals:
    void updateChanged();

private:
    BackendClient &m_backend;
    QString m_runningVersion;
    std::optional<UpdateInfo> m_update;
};
