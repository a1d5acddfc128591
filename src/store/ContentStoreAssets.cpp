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

namespace {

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
    if (!stored || stored->isEmpty())
        return std::nullopt;
    return filenames::filePathInFolder(folder, filenames::lastPathComponent(*stored));
}

// Copies file into folder under name. The error is logged.
Result<void> copyInto(const QUrl &file, const QString &folder, const QString &name, const QString &logPrefix)
{
    const std::optional<QString> target = filenames::filePathInFolder(folder, name);
    const Result<void> copied = target ? studiofiles::copyFileReplacing(file.toLocalFile(), *target)
                                       : Failure { QStringLiteral("not a plain file name") };
    if (!copied)
        systemlog::logSystem(logPrefix + copied.error());
    return copied;
}

// Adds the file to the refused ones when it failed.
void noteRefusal(RefusedFiles &refused, const QUrl &file, const Result<void> &taken)
{
    if (!taken)
        refused.push_back({ filenames::lastPathComponent(file.toLocalFile()), taken.error() });
}

} // namespace

Result<bool> ContentStore::replaceStudioFile(
    const QUrl &file, const QString &folder, const QString &name, std::optional<QString> &setting, const QString &logPrefix)
{
    // Choosing the file in use again changes nothing.
    const std::optional<QString> previous = storedPath(folder, setting);
    if (previous && studiofiles::isSameFile(file.toLocalFile(), *previous))
        return false;
    if (const Result<void> copied = copyInto(file, folder, name, logPrefix); !copied)
        return Failure { copied.error() };
    if (setting)
        studiofiles::removeStudioFile(folder, filenames::lastPathComponent(*setting));
    setting = name;
    emit settingsChanged();
    return true;
}

void ContentStore::removeStudioFileSetting(const QString &folder, std::optional<QString> &setting)
{
    if (setting)
        studiofiles::removeStudioFile(folder, filenames::lastPathComponent(*setting));
    setting.reset();
    emit settingsChanged();
    markChanged(SavedFile::globals);
}

RefusedFiles ContentStore::importRoomScene(const QUrl &file)
{
    RefusedFiles refused;
    const std::optional<QString> name = ownFileName(file);
    const QString folder = m_env.paths.roomsFolder();
    const QString prefix = QStringLiteral("failed to import room scene: ");
    if (!name) {
        systemlog::logSystem(prefix + QStringLiteral("not a plain file name"));
        return refused;
    }
    // A photo that already lies in the rooms folder is used where it is.
    const QString target = *filenames::filePathInFolder(folder, *name);
    if (!studiofiles::isSameFile(file.toLocalFile(), target)) {
        noteRefusal(refused, file, copyInto(file, folder, *name, prefix));
        if (!refused.empty())
            return refused;
    }
    RoomScene scene;
    scene.name = QFileInfo(*name).completeBaseName();
    scene.name.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    scene.filename = *name;
    m_settings.roomScenes.push_back(scene);
    emit settingsChanged();
    markChanged(SavedFile::globals);
    return refused;
}

void ContentStore::removeRoomScene(const QUuid &sceneID)
{
    auto &scenes = m_settings.roomScenes;
    const auto it = std::find_if(scenes.begin(), scenes.end(), [&](const RoomScene &s) { return s.id == sceneID; });
    if (it == scenes.end())
        return;
    const QString filename = it->filename;
    scenes.erase(it);
    const bool shared = std::any_of(scenes.begin(), scenes.end(), [&](const RoomScene &s) { return s.filename == filename; });
    if (!shared)
        studiofiles::removeStudioFile(m_env.paths.roomsFolder(), filename);
    emit settingsChanged();
    markChanged(SavedFile::globals);
}

void ContentStore::updateRoomScene(const RoomScene &scene)
{
    auto &scenes = m_settings.roomScenes;
    const auto it = std::find_if(scenes.begin(), scenes.end(), [&](const RoomScene &s) { return s.id == scene.id; });
    if (it == scenes.end())
        return;
    *it = scene;
    emit settingsChanged();
    markChanged(SavedFile::globals);
}

Result<void> ContentStore::importLogo(const QUrl &file)
{
    const QString folder = m_env.paths.brandingFolder();
    const QString source = file.toLocalFile();
    const QString name = storagenames::logoFileName(source);
    const QString prefix = QStringLiteral("failed to import logo: ");
    const std::optional<QString> previous = m_settings.logoPath;
    m_logoImport.reset(); // this choice wins over a PDF still being drawn
    if (outsidepicture::isPdfDocument(source)) {
        const std::optional<QString> previousPath = storedPath(folder, previous);
        if (previousPath && studiofiles::isSameFile(source, *previousPath))
            return {}; // the logo in use: nothing to draw again
        // The chosen file is drawn where it is; it is copied once its picture is there.
        m_logoImport
            = LogoImport { queueLogoDrawing(source, outsidepicture::pdfPicturePath(*filenames::filePathInFolder(folder, name))),
                  file, name };
        return {};
    }
    const Result<bool> replaced = replaceStudioFile(file, folder, name, m_settings.logoPath, prefix);
    if (!replaced)
        return Failure { replaced.error() };
    if (!*replaced)
        return {};
    if (previous)
        studiofiles::removeStudioFile(folder, filenames::lastPathComponent(outsidepicture::pdfPicturePath(*previous)));
    markChanged(SavedFile::globals);
    return {};
}

void ContentStore::removeLogo()
{
    m_logoImport.reset();
    if (m_settings.logoPath)
        studiofiles::removeStudioFile(
            m_env.paths.brandingFolder(), filenames::lastPathComponent(outsidepicture::pdfPicturePath(*m_settings.logoPath)));
    removeStudioFileSetting(m_env.paths.brandingFolder(), m_settings.logoPath);
}

void ContentStore::requestLogoPicture() const
{
    const std::optional<QString> logo = storedPath(m_env.paths.brandingFolder(), m_settings.logoPath);
    if (!logo || QFileInfo::exists(outsidepicture::pdfPicturePath(*logo)) || !outsidepicture::isPdfDocument(*logo))
        return;
    const QFileInfo info(*logo);
    const LogoFileStamp stamp { *logo, info.lastModified(), info.size() };
    // One drawing at a time for the file as it is, and none for a file refused as it is.
    if ((m_logoDrawing && m_logoDrawing->file == stamp) || m_logoRefused == stamp)
        return;
    m_logoDrawing = LogoDrawing { queueLogoDrawing(*logo, outsidepicture::pdfPicturePath(*logo)), stamp };
}

quint64 ContentStore::queueLogoDrawing(const QString &pdfPath, const QString &picturePath) const
{
    const quint64 id = ++m_lastLogoDrawing;
    m_logoPictures[id] = picturePath;
    m_logoThread->queue(id, pdfPath, picturePath);
    return id;
}

void ContentStore::onLogoDrawn(quint64 id, const QString &refusal, const QString &writeError)
{
    const auto written = m_logoPictures.find(id);
    if (written == m_logoPictures.end())
        return;
    const QString picture = written->second;
    m_logoPictures.erase(written);
    const QString folder = m_env.paths.brandingFolder();

    if (m_logoImport && m_logoImport->id == id) {
        const LogoImport chosen = *m_logoImport;
        m_logoImport.reset();
        const QString prefix = QStringLiteral("failed to import logo: ");
        if (!refusal.isEmpty()) {
            systemlog::logSystem(prefix + refusal);
            emit logoRefused(refusal);
            return;
        }
        if (!writeError.isEmpty())
            systemlog::logSystem(prefix + writeError); // the PDF is taken; its picture is drawn again when next asked for
        const std::optional<QString> previous = m_settings.logoPath;
        const Result<bool> replaced = replaceStudioFile(chosen.file, folder, chosen.name, m_settings.logoPath, prefix);
        if (!replaced || !*replaced) {
            QFile::remove(picture);
            if (!replaced)
                emit logoRefused(replaced.error());
            return;
        }
        if (previous)
            studiofiles::removeStudioFile(folder, filenames::lastPathComponent(outsidepicture::pdfPicturePath(*previous)));
        markChanged(SavedFile::globals);
        emit logoPictureChanged();
        return;
    }

    if (m_logoDrawing && m_logoDrawing->id == id) {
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
        m_logoRefused.reset();
        emit logoPictureChanged();
        return;
    }

    // A drawing given up: its picture goes unless it is the logo's own.
    const std::optional<QString> logo = storedPath(folder, m_settings.logoPath);
    if (refusal.isEmpty() && writeError.isEmpty() && (!logo || outsidepicture::pdfPicturePath(*logo) != picture))
        QFile::remove(picture);
}

RefusedFiles ContentStore::importWelcomeSlides(const QList<QUrl> &files)
{
    RefusedFiles refused;
    const QString folder = m_env.paths.brandingFolder();
    for (const QUrl &file : files) {
        const QString name = storagenames::welcomeFileName(file.toLocalFile());
        if (const Result<void> copied = copyInto(file, folder, name, QStringLiteral("failed to import welcome slide: "));
            !copied) {
            noteRefusal(refused, file, copied);
            continue;
        }
        WelcomeSlide slide;
        slide.kind = WelcomeSlide::Kind::image;
        slide.imageFilename = name;
        m_settings.welcomeSlides.push_back(slide);
    }
    m_settings.showWelcomeSlides = true;
    emit settingsChanged();
    markChanged(SavedFile::globals);
    return refused;
}

void ContentStore::addWelcomeSlide(WelcomeSlide::Kind kind)
{
    WelcomeSlide slide;
    slide.kind = kind;
    m_settings.welcomeSlides.push_back(slide);
    m_settings.showWelcomeSlides = true;
    emit settingsChanged();
    markChanged(SavedFile::globals);
}

void ContentStore::removeWelcomeSlide(const WelcomeSlide &slide)
{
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
    const qint64 i = it - slides.begin();
    const qint64 j = i + offset;
    if (j < 0 || j >= qint64(slides.size()))
        return;
    std::swap(slides[size_t(i)], slides[size_t(j)]);
    emit settingsChanged();
    markChanged(SavedFile::globals);
}

RefusedFiles ContentStore::importIntroMusic(const QUrl &file)
{
    const Result<bool> replaced
        = replaceStudioFile(file, m_env.paths.musicFolder(), storagenames::welcomeFileName(file.toLocalFile()),
            m_settings.welcomeMusicPath, QStringLiteral("failed to import intro music: "));
    if (replaced && *replaced)
        markChanged(SavedFile::globals);
    RefusedFiles refused;
    if (!replaced)
        noteRefusal(refused, file, Failure { replaced.error() });
    return refused;
}

void ContentStore::removeIntroMusic()
{
    removeStudioFileSetting(m_env.paths.musicFolder(), m_settings.welcomeMusicPath);
}

RefusedFiles ContentStore::importMusic(const QList<QUrl> &files)
{
    RefusedFiles refused;
    const QString folder = m_env.paths.musicFolder();
    for (const QUrl &file : files) {
        const std::optional<QString> name = ownFileName(file);
        const QString shownName = filenames::lastPathComponent(file.toLocalFile());
        const QString prefix = QStringLiteral("failed to import music ") + shownName + QStringLiteral(": ");
        if (!name) {
            systemlog::logSystem(prefix + QStringLiteral("not a plain file name"));
            continue;
        }
        const QString target = *filenames::filePathInFolder(folder, *name);
        // A song already in the music folder only has its track refreshed.
        if (!studiofiles::isSameFile(file.toLocalFile(), target)) {
            if (const Result<void> copied = copyInto(file, folder, *name, prefix); !copied) {
                noteRefusal(refused, file, copied);
                continue;
            }
        }
        MusicTrack track;
        track.filename = *name;
        track.duration = songduration::songDurationSeconds(target);
        auto &tracks = m_settings.musicTracks;
        const auto it = std::find_if(tracks.begin(), tracks.end(), [&](const MusicTrack &t) { return t.filename == *name; });
        if (it != tracks.end())
            *it = track;
        else
            tracks.push_back(track);
    }
    m_settings.musicPath.reset();
    emit settingsChanged();
    markChanged(SavedFile::globals);
    return refused;
}

void ContentStore::removeMusicTrack(const MusicTrack &track)
{
    std::erase_if(m_settings.musicTracks, [&](const MusicTrack &t) { return t.id == track.id; });
    studiofiles::removeStudioFile(m_env.paths.musicFolder(), track.filename);
    emit settingsChanged();
    markChanged(SavedFile::globals);
}

RefusedFiles ContentStore::importFrameSwatches(const QList<QUrl> &urls)
{
    RefusedFiles refused;
    // A FIFO or device chosen by name is passed over by the collection; the user hears why.
    for (const QUrl &url : urls) {
        const QFileInfo info(url.toLocalFile());
        if (url.isLocalFile() && info.exists() && !info.isDir() && !info.isFile())
            noteRefusal(refused, url, Failure { regularfile::notRegularFileText() });
    }
    const QList<QUrl> found
        = imageimport::collectFileURLs(urls, { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png") });
    if (found.isEmpty())
        return refused;
    QSet<QString> known;
    for (const FrameStyle &frame : m_frames)
        known.insert(frame.name);
    const QString folder = m_env.paths.framesFolder();
    for (const QUrl &url : found) {
        const QString source = url.toLocalFile();
        const SwatchName parsed = swatchname::parseSwatchName(QFileInfo(filenames::lastPathComponent(source)).completeBaseName());
        if (known.contains(parsed.name))
            continue;
        FrameStyle frame;
        const QString name = storagenames::frameSwatchFileName(source, frame.id);
        if (const Result<void> copied = copyInto(url, folder, name,
                QStringLiteral("failed to copy swatch ") + filenames::lastPathComponent(source) + QStringLiteral(": "));
            !copied) {
            noteRefusal(refused, url, copied);
            continue;
        }
        frame.name = parsed.name;
        frame.swatchPath = name;
        frame.widthInchesParsed = parsed.widthInches.value_or(1.0);
        m_frames.push_back(frame);
    }
    const QCollator collator = imageimport::fileNameCollator();
    std::stable_sort(m_frames.begin(), m_frames.end(),
        [&](const FrameStyle &a, const FrameStyle &b) { return collator.compare(a.name, b.name) < 0; });
    emit framesChanged();
    markChanged(SavedFile::globals);
    return refused;
}

void ContentStore::setFrameWidthOverride(const QUuid &frameID, std::optional<double> width)
{
    const auto it = std::find_if(m_frames.begin(), m_frames.end(), [&](const FrameStyle &f) { return f.id == frameID; });
    if (it == m_frames.end())
        return;
    it->widthInchesOverride = width;
    emit framesChanged();
    markChanged(SavedFile::globals);
}

void ContentStore::removeFrame(const QUuid &frameID)
{
    const auto it = std::find_if(m_frames.begin(), m_frames.end(), [&](const FrameStyle &f) { return f.id == frameID; });
    if (it == m_frames.end())
        return;
    studiofiles::removeStudioFile(m_env.paths.framesFolder(), filenames::lastPathComponent(it->swatchPath));
    m_frames.erase(it);
    emit framesChanged();
    markChanged(SavedFile::globals);
}
