/*
 * Holds the update offer and refreshes it from one backend row per check. check() sends
 * releaseRequest(), reads the reply against the running version, and changes the offer only
 * through setUpdate, which emits updateChanged only when the value really differs.
 */
#include "UpdateChecker.h"

#include "ReleaseRow.h"
#include "VersionInfo.h"

#include "model/SystemLog.h"

UpdateChecker::UpdateChecker(BackendClient &backend, QObject *parent)
    : UpdateChecker(backend, versioninfo::appVersion(), parent)
{
}

UpdateChecker::UpdateChecker(BackendClient &backend, const QString &runningVersion, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
    , m_runningVersion(runningVersion)
{
}

void UpdateChecker::setUpdate(const std::optional<UpdateInfo> &update)
{
    if (update == m_update)
        return;
    m_update = update;
    emit updateChanged();
}

BackendRequest UpdateChecker::releaseRequest() const
{
    return m_backend.readNamedRow(releaseTable, releaseRowId, releaseColumns);
}

void UpdateChecker::check(std::function<void(Outcome)> done)
{
    m_backend.send(releaseRequest(), this, [this, done = std::move(done)](const BackendReply &reply) {
        const Result<ReleaseAnswer> answer = ReleaseAnswer::fromReply(reply, m_runningVersion);
        // Starts as couldNotCheck, so a failed answer, or one with neither a row nor a listing,
        // reports that.
        Outcome outcome = Outcome::couldNotCheck;
        if (!answer) {
            systemlog::logFailure(QStringLiteral("update check"), answer.error());
        } else if (answer->row) {
            setUpdate(releaserow::decideUpdate(*answer->row, m_runningVersion));
            // Read after setUpdate so it reflects the decision just made, which may also clear an
            // earlier offer.
            outcome = m_update ? Outcome::updateOffered : Outcome::upToDate;
        } else if (answer->listed) {
            // Nothing listed: an offer made earlier stands.
            outcome = m_update ? Outcome::updateOffered : Outcome::upToDate;
        }
        if (done)
            done(outcome);
    });
}
