#pragma once

#include "MakeEnvironment.h"
#include "MakePlan.h"
#include "MakeRunner.h"
#include "MakeTexts.h"

#include "model/AppSettings.h"
#include "platform/DetachableWorkers.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContentStore;
class Dialogs;

// The state and actions of the Make section's "Export files" tab: the ordered
// images and their verified source folder, the copy options and destination
// (studio settings, saved as soon as they change), the order folder's name,
// preview and readiness, and the Make run, whose copies run on a worker
// thread of this object's own while its extras, message and reveal happen on
// the main thread. Lives as long as the section's view; going, it waits a
// bounded while for copies under way and leaves them to end by themselves
// after that (an original on a share that stopped answering), nothing of the
// run reaching it once it has gone.
class MakeController : public QObject
{
    Q_OBJECT
public:
    MakeController(ContentStore &store, Dialogs &dialogs, MakeEnvironment environment, QObject *parent = nullptr);
    ~MakeController() override;

    ContentStore &store() const { return m_store; }
    const AppSettings &settings() const;

    // --- Section state ------------------------------------------------------
    const std::optional<QString> &locatedSource() const { return m_locatedSource; }
    bool running() const { return m_running; }
    // The text the section's alert shows; none while no alert is up.
    const std::optional<QString> &resultMessage() const { return m_resultMessage; }
    void setResultMessage(const std::optional<QString> &message);
    // Copies done and planned of the run under way.
    int progressDone() const { return m_progressDone; }
    int progressTotal() const { return m_progressTotal; }

    // --- Derived values (computed afresh on each call) ----------------------
    std::vector<ImageItem> orderedItems() const;
    std::optional<QString> sourceFolder() const;
    std::optional<makeplan::SourceCheck> sourceCheck() const;
    bool sourceVerified() const;
    std::optional<QString> destinationBase() const;
    QString folderName() const;
    std::optional<QString> orderFolderPath() const;
    std::vector<makeplan::PreviewLine> previewLines() const;
    makeplan::Readiness readiness() const;
    bool canMake() const { return readiness().canMake(); }
    QString blockingMessage() const { return readiness().blockingMessage(); }

    // --- Actions ----------------------------------------------------------------
    // Asks for the folder of the originals; takes it only when it holds every
    // ordered image's file, otherwise says so in the alert.
    void locateOriginals();
    // Asks for the folder to make order folders in.
    void chooseDestination();
    // Edits the studio settings in place; the store saves the change at the
    // next pass of the event loop.
    void editSettings(const std::function<void(AppSettings &)> &edit);
    bool hasSubfolder(const QString &key) const;
    void setSubfolder(const QString &key, bool on);
    // "Make folder": copies in the background, then writes the extras,
    // reveals the folder and reports, in one message that says too when no
    // file manager could show the folder. Does nothing unless canMake().
    void runMake();
    // How long the report waits for the file manager's answer; a later
    // "could not show" follows as a message of its own.
    static constexpr int revealWaitMs = 3000;
    // How long going waits for copies under way.
    static constexpr std::chrono::milliseconds copiesEndWithin { 2000 };
    void setRevealWait(int milliseconds) { m_revealWait.setInterval(milliseconds); }

signals:
    // Something the section shows may have changed.
    void changed();
    void runningChanged();
    void progressChanged();
    void resultMessageChanged();
    // A run has ended, reported or not.
    void runFinished();

private:
    using RunOutcome = Result<makerunner::Summary>;
    QDateTime now() const;
    // A folder from the open panel; none when cancelled.
    std::optional<QString> chooseFolder(const QString &message);
    void setRunning(bool running);
    void onRunDone(const RunOutcome &outcome);
    void finishMake(const QString &folder, const makerunner::Summary &result);
    void revealAnswered(const QString &folder, bool shown);
    // Ends the run with its message.
    void report(const QString &message);
    // Writes the order PDF and the Folio copy, each on a worker, one after
    // the other, then hands `done` what was saved.
    void writeExtras(const QString &folder, std::function<void(const maketexts::Extras &)> done);
    // Writes the Folio copy at path (none when empty), then hands `done`
    // extras with the Folio's outcome added.
    void writeFolio(const QString &path, maketexts::Extras extras, std::function<void(const maketexts::Extras &)> done);

    ContentStore &m_store;
    Dialogs &m_dialogs;
    MakeEnvironment m_env;
    std::optional<QString> m_locatedSource;
    bool m_running = false;
    std::optional<QString> m_resultMessage;
    int m_progressDone = 0;
    int m_progressTotal = 0;
    QString m_runFolder;
    // The finished run's message while it waits for the reveal's answer.
    std::optional<QString> m_pendingReport;
    QTimer m_revealWait;
    DetachableWorkers m_worker { this, 1, copiesEndWithin }; // last: it goes first, before what its answers use
};
