/*
 * Builds ContentStore instances wired to the fixture's temporary folders, preferences, event list,
 * screens, clock and RecordingDisk, and supplies the file writers, readers and waits the store
 * tests use. The environment's lambdas capture this, so the fixture must outlive every store made
 * from it. A test that changes screens or clock after creating a store is seen at the store's next
 * read of them. Asynchronous store calls are turned into plain return values by waiting on their
 * callbacks with a timeout.
 */
#include "StoreFixture.h"

#include "model/FileNames.h"
#include "store/FolioArchive.h"
#include "store/StorageNames.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>

#include <gtest/gtest.h>

StoreEnvironment StoreFixture::environment()
{
    return StoreEnvironment {
        paths,
        prefs,
        [this](const QString &message, const QString &context) {
            events.append(QStringLiteral("report:") + message + u'|' + context);
        },
        [this] { return screens; },
        [this] { return clock; },
        std::chrono::seconds(20),
        {},
        disk.writer(),
    };
}

std::unique_ptr<ContentStore> StoreFixture::makeStore()
{
    return std::make_unique<ContentStore>(environment());
}

std::unique_ptr<ContentStore> StoreFixture::makeObservedStore()
{
    auto store = makeStore();
    // The SavedFiles argument is ignored: only the fact of a save is recorded.
    store->setOnGlobalsSaved([this](SavedFiles) { events.append(QStringLiteral("saved")); });
    return store;
}

void StoreFixture::settle(ContentStore &store)
{
    // Waiting first lets the setup's saves finish and be recorded before both records are cleared.
    // Clearing first would let late setup writes leak into the test's own records.
    store.waitForSaves();
    events.clear();
    disk.clear();
}

QStringList StoreFixture::migrationFlags()
{
    return {
        QStringLiteral("ksv.didAddDigitalCategory"),
        QStringLiteral("ksv.didAddAlbumCategory"),
        QStringLiteral("ksv.didSetGraphiAlbumPalette"),
        QStringLiteral("ksv.didSetGraphiAlbumPaletteV2"),
        QStringLiteral("ksv.didSetGraphiAlbumPaletteV3"),
        QStringLiteral("ksv.didSetCottonRibbonPalette"),
        QStringLiteral("ksv.didFixLowResPerImage"),
        QStringLiteral("ksv.didMigrateWelcomeSlides"),
    };
}

void StoreFixture::setAllMigrationFlags()
{
    for (const QString &flag : migrationFlags())
        prefs.setValue(flag, true);
}

void StoreFixture::writeGlobals(
    const AppSettings &settings, const std::vector<FrameStyle> &frames, const std::vector<CustomLayout> &layouts)
{
    // The file is written straight to disk, bypassing the store, so a later load reads it as
    // found.
    writeBytes(paths.globalsFile(), jsonkit::dumpJson(Globals { settings, frames, layouts }.toJson()));
}

void StoreFixture::writeLibrary(const Json &json)
{
    writeBytes(paths.libraryFile(), jsonkit::dumpJson(json));
}

QString StoreFixture::makeFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder + u'/' + name;
    writeBytes(path, bytes);
    return path;
}

ImageItem StoreFixture::makeImage(const QString &filename)
{
    ImageItem item;
    item.filename = filename;
    // originalPath names a file under originals that is never created. Only the display copy and
    // thumbnail exist, each holding "x".
    item.originalPath = tmp.path() + QStringLiteral("/originals/") + filename;
    item.displayPath = makeFile(paths.cacheFolder(), storagenames::displayCopyFileName(item.id));
    item.thumbnailPath = makeFile(paths.cacheFolder(), storagenames::thumbnailFileName(item.id));
    item.decision = Decision::yes;
    return item;
}

TagDef StoreFixture::setStudioTag(ContentStore &store, const QString &name)
{
    TagDef tag;
    tag.name = name;
    AppSettings settings = store.settings();
    settings.tags = { tag };
    store.setSettings(settings);
    return tag;
}

QByteArray StoreFixture::readBytes(const QString &path)
{
    QFile f(path);
    // A missing or unopenable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void StoreFixture::writeBytes(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first. A failure to open is silent, leaving any check on the
    // file's contents to catch it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray StoreFixture::wavFile(int sampleRate, int samples)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // Mono 16-bit means 2 bytes per sample: 20000 samples give 40000 data bytes. The RIFF size is
    // then 36 + 40000 = 40036, the 44-byte header less the 8 bytes of the RIFF tag and size.
    const quint32 dataBytes = quint32(samples) * 2;
    s.writeRawData("RIFF", 4);
    s << quint32(36 + dataBytes);
    s.writeRawData("WAVEfmt ", 8);
    // These are the fmt fields in WAV order: chunk size 16, PCM format 1, one channel, sample
    // rate, byte rate of rate × 2, block align 2 and 16 bits per sample.
    s << quint32(16) << quint16(1) << quint16(1) << quint32(sampleRate) << quint32(sampleRate * 2) << quint16(2) << quint16(16);
    s.writeRawData("data", 4);
    s << dataBytes;
    // Zero samples are silence, and the length alone sets the duration.
    out.append(QByteArray(qsizetype(dataBytes), '\0'));
    return out;
}

bool StoreFixture::saveFolio(ContentStore &store, const QUrl &destination)
{
    std::optional<bool> result;
    store.saveFolio(destination, [&result](bool ok) { result = ok; });
    store.waitForFolioWrites();
    // A callback that never ran before the writes were waited for counts as a failed save.
    return result.value_or(false);
}

namespace {

// Waits for what a callback receives; the callback may outlive the wait.
template <class T> std::optional<T> awaitCallback(const std::function<void(std::function<void(T)>)> &start)
{
    // Shared ownership keeps the storage alive for a callback that arrives after the wait has
    // given up and returned.
    auto received = std::make_shared<std::optional<T>>();
    start([received](T value) { *received = std::move(value); });
    // Events are processed while polling, for up to 10000 ms.
    if (!QTest::qWaitFor([&] { return received->has_value(); }, 10000))
        ADD_FAILURE() << "the import never called back";
    return *received;
}

} // namespace

RefusedFiles StoreFixture::landed(const std::function<void(ContentStore::StudioImportDone)> &import)
{
    // After a timeout, the failure is already recorded and an empty RefusedFiles is returned.
    return awaitCallback<RefusedFiles>(import).value_or(RefusedFiles {});
}

Result<void> StoreFixture::landedLogo(ContentStore &store, const QUrl &file)
{
    return awaitCallback<Result<void>>([&](std::function<void(Result<void>)> done) {
        store.importLogo(file, std::move(done));
    }).value_or(Failure { QStringLiteral("no answer") });
}

FolioData StoreFixture::savedFolio(const QString &folio)
{
    const auto unpacked = FolioArchive::unpack(folio);
    // A file that does not unpack gives a default FolioData instead of failing here.
    return unpacked ? FolioData::fromJson(jsonkit::parseJson(unpacked->manifest())) : FolioData {};
}

QStringList StoreFixture::picturesInFolio(const QString &folio)
{
    const auto unpacked = FolioArchive::unpack(folio);
    if (!unpacked)
        return {};
    // Hidden names count, and sorting makes the list comparable whatever order the folder lists
    // in.
    QStringList names = QDir(unpacked->assetsFolder()).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}
