// The start-up load: both saved files, the one-time migrations of older
// settings, and the normalisation of what is installed.
#include "ContentStore.h"
#include "LibraryReader.h"
#include "Persisted.h"
#include "SetAside.h"
#include "SongDuration.h"
#include "StoragePaths.h"

#include "model/AlbumColour.h"
#include "model/FileNames.h"
#include "model/Money.h"
#include "model/StudioRanges.h"
#include "model/SwatchName.h"
#include "platform/Preferences.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {

// The record in the file, or none when the file is missing, unreadable or
// does not decode.
template <class T> T decodeRecord(const QByteArray &bytes)
{
    return T::fromJson(jsonkit::parseJson(bytes));
}

template <class T> std::optional<T> readRecord(const QString &path, T (*decode)(const QByteArray &) = decodeRecord<T>)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        return decode(file.readAll());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void reduceToFileName(std::optional<QString> &path)
{
    if (path)
        *path = filenames::lastPathComponent(*path);
}

// A studio file named by a bare name is present when that name is one plain
// file name and a regular file of that name is in the folder.
bool studioFileExists(const QString &folder, const QString &name)
{
    const std::optional<QString> path = filenames::filePathInFolder(folder, name);
    return path && QFileInfo(*path).isFile();
}

template <class T, class Pred> void keepOnly(std::vector<T> &list, Pred keep)
{
    list.erase(std::remove_if(list.begin(), list.end(), [&](const T &e) { return !keep(e); }), list.end());
}

} // namespace

void ContentStore::load()
{
    const QString globalsPath = m_env.paths.globalsFile();
    const QString libraryPath = m_env.paths.libraryFile();

    // The settings are the photographer's own when "globals.json" or the
    // older layout of "library.json" gave them, not when the defaults stand
    // in for them.
    bool ownSettings = false;
    if (const auto globals = readRecord<Globals>(globalsPath)) {
        applyGlobals(*globals);
        ownSettings = true;
    } else {
        // Keep an unreadable file for the user before the rewrite below
        // replaces it.
        if (QFileInfo::exists(globalsPath)) {
            setaside::setAsideUnreadable(globalsPath, now());
            m_globalsSetAside = true;
        }
        if (const auto older = readRecord<Persisted>(libraryPath)) {
            applyGlobals(older->globals());
            ownSettings = true;
        }
    }

    // The display copies are looked for after the window is up: at thousands
    // of photos the look would hold up the start.
    bool amountsChanged = false;
    if (auto session = readRecord<FolioData>(libraryPath, libraryreader::readLibrary))
        amountsChanged = applyFolioData(std::move(*session), DisplayCopyCheck::inBackground);
    else if (QFileInfo::exists(libraryPath))
        setaside::setAsideUnreadable(libraryPath, now()); // the next save would replace it

    runOneTimeMigrations();
    migrateLegacySong();
    migrateWelcomeSlides();
    // The flags reach the file now, not whenever the event loop gets round to
    // it: a crash later in start-up must not run a migration twice.
    m_env.preferences.sync();
    requestLogoPicture();
    saveGlobals();
    // The session is what "library.json" gave: the load's setters leave
    // nothing to save, unless the file held amounts the cart now shows
    // otherwise (a price finer than the currency's minor unit, say, after
    // the currency changed on another computer): those are written back, so
    // that what the cart shows is what is saved. Not under a currency that
    // stands in for settings that could not be read: the file keeps the
    // amounts, which come back with the settings.
    m_unsaved = {};
    m_saveTimer.stop();
    if (amountsChanged && ownSettings)
        saveLibrary();
}

void ContentStore::applyGlobals(const Globals &globals)
{
    installStudioData(globals, true);
}

void ContentStore::applySyncPayload(const SyncPayload &payload)
{
    // A frame or room whose file did not arrive stays: dropping it here would
    // make the next push delete it on the studio's other computers. The next
    // sync fetches the file again.
    installStudioData(payload, false);
    requestLogoPicture();
    saveGlobals();
}

void ContentStore::installStudioData(const Globals &globals, bool dropMissingFiles)
{
    // Numbers from a file or another computer are held to the pane's ranges.
    AppSettings s = studioranges::withinStudioRanges(globals.settings);
    reduceToFileName(s.logoPath);
    reduceToFileName(s.musicPath);
    for (MusicTrack &track : s.musicTracks)
        track.filename = filenames::lastPathComponent(track.filename);
    reduceToFileName(s.noPhotoSlidePath);
    for (WelcomeSlide &slide : s.welcomeSlides)
        reduceToFileName(slide.imageFilename);
    reduceToFileName(s.welcomeMusicPath);
    for (QString &category : s.enabledProductCategories) {
        if (category == QLatin1String("Art Panel"))
            category = QStringLiteral("Wall Art");
    }
    const QString rooms = m_env.paths.roomsFolder();
    for (RoomScene &scene : s.roomScenes)
        scene.filename = filenames::lastPathComponent(scene.filename);
    if (dropMissingFiles)
        keepOnly(s.roomScenes, [&](const RoomScene &scene) { return studioFileExists(rooms, scene.filename); });
    setSettings(s);

    std::vector<FrameStyle> frames = globals.frames;
    for (FrameStyle &frame : frames) {
        frame.swatchPath = filenames::lastPathComponent(frame.swatchPath);
        const SwatchName parsed = swatchname::parseSwatchName(frame.name);
        if (parsed.widthInches) {
            frame.name = parsed.name;
            frame.widthInchesParsed = *parsed.widthInches;
        }
    }
    frames = studioranges::withinStudioRanges(std::move(frames));
    const QString framesFolder = m_env.paths.framesFolder();
    if (dropMissingFiles)
        keepOnly(frames, [&](const FrameStyle &frame) { return studioFileExists(framesFolder, frame.swatchPath); });
    setFrames(frames);

    setCustomLayouts(studioranges::withinStudioRanges(globals.customLayouts));
}

ContentStore::SyncPayload ContentStore::syncPayload() const
{
    return SyncPayload { m_settings, m_frames, m_customLayouts };
}

std::vector<FrameStyle> ContentStore::framesWithSwatch() const
{
    std::vector<FrameStyle> frames = m_frames;
    const QString folder = m_env.paths.framesFolder();
    keepOnly(frames, [&](const FrameStyle &frame) { return studioFileExists(folder, frame.swatchPath); });
    return frames;
}

std::vector<RoomScene> ContentStore::roomScenesWithPhoto() const
{
    std::vector<RoomScene> scenes = m_settings.roomScenes;
    const QString folder = m_env.paths.roomsFolder();
    keepOnly(scenes, [&](const RoomScene &scene) { return studioFileExists(folder, scene.filename); });
    return scenes;
}

bool ContentStore::applyFolioData(FolioData data, DisplayCopyCheck check)
{
    // At thousands of photos a copy of the records is felt at start-up.
    std::vector<ImageItem> items = std::move(data.items);
    const bool checkNow = check == DisplayCopyCheck::now;
    keepOnly(items, [checkNow](const ImageItem &item) {
        return !item.displayPath.isEmpty() && (!checkNow || QFileInfo(item.displayPath).isFile());
    });
    for (ImageItem &item : items) {
        if (item.decision == Decision::undecided)
            item.decision = Decision::yes;
    }
    setItems(std::move(items));
    setShuffledOrder(data.shuffledOrder);
    // A session from elsewhere (or from a build without the bounds) may hold
    // any number: its lines come within the bounds every entry keeps, so its
    // totals stay finite, and its prices to whole minor units of the currency,
    // as every entry keeps them (the adjustment's setter does the same).
    const int decimals = m_settings.moneyDecimals();
    std::vector<CartItem> cart = data.cart;
    bool amountsChanged = false;
    for (CartItem &line : cart) {
        const double price = money::storedPrice(line.price, decimals);
        const qint64 quantity = money::storedQuantity(line.quantity);
        amountsChanged |= price != line.price || quantity != line.quantity;
        line.price = price;
        line.quantity = quantity;
    }
    setCart(cart);
    setOrderNotes(data.orderNotes);
    setPriceAdjustment(data.priceAdjustment);
    amountsChanged |= m_priceAdjustment != data.priceAdjustment;
    setCustomerName(data.customerName);
    setCustomerEmail(data.customerEmail);
    setCustomerNickname(data.customerNickname);
    setFolioTags(data.folioTags);
    if (!checkNow)
        checkDisplayCopies();
    return amountsChanged;
}

void ContentStore::runOneTimeMigrations()
{
    Preferences &prefs = m_env.preferences;
    // Each runs once per computer: the flag is set whether or not the
    // condition held.
    auto once = [&prefs](const char *flag, const std::function<void()> &migrate) {
        const QString key = QString::fromLatin1(flag);
        if (prefs.boolValue(key))
            return;
        migrate();
        prefs.setValue(key, true);
    };

    AppSettings s = m_settings;
    auto hasCategory = [&s](const char *name) {
        return std::find(s.enabledProductCategories.begin(), s.enabledProductCategories.end(), QLatin1String(name))
            != s.enabledProductCategories.end();
    };
    const std::size_t builtInAlbumCount = albumcolour::defaultAlbumColours().size();

    once("ksv.didAddDigitalCategory", [&] {
        if (!hasCategory("Digital"))
            s.enabledProductCategories.push_back(QStringLiteral("Digital"));
    });
    once("ksv.didAddAlbumCategory", [&] {
        if (!hasCategory("Album"))
            s.enabledProductCategories.push_back(QStringLiteral("Album"));
    });
    once("ksv.didSetGraphiAlbumPalette", [&] {
        if (s.albumColours.size() <= 8)
            s.albumColours = albumcolour::defaultAlbumColours();
    });
    once("ksv.didSetGraphiAlbumPaletteV2", [&] {
        if (s.albumColours.size() == builtInAlbumCount || s.albumColours.size() <= 8)
            s.albumColours = albumcolour::defaultAlbumColours();
    });
    once("ksv.didSetGraphiAlbumPaletteV3", [&] {
        if (s.albumColours.size() == builtInAlbumCount)
            s.albumColours = albumcolour::defaultAlbumColours();
    });
    once("ksv.didSetCottonRibbonPalette", [&] {
        const bool anyCode
            = std::any_of(s.ribbonColours.begin(), s.ribbonColours.end(), [](const AlbumColour &c) { return !c.code.isEmpty(); });
        if (!anyCode)
            s.ribbonColours = albumcolour::defaultRibbonColours();
    });
    once("ksv.didFixLowResPerImage", [&] {
        for (DigitalOption &option : s.digitalOptions) {
            if (option.name == QLatin1String("Low-res files"))
                option.perImage = true;
        }
    });
    setSettings(s);
}

void ContentStore::migrateLegacySong()
{
    if (!m_settings.musicTracks.empty() || !m_settings.musicPath)
        return;
    AppSettings s = m_settings;
    const QString name = filenames::lastPathComponent(*s.musicPath);
    const std::optional<QString> song = filenames::filePathInFolder(m_env.paths.musicFolder(), name);
    if (song && QFileInfo(*song).isFile()) {
        MusicTrack track;
        track.filename = name;
        track.duration = songduration::songDurationSeconds(*song);
        s.musicTracks = { track };
    }
    s.musicPath.reset();
    setSettings(s);
}

void ContentStore::migrateWelcomeSlides()
{
    const QString flag = QStringLiteral("ksv.didMigrateWelcomeSlides");
    Preferences &prefs = m_env.preferences;
    if (prefs.boolValue(flag))
        return;
    if (m_settings.welcomeSlides.empty()) {
        AppSettings s = m_settings;
        if (s.noPhotoSlidePath) {
            WelcomeSlide slide;
            slide.kind = WelcomeSlide::Kind::image;
            slide.imageFilename = filenames::lastPathComponent(*s.noPhotoSlidePath);
            slide.duration = s.noPhotoSlideDuration;
            s.welcomeSlides = { slide };
        } else if (s.showNoPhotoSlide) {
            WelcomeSlide slide;
            slide.kind = WelcomeSlide::Kind::notice;
            slide.imageFilename.reset();
            slide.duration = s.noPhotoSlideDuration;
            s.welcomeSlides = { slide };
        }
        s.showWelcomeSlides = s.showNoPhotoSlide;
        setSettings(s);
    }
    prefs.setValue(flag, true);
}
