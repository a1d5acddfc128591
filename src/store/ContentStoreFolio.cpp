// Folio files, autosave and backups.
#include "ContentStore.h"

#include "Backups.h"
#include "FolioFile.h"
#include "StoragePaths.h"

bool ContentStore::saveFolio(const QUrl &destination)
{
    if (!destination.isLocalFile())
        return false;
    if (!writeFolio(folioData(), destination.toLocalFile()))
        return false;
    setCurrentFolioURL(destination);
    markFolioClean();
    m_lastAutosave = now();
    return true;
}

bool ContentStore::readFolio(const QUrl &file)
{
    if (!file.isLocalFile())
        return false;
    const std::optional<FolioReadResult> read
        = ::readFolio(file.toLocalFile(), m_env.paths.cacheFolder(), m_env.paths.cartFolder());
    if (!read)
        return false;
    applyFolioData(read->data);
    saveLibrary();
    if (read->form == FolioForm::archive) {
        setCurrentFolioURL(file);
        markFolioClean();
        m_lastAutosave = now();
    } else {
        // Saving over the older form would turn it into an archive behind the
        // photographer's back.
        setCurrentFolioURL(QUrl());
    }
    return true;
}

bool ContentStore::openFolio(const QUrl &file)
{
    writeBackup();
    return readFolio(file);
}

void ContentStore::newFolio()
{
    writeBackup();
    setItems({});
    setShuffledOrder({});
    setFolioTags({});
    setCurrentFolioURL(QUrl());
    m_bucketingStarted = false;
    markFolioClean();
    clearOrder(); // persists, which marks the new session changed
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
    // A failed save changes nothing, so the next tick tries again.
    if (autosaveDue(safetyNetState(), now()))
        saveFolio(m_currentFolioURL);
}

void ContentStore::backupTick()
{
    if (backupDue(safetyNetState(), now()))
        writeBackup();
}

void ContentStore::writeBackup()
{
    const QDateTime time = now();
    if (::writeBackup(folioData(), m_env.paths.backupsFolder(), time, m_env.preferences))
        m_lastBackup = time;
}
