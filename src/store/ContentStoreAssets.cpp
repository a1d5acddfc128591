// The studio's own files: room photos, logo, welcome slides, intro song,
// songs and frame swatches, copied into the data folder and named in the
// studio settings.
#include "ContentStore.h"
#include "ImageImport.h"
#include "OutsidePicture.h"
#include "RegularFile.h"
#include "SongDuration.h"
#include "StorageNames.h"
#include "StoragePaths.h"
#include "StudioFiles.h"

#include "model/FileNames.h"
#include "model/SwatchName.h"
#include "model/SystemLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

using CopyFile = std::function<Result<void>(const QString &source, const QString &target)>;

// The file's own name when it is a plain one; a URL that names no file of
// its own (a folder path ending in "..", say) gives none.
std::optional<QString> ownFileName(const QUrl &file)
{
    const QString name = filenames::lastPathComponent(file.toLocalFile());
    if (!file.isLocalFile() || !filenames::isPlainFileName(name))
        return std::nullopt;
    return name;
}

// The path a stored studio name stands for in its folder, or none.
std::optional<QString> storedPath(const QString &folder, const std::optional<QString> &stored)
{
    // An unset setting and an empty one both mean no file in use.
    if (!stored || stored->isEmpty())
        return std::nullopt;
    // Only the setting's last path component is kept, so a setting holding a whole path still
    // resolves inside folder. filePathInFolder may itself give none.
    return filenames::filePathInFolder(folder, filenames::lastPathComponent(*stored));
}

CopyFile copierOf(const StoreEnvironment &env)
{
    // The copier is returned by value, and each worker lambda captures it. The copy thread then
    // calls it without reaching back into m_env.
    return env.copyStudioFile ? env.copyStudioFile : CopyFile(studiofiles::copyFileReplacing);
}

// On the studio copy thread: copies file into folder under name, unless it
// is the file at inUse already (false then).
Result<bool> copyUnlessInUse(
    const CopyFile &copy, const QUrl &file, const QString &folder, const QString &name, const std::optional<QString> &inUse)
{
    // False is success with nothing done: the source already is the file in use, so the setting
    // needs no change and nothing may be deleted.
    if (inUse && studiofiles::isSameFile(file.toLocalFile(), *inUse))
        return false;
    // A name that filenames::filePathInFolder will not place in folder is a failure, not a skip.
    const std::optional<QString> target = filenames::filePathInFolder(folder, name);
    if (!target)
        return Failure { QStringLiteral("not a plain file name") };
    if (const Result<void> copied = copy(file.toLocalFile(), *target); !copied)
        return Failure { copied.error() };
    return true;
}

// Deletes a copy whose outcome is not taken (its name is its own: nothing
// else is named so).
void removeCopy(const QString &folder, const QString &name, const Result<bool> &copied)
{
    // Only a true outcome left a new file under name. A false one means the file there is the one
    // in use, so it must stay.
    if (copied && *copied)
        studiofiles::removeStudioFile(folder, name);
}

// Logs a copy that failed and adds its file to the refused ones.
void noteRefusal(RefusedFiles &refused, const QUrl &file, const Result<bool> &copied, const QString &logPrefix)
{
    // Both true and false are successes and add nothing.
    if (copied)
        return;
    systemlog::logSystem(logPrefix + copied.error());
    // The refusal is listed under the source's own last path component, not the stored name, so
    // the user sees the file they chose.
    refused.push_back({ filenames::lastPathComponent(file.toLocalFile()), copied.error() });
}

// Runs copy on the studio copy thread and land with its outcome on the
// store's thread; when the store has gone, or the copy was let go, dropped
// (if any) runs on the copy thread instead.
template <class T>
quint64 startStudioCopy(
    DetachableWorkers &workers, std::function<T()> copy, std::function<void(T)> land, std::function<void(const T &)> dropped = {})
{
    // The returned job number is what DetachableWorkers::letGo takes to give this copy up.
    return workers.start([copy = std::move(copy), land = std::move(land), dropped = std::move(dropped)] {
        // The outcome is shared so that deliver and dropped can both reach it; deliver moves it
        // out, while dropped only reads it.
        auto outcome = std::make_shared<T>(copy());
        DetachableWorkers::Reply reply;
        reply.deliver = [land, outcome] { land(std::move(*outcome)); };
        // With no dropped given, reply.dropped stays empty.
        if (dropped)
            reply.dropped = [dropped, outcome] { dropped(*outcome); };
        return reply;
    });
}

// One chosen file of an import of several, and what its copy came to.
struct ChosenFile
{
    // The source chosen by the user.
    QUrl file;
    // The name the file gets in the destination folder.
    QString name;
    // Starts as false, so a file never copied reads as "nothing done", not as a failure.
    Result<bool> copied = false;
    double duration = 0; // a song's, once copied
};
using ChosenFiles = std::vector<ChosenFile>;

// Copies each chosen file into folder, leaving one that already lies there
// where it is when inPlace.
ChosenFiles copyChosen(const CopyFile &copy, ChosenFiles chosen, const QString &folder, bool inPlace)
{
    // With inPlace, the target path itself is passed as the file in use. A photo already lying at
    // rooms/a.jpg then gives false and is used where it is. Without inPlace, every file is copied,
    // replacing any file of that name.
    for (ChosenFile &each : chosen)
        each.copied = copyUnlessInUse(
            copy, each.file, folder, each.name, inPlace ? filenames::filePathInFolder(folder, each.name) : std::nullopt);
    return chosen;
}

// The chosen files with a name of their own, in the order chosen; the others
// are logged.
ChosenFiles keepingOwnNames(const QList<QUrl> &files, const std::function<QString(const QUrl &)> &logPrefix)
{
    ChosenFiles chosen;
    for (const QUrl &file : files) {
        // The order of files is kept, and a URL refused here never reaches the copy thread.
        if (const std::optional<QString> name = ownFileName(file))
            chosen.push_back({ file, *name });
        else
            systemlog::logSystem(logPrefix(file) + QStringLiteral("not a plain file name"));
    }
    return chosen;
}

// A chosen logo once looked at: a PDF to draw before it is copied (true
// unless it is the logo in use), or the outcome of its copy.
struct LogoChosen
{
    // For a PDF, copied means "needs drawing" and never holds a failure, since nothing is copied
    // on the copy thread.
    bool pdf = false;
    Result<bool> copied = false;
};

// Frames from chosen swatches, found and copied; the files refused.
struct SwatchesChosen
{
    // Chosen entries that exist but are neither a folder nor a regular file.
    RefusedFiles notRegular;
    // Whether the collection turned up any image at all; without one, the frames are left
    // untouched.
    bool found = false;
    std::vector<std::pair<FrameStyle, ChosenFile>> frames;
};

} // namespace

void ContentStore::replaceStudioFile(const QString &folder, const QString &name, std::optional<QString> &setting)
{
    // The old file is deleted by its last path component before the setting moves on. Callers mark
    // the settings changed themselves.
    if (setting)
        studiofiles::removeStudioFile(folder, filenames::lastPathComponent(*setting));
    setting = name;
    emit settingsChanged();
}

void ContentStore::giveUpStudioCopy(std::optional<StudioCopy> &copy)
{
    // After letGo the job's outcome goes to its dropped. Resetting the handle also makes its token
    // check fail should land still run.
    if (copy)
        m_studioCopies.letGo(copy->job);
    copy.reset();
}

void ContentStore::removeStudioFileSetting(const QString &folder, std::optional<QString> &setting)
{
    // The file goes first, while the setting still names it.
    if (setting)
        studiofiles::removeStudioFile(folder, filenames::lastPathComponent(*setting));
    setting.reset();
    emit settingsChanged();
    markChanged(SavedFile::globals);
}

void ContentStore::importRoomScenes(const QList<QUrl> &files, StudioImportDone done)
{
    // Room photos keep their own names, so a second import of the same photo adds a second scene
    // that shares the file.
    const QString folder = m_env.paths.roomsFolder();
    const QString prefix = QStringLiteral("failed to import room scene: ");
    const ChosenFiles chosen = keepingOwnNames(files, [&](const QUrl &) { return prefix; });
    // A photo that already lies in the rooms folder is used where it is.
    startStudioCopy<ChosenFiles>(
        m_studioCopies, [copy = copierOf(m_env), chosen, folder] { return copyChosen(copy, chosen, folder, true); },
        [this, prefix, done = std::move(done)](ChosenFiles copies) {
            RefusedFiles refused;
            // The count before the loop means signals go out only when at least one scene was
            // added.
            const size_t before = m_settings.roomScenes.size();
            for (const ChosenFile &each : copies) {
                if (!each.copied) {
                    noteRefusal(refused, each.file, each.copied, prefix);
                    continue;
                }
                RoomScene scene;
                // The scene is named from the file name: "living-room_2.jpg" gives
                // "living-room_2", then "living room_2", then "living room 2".
                scene.name = QFileInfo(each.name).completeBaseName();
                scene.name.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
                // Only the bare name is stored; the rooms folder is applied when the file is used.
                scene.filename = each.name;
                m_settings.roomScenes.push_back(scene);
            }
            if (m_settings.roomScenes.size() != before) {
                emit settingsChanged();
                markChanged(SavedFile::globals);
            }
            // done is called on every landing, with an empty list when nothing was refused.
            if (done)
                done(std::move(refused));
        });
}

void ContentStore::removeRoomScene(const QUuid &sceneID)
{
    auto &scenes = m_settings.roomScenes;
    // An unknown id is ignored, with no signal.
    const auto it = std::find_if(scenes.begin(), scenes.end(), [&](const RoomScene &s) { return s.id == sceneID; });
    if (it == scenes.end())
        return;
    // The name is copied out because erase invalidates it.
    const QString filename = it->filename;
    scenes.erase(it);
    // Scenes may share a file (see importRoomScenes), so the photo is deleted only when no other
    // scene still names it.
    const bool shared = std::any_of(scenes.begin(), scenes.end(), [&](const RoomScene &s) { return s.filename == filename; });
    if (!shared)
        studiofiles::removeStudioFile(m_env.paths.roomsFolder(), filename);
    emit settingsChanged();
    markChanged(SavedFile::globals);
}

void ContentStore::updateRoomScene(const RoomScene &scene)
{
    auto &scenes = m_settings.roomScenes;
    // The whole scene is replaced, matched by id. An unknown id changes nothing and emits nothing.
    const auto it = std::find_if(scenes.begin(), scenes.end(), [&](const RoomScene &s) { return s.id == scene.id; });
    if (it == scenes.end())
        return;
    *it = scene;
    emit settingsChanged();
    markChanged(SavedFile::globals);
}

void ContentStore::importLogo(const QUrl &file, std::function<void(Result<void>)> done)
{
    const QString folder = m_env.paths.brandingFolder();
    // The stored name comes from storagenames::logoFileName on the source path, not from the
    // source's own name.
    const QString name = storagenames::logoFileName(file.toLocalFile());
    // This choice wins over a logo still being copied or drawn.
    giveUpStudioCopy(m_logoCopy);
    // A drawing still pending for an earlier PDF choice then matches nothing in onLogoDrawn, which
    // removes its picture there.
    m_logoImport.reset();
    // The logo in use is read on the store's thread and captured by value, so the copy thread
    // never reads m_settings.
    const std::optional<QString> inUse = storedPath(folder, m_settings.logoPath);
    // A PDF has copied nothing yet, so a dropped PDF choice has no file to remove.
    const auto dropped = [folder, name](const LogoChosen &chosen) {
        if (!chosen.pdf)
            removeCopy(folder, name, chosen.copied);
    };
    // The counter is shared by the logo and intro music copies, so each token is unique among
    // them. land compares its own token with the one stored in m_logoCopy.
    const quint64 token = ++m_lastStudioCopy;
    const quint64 job = startStudioCopy<LogoChosen>(
        m_studioCopies,
        [copy = copierOf(m_env), file, folder, name, inUse]() -> LogoChosen {
            // A PDF is drawn where it is; it is copied once its picture is there.
            if (outsidepicture::isPdfDocument(file.toLocalFile()))
                return { true, !(inUse && studiofiles::isSameFile(file.toLocalFile(), *inUse)) };
            return { false, copyUnlessInUse(copy, file, folder, name, inUse) };
        },
        [this, token, file, folder, name, dropped, done = std::move(done)](LogoChosen chosen) {
            // A later choice or removal replaced or cleared m_logoCopy. This outcome is then stale
            // and is treated as dropped.
            if (!m_logoCopy || m_logoCopy->token != token)
                return dropped(chosen);
            m_logoCopy.reset();
            Result<void> taken;
            // Any file but a PDF is taken at once, with takeLogo doing the logging and the setting
            // change.
            if (!chosen.pdf)
                taken = takeLogo(name, chosen.copied);
            else if (*chosen.copied)
                m_logoImport = LogoImport { queueLogoDrawing(file.toLocalFile(),
                                                outsidepicture::pdfPicturePath(*filenames::filePathInFolder(folder, name))),
                    file, name };
            // For a PDF, done reports success while drawing is still pending. A later refusal
            // arrives through the logoRefused signal instead.
            if (done)
                done(std::move(taken));
        },
        dropped);
    m_logoCopy = StudioCopy { token, job };
}

Result<void> ContentStore::takeLogo(const QString &name, const Result<bool> &copied)
{
    // A failed copy is logged and handed back; the setting is untouched.
    if (!copied) {
        systemlog::logSystem(QStringLiteral("failed to import logo: ") + copied.error());
        return Failure { copied.error() };
    }
    // False means the file already is the logo: success with no change and no signal.
    if (!*copied)
        return {};
    const QString folder = m_env.paths.brandingFolder();
    // The old value is kept because replaceStudioFile overwrites it, and the old logo's PDF
    // picture must go too.
    const std::optional<QString> previous = m_settings.logoPath;
    replaceStudioFile(folder, name, m_settings.logoPath);
    if (previous)
        studiofiles::removeStudioFile(folder, filenames::lastPathComponent(outsidepicture::pdfPicturePath(*previous)));
    markChanged(SavedFile::globals);
    return {};
}

void ContentStore::copyDrawnLogo(const QUrl &file, const QString &name, const QString &picture)
{
    // Called from onLogoDrawn once the import's picture has been drawn. The logo in use is read
    // again, since it may have changed meanwhile.
    const QString folder = m_env.paths.brandingFolder();
    const std::optional<QString> inUse = storedPath(folder, m_settings.logoPath);
    // A copy given up takes its picture with it.
    const auto dropped = [folder, name, picture](const Result<bool> &copied) {
        removeCopy(folder, name, copied);
        QFile::remove(picture);
    };
    const quint64 token = ++m_lastStudioCopy;
    const quint64 job = startStudioCopy<Result<bool>>(
        m_studioCopies,
        [copy = copierOf(m_env), file, folder, name, inUse] { return copyUnlessInUse(copy, file, folder, name, inUse); },
        [this, token, name, picture, dropped](Result<bool> copied) {
            // Same token check as importLogo. m_logoCopy was cleared when the PDF landed and is
            // set again below, so a new choice still overrides this copy.
            if (!m_logoCopy || m_logoCopy->token != token)
                return dropped(copied);
            m_logoCopy.reset();
            const Result<void> taken = takeLogo(name, copied);
            // On failure, or when nothing was copied, the picture drawn for this import has no
            // logo to go with and is deleted. Only a failure is reported.
            if (!taken || !*copied) {
                QFile::remove(picture);
                if (!taken)
                    emit logoRefused(taken.error());
                return;
            }
            // Only now do the setting and its picture both exist, so viewers are told to reload
            // the picture.
            emit logoPictureChanged();
        },
        dropped);
    m_logoCopy = StudioCopy { token, job };
}

void ContentStore::removeLogo()
{
    // Any copy or drawing for a pending choice is abandoned first, so it cannot land after the
    // removal.
    giveUpStudioCopy(m_logoCopy);
    m_logoImport.reset();
    // The picture path is derived from the setting, so it is removed before
    // removeStudioFileSetting clears that setting.
    if (m_settings.logoPath)
        studiofiles::removeStudioFile(
            m_env.paths.brandingFolder(), filenames::lastPathComponent(outsidepicture::pdfPicturePath(*m_settings.logoPath)));
    removeStudioFileSetting(m_env.paths.brandingFolder(), m_settings.logoPath);
}

void ContentStore::requestLogoPicture() const
{
    // Nothing is asked when there is no logo, when its picture already exists, or when the logo is
    // not a PDF.
    const std::optional<QString> logo = storedPath(m_env.paths.brandingFolder(), m_settings.logoPath);
    if (!logo || QFileInfo::exists(outsidepicture::pdfPicturePath(*logo)) || !outsidepicture::isPdfDocument(*logo))
        return;
    const QFileInfo info(*logo);
    // The stamp is path, modified time and size. A file rewritten in place gets a new stamp, so a
    // logo refused earlier is tried again.
    const LogoFileStamp stamp { *logo, info.lastModified(), info.size() };
    // One drawing at a time for the file as it is, and none for a file refused as it is.
    if ((m_logoDrawing && m_logoDrawing->file == stamp) || m_logoRefused == stamp)
        return;
    // The method is const yet records the drawing, so these members are mutable.
    m_logoDrawing = LogoDrawing { queueLogoDrawing(*logo, outsidepicture::pdfPicturePath(*logo)), stamp };
}

quint64 ContentStore::queueLogoDrawing(const QString &pdfPath, const QString &picturePath) const
{
    // Ids come from an ever-rising counter and are never reused, so a late result cannot be taken
    // for a newer drawing.
    const quint64 id = ++m_lastLogoDrawing;
    // The picture path is remembered per id so onLogoDrawn knows which file a result wrote.
    m_logoPictures[id] = picturePath;
    m_logoThread->queue(id, pdfPath, picturePath);
    return id;
}

void ContentStore::onLogoDrawn(quint64 id, const QString &refusal, const QString &writeError)
{
    const auto written = m_logoPictures.find(id);
    // An id already handled, or never queued here, is ignored.
    if (written == m_logoPictures.end())
        return;
    const QString picture = written->second;
    // The entry is erased first, so each result is handled at most once.
    m_logoPictures.erase(written);
    const QString folder = m_env.paths.brandingFolder();

    if (m_logoImport && m_logoImport->id == id) {
        const LogoImport chosen = *m_logoImport;
        m_logoImport.reset();
        const QString prefix = QStringLiteral("failed to import logo: ");
        // A refused PDF is neither copied nor kept as the logo; the user is told through
        // logoRefused.
        if (!refusal.isEmpty()) {
            systemlog::logSystem(prefix + refusal);
            emit logoRefused(refusal);
            return;
        }
        if (!writeError.isEmpty())
            systemlog::logSystem(prefix + writeError); // the PDF is taken; its picture is drawn again when next asked for
        // The PDF is copied only now, after drawing, and its picture goes with it.
        copyDrawnLogo(chosen.file, chosen.name, picture);
        return;
    }

    if (m_logoDrawing && m_logoDrawing->id == id) {
        // This is a drawing asked for by requestLogoPicture for the logo already in use.
        const LogoFileStamp drawn = m_logoDrawing->file;
        m_logoDrawing.reset();
        if (!refusal.isEmpty() || !writeError.isEmpty()) {
            // Refused as it is: not drawn again until the file changes. A
            // picture that could not be kept is drawn again when next asked for.
            if (!refusal.isEmpty())
                m_logoRefused = drawn;
            systemlog::logSystem(QStringLiteral("failed to draw the logo: ") + (refusal.isEmpty() ? writeError : refusal));
            return;
        }
        // A good drawing clears any remembered refusal.
        m_logoRefused.reset();
        emit logoPictureChanged();
        return;
    }

    // A drawing given up: its picture goes unless it is the logo's own.
    const std::optional<QString> logo = storedPath(folder, m_settings.logoPath);
    // Here no import or request owns the id any more. A picture written successfully is deleted
    // unless its path is the picture path of the current logo.
    if (refusal.isEmpty() && writeError.isEmpty() && (!logo || outsidepicture::pdfPicturePath(*logo) != picture))
        QFile::remove(picture);
}

void ContentStore::importWelcomeSlides(const QList<QUrl> &files, StudioImportDone done)
{
    const QString folder = m_env.paths.brandingFolder();
    ChosenFiles chosen;
    for (const QUrl &file : files)
        chosen.push_back({ file, storagenames::welcomeFileName(file.toLocalFile()) });
    startStudioCopy<ChosenFiles>(
        m_studioCopies, [copy = copierOf(m_env), chosen, folder] { return copyChosen(copy, chosen, folder, false); },
        [this, done = std::move(done)](ChosenFiles copies) {
            RefusedFiles refused;
            for (const ChosenFile &each : copies) {
                if (!each.copied) {
                    noteRefusal(refused, each.file, each.copied, QStringLiteral("failed to import welcome slide: "));
                    continue;
                }
                WelcomeSlide slide;
                slide.kind = WelcomeSlide::Kind::image;
                slide.imageFilename = each.name;
                m_settings.welcomeSlides.push_back(slide);
            }
            // Slides are switched on, and signals go out, even when every file was refused.
            m_settings.showWelcomeSlides = true;
            emit settingsChanged();
            markChanged(SavedFile::globals);
            if (done)
                done(std::move(refused));
        },
        [folder](const ChosenFiles &copies) {
            for (const ChosenFile &each : copies)
                removeCopy(folder, each.name, each.copied);
        });
}

void ContentStore::addWelcomeSlide(WelcomeSlide::Kind kind)
{
    WelcomeSlide slide;
    // A slide added this way names no image file.
    slide.kind = kind;
    m_settings.welcomeSlides.push_back(slide);
    m_settings.showWelcomeSlides = true;
    emit settingsChanged();
    markChanged(SavedFile::globals);
}

void ContentStore::removeWelcomeSlide(const WelcomeSlide &slide)
{
    // The file named by the slide passed in is deleted even when no stored slide has its id.
    if (slide.imageFilename)
        studiofiles::removeStudioFile(m_env.paths.brandingFolder(), *slide.imageFilename);
    std::erase_if(m_settings.welcomeSlides, [&](const WelcomeSlide &s) { return s.id == slide.id; });
    emit settingsChanged();
    markChanged(SavedFile::globals);
}

void ContentStore::moveWelcomeSlide(const QUuid &slideID, int offset)
{
    auto &slides = m_settings.welcomeSlides;
    const auto it = std::find_if(slides.begin(), slides.end(), [&](const WelcomeSlide &s) { return s.id == slideID; });
    if (it == slides.end())
        return;
    // Slides are swapped, not shifted. Given [A,B,C], moving C by -1 gives [A,C,B], while moving A
    // by 2 gives [C,B,A].
    const qint64 i = it - slides.begin();
    const qint64 j = i + offset;
    // An offset that leaves the list does nothing. For example, offset -3 on C gives j = -1.
    if (j < 0 || j >= qint64(slides.size()))
        return;
    std::swap(slides[size_t(i)], slides[size_t(j)]);
    emit settingsChanged();
    markChanged(SavedFile::globals);
}

void ContentStore::importIntroMusic(const QUrl &file, StudioImportDone done)
{
    const QString folder = m_env.paths.musicFolder();
    // The song's stored name comes from storagenames::welcomeFileName, and it goes in the music
    // folder.
    const QString name = storagenames::welcomeFileName(file.toLocalFile());
    // This choice wins over a song still being copied.
    giveUpStudioCopy(m_introMusicCopy);
    const std::optional<QString> inUse = storedPath(folder, m_settings.welcomeMusicPath);
    // Only a true outcome created a file; false is the song in use, which must stay.
    const auto dropped = [folder, name](const Result<bool> &copied) { removeCopy(folder, name, copied); };
    const quint64 token = ++m_lastStudioCopy;
    const quint64 job = startStudioCopy<Result<bool>>(
        m_studioCopies,
        [copy = copierOf(m_env), file, folder, name, inUse] { return copyUnlessInUse(copy, file, folder, name, inUse); },
        [this, token, file, folder, name, dropped, done = std::move(done)](Result<bool> copied) {
            // The same token check as for the logo: a later choice or removeIntroMusic makes this
            // outcome stale.
            if (!m_introMusicCopy || m_introMusicCopy->token != token)
                return dropped(copied);
            m_introMusicCopy.reset();
            RefusedFiles refused;
            // The refusal is only noted on failure. A false outcome changes nothing and still
            // calls done with an empty list.
            noteRefusal(refused, file, copied, QStringLiteral("failed to import intro music: "));
            if (copied && *copied) {
                // replaceStudioFile deletes the old song and emits settingsChanged.
                replaceStudioFile(folder, name, m_settings.welcomeMusicPath);
                markChanged(SavedFile::globals);
            }
            if (done)
                done(std::move(refused));
        },
        dropped);
    m_introMusicCopy = StudioCopy { token, job };
}

void ContentStore::removeIntroMusic()
{
    giveUpStudioCopy(m_introMusicCopy);
    removeStudioFileSetting(m_env.paths.musicFolder(), m_settings.welcomeMusicPath);
}

void ContentStore::importMusic(const QList<QUrl> &files, StudioImportDone done)
{
    const QString folder = m_env.paths.musicFolder();
    // The prefix names the file, so each log line says which song failed.
    const auto prefix = [](const QUrl &file) {
        return QStringLiteral("failed to import music ") + filenames::lastPathComponent(file.toLocalFile())
            + QStringLiteral(": ");
    };
    const ChosenFiles chosen = keepingOwnNames(files, prefix);
    // A song already in the music folder only has its track refreshed.
    startStudioCopy<ChosenFiles>(
        m_studioCopies,
        [copy = copierOf(m_env), chosen, folder] {
            // Songs already in the music folder give false and are not copied, but they still
            // count as taken.
            ChosenFiles copies = copyChosen(copy, chosen, folder, true);
            for (ChosenFile &each : copies)
                if (each.copied)
                    each.duration = songduration::songDurationSeconds(*filenames::filePathInFolder(folder, each.name));
            return copies;
        },
        [this, prefix, done = std::move(done)](ChosenFiles copies) {
            RefusedFiles refused;
            for (const ChosenFile &each : copies) {
                if (!each.copied) {
                    noteRefusal(refused, each.file, each.copied, prefix(each.file));
                    continue;
                }
                MusicTrack track;
                track.filename = each.name;
                track.duration = each.duration;
                auto &tracks = m_settings.musicTracks;
                const auto it
                    = std::find_if(tracks.begin(), tracks.end(), [&](const MusicTrack &t) { return t.filename == each.name; });
                if (it != tracks.end())
                    *it = track;
                else
                    tracks.push_back(track);
            }
            // The single musicPath setting is cleared on each import landing, even when every file
            // was refused.
            m_settings.musicPath.reset();
            emit settingsChanged();
            markChanged(SavedFile::globals);
            if (done)
                done(std::move(refused));
        });
}

void ContentStore::removeMusicTrack(const MusicTrack &track)
{
    // The file named by the track passed in is deleted even when no stored track has its id.
    std::erase_if(m_settings.musicTracks, [&](const MusicTrack &t) { return t.id == track.id; });
    studiofiles::removeStudioFile(m_env.paths.musicFolder(), track.filename);
    emit settingsChanged();
    markChanged(SavedFile::globals);
}

void ContentStore::importFrameSwatches(const QList<QUrl> &urls, StudioImportDone done)
{
    // Names known now are captured by value for the copy thread; landing checks again against
    // m_frames as it is then.
    QSet<QString> known;
    for (const FrameStyle &frame : m_frames)
        known.insert(frame.name);
    const QString folder = m_env.paths.framesFolder();
    startStudioCopy<SwatchesChosen>(
        m_studioCopies,
        [copy = copierOf(m_env), urls, known, folder] {
            SwatchesChosen chosen;
            // A FIFO or device chosen by name is passed over by the collection; the user hears why.
            for (const QUrl &url : urls) {
                const QFileInfo info(url.toLocalFile());
                // An entry that exists but is neither a folder nor a regular file is listed as
                // refused with regularfile::notRegularFileText.
                if (url.isLocalFile() && info.exists() && !info.isDir() && !info.isFile())
                    chosen.notRegular.push_back(
                        { filenames::lastPathComponent(url.toLocalFile()), regularfile::notRegularFileText() });
            }
            const QList<QUrl> found
                = imageimport::collectFileURLs(urls, { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png") });
            chosen.found = !found.isEmpty();
            for (const QUrl &url : found) {
                const QString source = url.toLocalFile();
                // The base name yields the frame name and, optionally, a width in inches.
                const SwatchName parsed
                    = swatchname::parseSwatchName(QFileInfo(filenames::lastPathComponent(source)).completeBaseName());
                // A swatch whose name is already a frame is passed over without being copied or
                // reported.
                if (known.contains(parsed.name))
                    continue;
                FrameStyle frame;
                frame.name = parsed.name;
                // The stored name comes from storagenames::frameSwatchFileName with the frame's
                // id. It is never the file in use, so std::nullopt is passed below and the file is
                // always copied.
                frame.swatchPath = storagenames::frameSwatchFileName(source, frame.id);
                // A name without a width gives 1.0 inches.
                frame.widthInchesParsed = parsed.widthInches.value_or(1.0);
                ChosenFile file { url, frame.swatchPath };
                file.copied = copyUnlessInUse(copy, url, folder, frame.swatchPath, std::nullopt);
                chosen.frames.emplace_back(frame, file);
            }
            return chosen;
        },
        [this, folder, done = std::move(done)](SwatchesChosen chosen) {
            // Refusals for entries that were not regular files come first, then failed copies.
            RefusedFiles refused = std::move(chosen.notRegular);
            if (chosen.found) {
                // A frame of that name may have come while these were copied.
                QSet<QString> known;
                for (const FrameStyle &frame : m_frames)
                    known.insert(frame.name);
                for (const auto &[frame, file] : chosen.frames) {
                    const QString shownName = filenames::lastPathComponent(file.file.toLocalFile());
                    noteRefusal(refused, file.file, file.copied,
                        QStringLiteral("failed to copy swatch ") + shownName + QStringLiteral(": "));
                    if (!file.copied)
                        continue;
                    // The name was taken while this ran, so the earlier frame wins and this copy
                    // is deleted.
                    if (known.contains(frame.name)) {
                        studiofiles::removeStudioFile(folder, file.name);
                        continue;
                    }
                    m_frames.push_back(frame);
                }
                // Frames are kept in file-name collation order. The sort is stable, so frames with
                // equal names stay in the order they had.
                const QCollator collator = imageimport::fileNameCollator();
                std::stable_sort(m_frames.begin(), m_frames.end(),
                    [&](const FrameStyle &a, const FrameStyle &b) { return collator.compare(a.name, b.name) < 0; });
                emit framesChanged();
                markChanged(SavedFile::globals);
            }
            // done is called even when nothing was found, with the refusals gathered so far.
            if (done)
                done(std::move(refused));
        },
        [folder](const SwatchesChosen &chosen) {
            for (const auto &[frame, file] : chosen.frames)
                removeCopy(folder, file.name, file.copied);
        });
}

void ContentStore::setFrameWidthOverride(const QUuid &frameID, std::optional<double> width)
{
    const auto it = std::find_if(m_frames.begin(), m_frames.end(), [&](const FrameStyle &f) { return f.id == frameID; });
    if (it == m_frames.end())
        return;
    // std::nullopt clears the override; widthInchesParsed is left untouched.
    it->widthInchesOverride = width;
    emit framesChanged();
    markChanged(SavedFile::globals);
}

void ContentStore::removeFrame(const QUuid &frameID)
{
    const auto it = std::find_if(m_frames.begin(), m_frames.end(), [&](const FrameStyle &f) { return f.id == frameID; });
    if (it == m_frames.end())
        return;
    // The name is taken from the iterator before erase invalidates it. The file is deleted on
    // m_swatchRemovals, off the store's thread, and its empty Reply lands nothing.
    m_swatchRemovals.start([folder = m_env.paths.framesFolder(), name = filenames::lastPathComponent(it->swatchPath)] {
        studiofiles::removeStudioFile(folder, name);
        return DetachableWorkers::Reply {};
    });
    m_frames.erase(it);
    emit framesChanged();
    markChanged(SavedFile::globals);
}
