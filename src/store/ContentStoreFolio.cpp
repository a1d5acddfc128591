// Folio files, autosave and backups.
#include "Backups.h"
#include "ContainedRemoval.h"
#include "ContentStore.h"
#include "FolioFile.h"
#include "StoragePaths.h"

#include "model/SystemLog.h"
#include "platform/QuitDeadline.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The paths a file is known by: its absolute path without "." or "..", and
// the one with every link resolved, of the file or, while there is none, of
// its folder.
QStringList pathsOf(const QString &file)
{
    const QFileInfo info(file);
    QStringList paths { QDir::cleanPath(info.absoluteFilePath()) };
    QString resolved = info.canonicalFilePath();
    if (resolved.isEmpty()) {
        const QString folder = info.absoluteDir().canonicalPath();
        if (!folder.isEmpty())
            resolved = QDir(folder).filePath(info.fileName());
    }
    if (!resolved.isEmpty())
        paths << resolved;
    return paths;
}

} // namespace

QStringList ContentStore::assetFolders() const
{
    return { m_env.paths.cacheFolder(), m_env.paths.cartFolder() };
}

void ContentStore::startFolioWrite(FolioData data, FolioWrite write, std::function<void(bool)> done)
{
    // Held from removal until the outcome is in (removeDueSessionFiles).
    QStringList pictures = foliofile::folioPicturePaths(data.items, data.cart);
    pictures.removeDuplicates();
    for (const QString &path : pictures)
        ++m_picturesBeingWritten[path];
    if (cartPicturesPending() == 0) {
        queueFolioWrite(std::move(data), std::move(pictures), std::move(write), std::move(done));
        return;
    }
    // A line added a moment ago has its picture still being drawn: the Folio
    // waits for it, so that it carries the line as the cart shows it once
    // the picture is in.
    ++m_folioWritesHeld;
    whenCartPicturesDrawn([this, data = std::move(data), pictures = std::move(pictures), write = std::move(write),
                              done = std::move(done)](const CartPictures &drawn) mutable {
        takeCartPictures(data.cart, drawn);
        QStringList withDrawn = foliofile::folioPicturePaths(data.items, data.cart);
        withDrawn.removeDuplicates();
        for (const QString &path : std::as_const(withDrawn)) {
            if (!pictures.contains(path))
                ++m_picturesBeingWritten[path];
        }
        queueFolioWrite(std::move(data), std::move(withDrawn), std::move(write), std::move(done));
        if (--m_folioWritesHeld > 0)
            return;
        std::vector<std::function<void()>> after;
        after.swap(m_afterHeldFolioWrites);
        for (std::function<void()> &then : after)
            m_folioWriter.afterWrites(std::move(then));
    });
}

void ContentStore::queueFolioWrite(FolioData data, QStringList pictures, FolioWrite write, std::function<void(bool)> done)
{
    m_folioWriter.write(
        [data = std::move(data), write = std::move(write)](const WriteWatch &watch) { return write(data, watch); },
        [this, pictures = std::move(pictures), done = std::move(done)](bool ok) {
            for (const QString &path : pictures) {
                const auto read = m_picturesBeingWritten.find(path);
                if (read != m_picturesBeingWritten.end() && --*read == 0)
                    m_picturesBeingWritten.erase(read);
            }
            if (done)
                done(ok);
        });
}

void ContentStore::afterFolioWrites(std::function<void()> then)
{
    if (m_folioWritesHeld > 0)
        m_afterHeldFolioWrites.push_back(std::move(then));
    else
        m_folioWriter.afterWrites(std::move(then));
}

bool ContentStore::waitForFolioWrites(std::chrono::milliseconds limit)
{
    const auto deadline = quitdeadline::Clock::now() + limit;
    // A write held for the cart pictures goes to the writer once they are in.
    const bool pictures = landCartPicturesUntil(deadline);
    const bool folios = m_folioWriter.waitForWrites(quitdeadline::timeLeft(deadline));
    // A Folio save's completion waits for the saved files too.
    const bool saves = m_saveWriter.waitUntilWritten(quitdeadline::timeLeft(deadline));
    return pictures && folios && saves && m_folioWritesHeld == 0;
}

bool ContentStore::writesLanded() const
{
    return m_unsaved == SavedFiles() && !m_saveWriter.unwritten() && folioWritesIdle() && cartPicturesPending() == 0;
}

bool ContentStore::waitForWritesUntil(std::chrono::steady_clock::time_point deadline)
{
    // The lines' pictures still being drawn first: each one in is saved with
    // its line. They get half the time left, so that what was asked for
    // before the quit is written within the rest: the Folio writes held for
    // them then go to the writer with the pictures that are in.
    const auto now = quitdeadline::Clock::now();
    const bool pictures = landCartPicturesUntil(now + std::max(deadline - now, quitdeadline::Clock::duration::zero()) / 2);
    endCartPictureWaits(true);
    flushPendingSave();
    const bool saved = m_saveWriter.waitUntilWritten(quitdeadline::timeLeft(deadline));
    const bool folios = m_folioWriter.waitForWrites(quitdeadline::timeLeft(deadline)) && m_folioWritesHeld == 0;
    if (saved && folios && pictures)
        return true;
    // A picture still being drawn may yet land as the store goes, and be
    // saved with its line: the store's end names those that did not.
    QStringList missing;
    const SavedFiles unwritten = m_saveWriter.unwritten();
    if (unwritten & SavedFile::globals)
        missing << QStringLiteral("\"globals.json\"");
    if (unwritten & SavedFile::library)
        missing << QStringLiteral("\"library.json\"");
    if (!folios)
        missing << QStringLiteral("a Folio or backup");
    if (missing.isEmpty())
        return false;
    systemlog::logSystem(QStringLiteral("not written when the program ended: ") + missing.join(QStringLiteral(", ")));
    return false;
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
    // Opening that file before the outcome is in would show what this write
    // is about to replace (folioBeingSaved).
    const QString saving = QFileInfo(destination.toLocalFile()).absoluteFilePath();
    m_foliosBeingSaved << saving;
    startFolioWrite(
        folioData(),
        [file = destination.toLocalFile(), folders = assetFolders(), write = m_env.writeFolio](const FolioData &data,
            const WriteWatch &watch) { return write(data, file, folders, watch, AtomicFile::Links::writeThrough); },
        [this, destination, saving, changes, session, done = std::move(done)](bool ok) {
            m_foliosBeingSaved.removeOne(saving);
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
    // and its files go to the writer before anything of the next one.
    flushPendingSave();
    ++m_sessionCount;
    applyFolioData(read.data);
    keepSessionFilesDueForRemoval();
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

bool ContentStore::folioBeingSaved(const QUrl &file) const
{
    if (m_foliosBeingSaved.isEmpty() || !file.isLocalFile())
        return false;
    // Compared when asked: a file written since, or a link made since, may
    // join two paths that did not meet when the save began.
    const QStringList opened = pathsOf(file.toLocalFile());
    return std::any_of(m_foliosBeingSaved.begin(), m_foliosBeingSaved.end(), [&opened](const QString &saving) {
        const QStringList saved = pathsOf(saving);
        return std::any_of(opened.begin(), opened.end(), [&saved](const QString &path) { return saved.contains(path); });
    });
}

FolioOpening ContentStore::readFolio(const QUrl &file)
{
    if (folioBeingSaved(file))
        return FolioOpening::stillBeingSaved;
    const std::optional<FolioReadResult> read = readFolioFile(file);
    if (!read)
        return FolioOpening::unreadable;
    applyOpenedFolio(*read, file);
    return FolioOpening::opened;
}

FolioOpening ContentStore::openFolio(const QUrl &file)
{
    // A file that cannot be opened changes nothing, and writes no backup
    // whose pruning would cost an older client's one.
    if (folioBeingSaved(file))
        return FolioOpening::stillBeingSaved;
    const std::optional<FolioReadResult> read = readFolioFile(file);
    if (!read)
        return FolioOpening::unreadable;
    writeBackup();
    applyOpenedFolio(*read, file);
    return FolioOpening::opened;
}

void ContentStore::newFolio()
{
    flushPendingSave();
    // The order's pictures, which emptying the order deletes, go only once
    // the backup has read them (removeSessionFiles).
    writeBackup();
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
        folioData(),
        [folder = m_env.paths.backupsFolder(), time, keep = backups::backupKeepCount(m_env.preferences), folders = assetFolders(),
            write = m_env.writeFolio](const FolioData &data, const WriteWatch &watch) {
            return backups::writeBackup(data, folder, time, keep, folders, watch, write);
        },
        [this, time](bool ok) {
            m_backupPending = false;
            if (ok)
                m_lastBackup = time;
        });
}

QSet<QString> ContentStore::sessionPictures() const
{
    const QStringList paths = foliofile::folioPicturePaths(m_items, m_cart);
    return QSet<QString>(paths.begin(), paths.end());
}

void ContentStore::removeDueSessionFiles(const QStringList &paths, const QString &folder)
{
    QStringList stillRead;
    const QSet<QString> inSession = sessionPictures();
    for (const QString &path : paths) {
        // Called off by a Folio opened meanwhile, or gone at an earlier turn.
        if (!m_removalsDue.contains(path))
            continue;
        if (inSession.contains(path)) {
            m_removalsDue.remove(path);
            continue;
        }
        // Read later on a thread of its own (an order PDF): it goes once the
        // hold has gone (releasePictures).
        if (isPictureHeld(path))
            continue;
        // A Folio write queued after the removal reads it: after that write.
        if (m_picturesBeingWritten.contains(path) && !folioWritesIdle()) {
            stillRead << path;
            continue;
        }
        m_removalsDue.remove(path);
        containedremoval::removeFileWithin(path, assetFolders());
    }
    if (!stillRead.isEmpty())
        afterFolioWrites([this, stillRead, folder] { removeDueSessionFiles(stillRead, folder); });
    else if (!folder.isEmpty())
        QDir().rmdir(folder); // only when nothing else is in it
}

void ContentStore::removeUnlessHeld(const QString &path)
{
    // Held for an order PDF still to be drawn: once it has been
    // (releasePictures).
    if (isPictureHeld(path))
        m_removalsDue.insert(path);
    else
        containedremoval::removeFileWithin(path, assetFolders());
}

void ContentStore::keepSessionFilesDueForRemoval()
{
    if (m_removalsDue.isEmpty())
        return;
    const QSet<QString> used = sessionPictures();
    m_removalsDue.removeIf([&used](const QString &path) { return used.contains(path); });
}

void ContentStore::removeSessionFiles(const QStringList &paths)
{
    // Another photo or line may share a file: a Folio opened twice, or a
    // digital-file line showing its photo's thumbnail.
    const QSet<QString> inSession = sessionPictures();
    QStringList unused;
    for (const QString &path : paths) {
        if (!path.isEmpty() && !inSession.contains(path) && !unused.contains(path))
            unused << path;
    }
    if (unused.isEmpty())
        return;
    if (folioWritesIdle()) {
        for (const QString &path : std::as_const(unused))
            removeUnlessHeld(path);
        return;
    }
    // A Folio being written may still read these files, and so may the
    // writes queued after this call; a Folio opened since may have brought
    // them back into the session.
    for (const QString &path : std::as_const(unused))
        m_removalsDue.insert(path);
    afterFolioWrites([this, unused] { removeDueSessionFiles(unused); });
}
