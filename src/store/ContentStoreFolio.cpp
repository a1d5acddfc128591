// Folio files, autosave and backups.
#include "Backups.h"
#include "ContentStore.h"
#include "FolioFile.h"
#include "StoragePaths.h"

#include <QMutexLocker>

#include <exception>
#include <new>

QStringList ContentStore::assetFolders() const
{
    return { m_env.paths.cacheFolder(), m_env.paths.cartFolder() };
}

void ContentStore::startFolioWrite(std::function<bool()> write, std::function<void(bool)> done)
{
    // One worker thread: writes finish in the order they were started.
    m_folioWriter.start([this, write = std::move(write), done = std::move(done)]() mutable {
        bool ok = false;
        try {
            ok = write();
        } catch (const std::exception &) { // no memory: a failed write like any other
            ok = false;
        }
        {
            const QMutexLocker lock(&m_finishedWritesMutex);
            m_finishedWrites.push_back({ std::move(done), ok });
        }
        QMetaObject::invokeMethod(this, &ContentStore::deliverFinishedWrites, Qt::QueuedConnection);
    });
}

void ContentStore::deliverFinishedWrites()
{
    std::vector<FinishedWrite> finished;
    {
        const QMutexLocker lock(&m_finishedWritesMutex);
        finished.swap(m_finishedWrites);
    }
    for (FinishedWrite &write : finished) {
        if (write.done)
            write.done(write.ok);
    }
}

void ContentStore::finishFolioWrites()
{
    m_folioWriter.waitForDone();
    deliverFinishedWrites();
}

void ContentStore::waitForFolioWrites()
{
    finishFolioWrites();
    // A Folio save's completion waits for the saved files too.
    m_saveWriter.waitUntilWritten(SaveWriter::shutdownLimit);
}

void ContentStore::saveFolio(const QUrl &destination, std::function<void(bool)> done)
{
    if (!destination.isLocalFile()) {
        if (done)
            done(false);
        return;
    }
    flushPendingSave();
    const quint64 changes = m_changeCount;
    const quint64 session = m_sessionCount;
    const QString path = destination.toLocalFile();
    startFolioWrite([data = folioData(), path, folders = assetFolders()] { return foliofile::writeFolio(data, path, folders); },
        [this, destination, changes, session, done = std::move(done)](bool ok) {
            // Another session opened meanwhile keeps its own Folio and state.
            if (ok && session == m_sessionCount) {
                setCurrentFolioURL(destination);
                // A change made while the file was written is not in it.
                if (changes == m_changeCount)
                    markFolioClean();
                m_lastAutosave = now();
            }
            if (!done)
                return;
            // The session's own files are written by then too.
            m_saveWriter.whenWritten([done, ok] { done(ok); });
        });
}

std::optional<FolioReadResult> ContentStore::readFolioFile(const QUrl &file) const
{
    if (!file.isLocalFile())
        return std::nullopt;
    return foliofile::readFolio(file.toLocalFile(), m_env.paths.cacheFolder(), m_env.paths.cartFolder());
}

void ContentStore::applyOpenedFolio(const FolioReadResult &read, const QUrl &file)
{
    // Its Folio mark and after-save callback belong to the closing session,
    // and its files are written before anything of the next one.
    waitForSaves();
    ++m_sessionCount;
    applyFolioData(read.data);
    saveLibrary();
    if (read.form == FolioForm::archive) {
        setCurrentFolioURL(file);
        markFolioClean();
        m_lastAutosave = now();
    } else {
        // Saving over the older form would turn it into an archive behind the
        // photographer's back.
        setCurrentFolioURL(QUrl());
    }
    emit sessionReplaced();
}

bool ContentStore::readFolio(const QUrl &file)
{
    const std::optional<FolioReadResult> read = readFolioFile(file);
    if (!read)
        return false;
    applyOpenedFolio(*read, file);
    return true;
}

bool ContentStore::openFolio(const QUrl &file)
{
    // A file that cannot be opened changes nothing, and writes no backup
    // whose pruning would cost an older client's one.
    const std::optional<FolioReadResult> read = readFolioFile(file);
    if (!read)
        return false;
    writeBackup();
    applyOpenedFolio(*read, file);
    return true;
}

void ContentStore::newFolio()
{
    waitForSaves();
    writeBackup();
    // Emptying the order deletes the cart pictures the backup still reads.
    finishFolioWrites();
    ++m_sessionCount;
    setItems({});
    setShuffledOrder({});
    setFolioTags({});
    setCurrentFolioURL(QUrl());
    m_bucketingStarted = false;
    markFolioClean();
    clearOrder(); // saves, which marks the new session changed
    emit sessionReplaced();
}

void ContentStore::startAutosaveTimer()
{
    m_autosaveTimer.start();
}

SafetyNetState ContentStore::safetyNetState() const
{
    SafetyNetState state;
    state.bucketingStarted = m_bucketingStarted;
    state.folioDirty = m_folioDirty;
    state.hasCurrentFolio = !m_currentFolioURL.isEmpty();
    state.hasContent = !m_items.empty() || !m_cart.empty();
    state.autosaveMinutes = m_settings.autosaveMinutes;
    state.lastAutosave = m_lastAutosave;
    state.lastBackup = m_lastBackup;
    return state;
}

void ContentStore::runSafetyNets()
{
    autosaveTick();
    backupTick();
}

void ContentStore::autosaveTick()
{
    // A failed save changes nothing, so the next tick tries again; one still
    // being written is not started twice.
    if (m_autosavePending || !safetynet::autosaveDue(safetyNetState(), now()))
        return;
    m_autosavePending = true;
    saveFolio(m_currentFolioURL, [this](bool) { m_autosavePending = false; });
}

void ContentStore::backupTick()
{
    if (!m_backupPending && safetynet::backupDue(safetyNetState(), now()))
        writeBackup();
}

void ContentStore::writeBackup()
{
    if (m_items.empty() && m_cart.empty())
        return;
    const QDateTime time = now();
    m_backupPending = true;
    startFolioWrite(
        [data = folioData(), folder = m_env.paths.backupsFolder(), time, keep = backups::backupKeepCount(m_env.preferences),
            folders = assetFolders()] { return backups::writeBackup(data, folder, time, keep, folders); },
        [this, time](bool ok) {
            m_backupPending = false;
            if (ok)
                m_lastBackup = time;
        });
}
