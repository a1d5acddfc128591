/*
 * Writes a Folio as a zip archive holding payload/manifest.json and the files under
 * payload/assets/, and unpacks one into a private temporary folder within entry, size, manifest
 * and free-space limits. write passes writeArchive to atomicfile::writeFileAtomically, which
 * supplies the device; writeArchive reports progress and asks about cancelling through the
 * WriteWatch from libzip callbacks, then claims landing before it reports success. unpack runs one
 * entry filter twice: first to add up declared sizes against free space, then to extract while
 * counting the bytes actually read. A FolioArchive owns its temporary folder and deletes it on
 * destruction or move-assignment, and removeLeftovers sweeps such folders left behind by earlier
 * runs.
 */
#include "FolioArchive.h"

#include "TemporaryLeftovers.h"
#include "ZipOnDevice.h"

#include "model/FileNames.h"
#include "model/JsonKit.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSet>
#include <QStorageInfo>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

const char kPayload[] = "payload";
const char kAssets[] = "assets";
// These two QString paths must agree with kPayload and kAssets: writeArchive and assetsFolder
// build paths from the byte constants, while unpack matches entry names against these strings.
const QString kManifestEntry = QStringLiteral("payload/manifest.json");
const QString kAssetsPrefix = QStringLiteral("payload/assets/");

// Turns a code reported by zip_open into text; the string is copied into a QString before
// zip_error_fini releases the error.
QString zipErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

// A name directly inside "assets" that unpacks to one ordinary file of ours.
bool isSafeAssetName(const QString &name)
{
    if (!filenames::isPlainFileName(name))
        return false;
    // Resource-fork companions that macOS tools add next to real files.
    if (name.startsWith(QLatin1String("._")) || name == QLatin1String("__MACOSX"))
        return false;
    return true;
}

// Only regular files: symbolic links, folders and devices are never unpacked.
bool isRegularFileEntry(zip_t *za, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0)
        return false;
    if (opsys == ZIP_OPSYS_UNIX) {
        // The Unix mode sits in the upper 16 bits of the external attributes; a type of 0, meaning
        // no file type was recorded, is accepted as a regular file.
        const zip_uint32_t type = (attributes >> 16) & S_IFMT;
        return type == 0 || type == S_IFREG;
    }
    // MS-DOS attribute bit 0x10 marks a folder.
    return (attributes & 0x10) == 0;
}

const QString kTemporaryKind = QStringLiteral("folio");
// The private folder a Folio is unpacked into: the prefix and a UUID.
const QString kUnpackPrefix = QStringLiteral("qfo-x-");

// Marks the entry as made on Unix, with the mode in the upper 16 bits, which is the form
// isRegularFileEntry reads back.
bool setUnixMode(zip_t *za, zip_int64_t index, zip_uint32_t mode)
{
    return zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16) == 0;
}

// libzip reports its progress while it copies the files in, piece by piece.
void tellProgress(zip_t *, double, void *watch)
{
    static_cast<const WriteWatch *>(watch)->signOfLife();
}

int askCancelled(zip_t *, void *watch)
{
    // A nonzero answer makes libzip abort, so zip_close fails, and writeArchive then tells a
    // give-up apart from a real error.
    return static_cast<const WriteWatch *>(watch)->isGivenUp() ? 1 : 0;
}

// Writes the archive into device (empty, from its start).
Result<void> writeArchive(QIODevice &device, const QByteArray &manifest, const QStringList &assetFiles, const WriteWatch &watch)
{
    const Result<zip_t *> opened = zipondevice::openZipOnDevice(device);
    if (!opened)
        return Failure { opened.error() };
    zip_t *za = *opened;
    // The watch outlives the archive: both end in this function.
    void *watchState = const_cast<WriteWatch *>(&watch);
    // A precision of 0.0 lets every progress step through, so the watch sees a sign of life for
    // each piece that is copied.
    zip_register_progress_callback_with_state(za, 0.0, tellProgress, nullptr, watchState);
    zip_register_cancel_callback_with_state(za, askCancelled, nullptr, watchState);
    // The error text is read before zip_discard frees the handle; every failure after the archive
    // is opened goes through here or discards directly, so the handle is always released.
    auto zipFail = [&](const QString &what) -> Result<void> {
        const QString text = what + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(za));
        zip_discard(za);
        return Failure { text };
    };

    const QByteArray payloadDir = QByteArray(kPayload);
    const QByteArray assetsDir = payloadDir + '/' + kAssets;
    // Explicit folder entries with mode 0755 let unpacking tools create the folders with the usual
    // permissions.
    for (const QByteArray &dir : { payloadDir, assetsDir }) {
        const zip_int64_t index = zip_dir_add(za, dir.constData(), ZIP_FL_ENC_UTF_8);
        if (index < 0 || !setUnixMode(za, index, S_IFDIR | 0755))
            return zipFail(QString::fromUtf8(dir));
    }

    // The buffer is not copied or freed by libzip, so manifest has to outlive zip_close; it does,
    // as a parameter that lives through this whole function.
    zip_source_t *manifestSource = zip_source_buffer(za, manifest.constData(), zip_uint64_t(manifest.size()), 0);
    if (!manifestSource)
        return zipFail(QStringLiteral("manifest.json"));
    const zip_int64_t manifestIndex = zip_file_add(za, kManifestEntry.toUtf8().constData(), manifestSource, ZIP_FL_ENC_UTF_8);
    if (manifestIndex < 0) {
        // A source that zip_file_add rejected still belongs to the caller; a source it accepted
        // belongs to the archive.
        zip_source_free(manifestSource);
        return zipFail(QStringLiteral("manifest.json"));
    }
    if (!setUnixMode(za, manifestIndex, S_IFREG | 0644))
        return zipFail(QStringLiteral("manifest.json"));

    // Every asset lands directly under assets/, so files are told apart by base name only: with
    // "/a/x.jpg" and "/b/x.jpg" just the first is stored, and the second, like any empty name, is
    // skipped without an error.
    QSet<QString> names;
    for (const QString &file : assetFiles) {
        const QString name = QFileInfo(file).fileName();
        if (name.isEmpty() || names.contains(name))
            continue;
        names.insert(name);
        // Length 0: the whole file, read when the archive is closed.
        zip_source_t *source = zip_source_file(za, QFile::encodeName(file).constData(), 0, 0);
        if (!source)
            return zipFail(file);
        const zip_int64_t index = zip_file_add(za, (kAssetsPrefix + name).toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return zipFail(file);
        }
        // Pictures are already compressed; deflating them again only costs time.
        if (zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0 || !setUnixMode(za, index, S_IFREG | 0644))
            return zipFail(file);
    }

    // zip_close is where the files are actually read and written; a cancel from askCancelled shows
    // up here as a failure.
    if (zip_close(za) != 0) {
        if (watch.isGivenUp()) {
            zip_discard(za);
            return Failure { QStringLiteral("given up") };
        }
        return zipFail(QStringLiteral("the archive"));
    }
    // Given up while the last file was read: the destination stays as it is.
    // Otherwise the archive is complete, and its flush and rename are not
    // given up.
    if (!watch.claimLanding())
        return Failure { QStringLiteral("given up") };
    return {};
}

} // namespace

Result<void> FolioArchive::write(const QString &destination, const QByteArray &manifest, const QStringList &assetFiles,
    const WriteWatch &watch, AtomicFile::Links links)
{
    const QFileInfo dest(destination);
    // A destination such as "dir/" has no file name and is refused before anything in the folder
    // is touched.
    if (dest.fileName().isEmpty())
        return Failure { QStringLiteral("no file name in ") + destination };
    // Temporary files from earlier atomic writes in the destination folder are cleared before a
    // new one is made.
    temporaryleftovers::removeAtomicLeftovers(dest.absolutePath());
    // Hidden and not ending in ".qfo", so no listing of Folios picks it up.
    const Result<void> written = atomicfile::writeFileAtomically(
        dest.absoluteFilePath(), [&](QIODevice &device) { return writeArchive(device, manifest, assetFiles, watch); },
        kTemporaryKind, links);
    if (!written)
        return Failure { QStringLiteral("cannot write ") + destination + QStringLiteral(": ") + written.error() };
    return {};
}

Result<FolioArchive> FolioArchive::unpack(const QString &archivePath, const Limits &limits, const QString &tempParent)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
    if (!za)
        return Failure { zipErrorText(code) };
    // Discarding on every return is right because the archive is opened read-only and nothing
    // needs to be written back.
    struct Closer
    {
        zip_t *za;
        ~Closer() { zip_discard(za); }
    } closer { za };

    const zip_int64_t count = zip_get_num_entries(za, 0);
    // A negative count is a libzip error; it is refused the same way as an archive with too many
    // entries.
    if (count < 0 || count > limits.maxEntries)
        return Failure { QStringLiteral("too many entries") };

    // The entries that would be unpacked, and what they declare to unpack to.
    auto wanted = [za](zip_uint64_t i, QString *nameOut) {
        const char *raw = zip_get_name(za, i, ZIP_FL_ENC_GUESS);
        if (!raw)
            return false;
        const QString name = QString::fromUtf8(raw);
        const bool isManifest = name == kManifestEntry;
        const QString assetName = name.startsWith(kAssetsPrefix) ? name.mid(kAssetsPrefix.size()) : QString();
        if (!isManifest && !isSafeAssetName(assetName))
            return false;
        if (!isRegularFileEntry(za, i))
            return false;
        *nameOut = name;
        return true;
    };
    const QString parent = tempParent.isEmpty() ? QDir::tempPath() : tempParent;
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        QString name;
        zip_stat_t st;
        if (!wanted(zip_uint64_t(i), &name) || zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            continue;
        // Each declared size is capped at 2^50 bytes, so one forged size cannot overflow the sum.
        // Entries with repeated names are still counted here, so the estimate can be higher than
        // what is actually written.
        declared += qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(1) << 50));
    }
    // A negative figure skips the free-space check below.
    const qint64 available = limits.availableBytes ? *limits.availableBytes : QStorageInfo(parent).bytesAvailable();
    // Unpacking would fill the temporary folder's disk before any cap trips.
    if (available >= 0 && declared > available)
        return Failure { QStringLiteral("archive declares more than the free space of the temporary folder") };

    // The folder name must keep the shape of prefix plus UUID that removeLeftovers matches, or a
    // folder left behind by a crash would never be swept.
    const QString temp = parent + QLatin1Char('/') + kUnpackPrefix + jsonkit::uuidText(QUuid::createUuid());
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Owner-only permissions; mkdir fails if the folder already exists, so a folder that is
    // already there is never reused.
    if (!QDir().mkdir(temp, ownerOnly))
        return Failure { QStringLiteral("cannot create ") + temp };
    // From here on the object owns the folder and deletes it on every failure.
    FolioArchive result(temp, {});
    const QString assets = result.assetsFolder();
    if (!QDir().mkpath(assets))
        return Failure { QStringLiteral("cannot create ") + assets };

    qint64 unpacked = 0;
    bool haveManifest = false;
    QSet<QString> taken;
    char buffer[64 * 1024];

    for (zip_int64_t i = 0; i < count; ++i) {
        QString name;
        if (!wanted(zip_uint64_t(i), &name))
            continue;
        const bool isManifest = name == kManifestEntry;
        const QString assetName = isManifest ? QString() : name.mid(kAssetsPrefix.size());
        // Matches the writer, where the first entry with a name wins; a second copy is never
        // opened, so NewOnly below does not trip on it.
        if (isManifest ? haveManifest : taken.contains(assetName))
            continue; // a repeated name: the first entry counts

        zip_file_t *zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!zf)
            return Failure { name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(za)) };
        struct FileCloser
        {
            zip_file_t *zf;
            ~FileCloser() { zip_fclose(zf); }
        } fileCloser { zf };

        QFile out;
        if (!isManifest) {
            out.setFileName(assets + QLatin1Char('/') + assetName);
            // NewOnly refuses to open a file that already exists, so no entry can overwrite one
            // that is already unpacked.
            if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return Failure { out.fileName() + QStringLiteral(": ") + out.errorString() };
        }
        QByteArray manifest;
        for (;;) {
            const zip_int64_t n = zip_fread(zf, buffer, sizeof buffer);
            if (n < 0)
                return Failure { name + QStringLiteral(": ") + QString::fromUtf8(zip_file_strerror(zf)) };
            if (n == 0)
                break;
            // Counted as they come: the sizes the archive declares prove nothing.
            unpacked += n;
            if (unpacked > limits.maxUnpackedBytes)
                return Failure { QStringLiteral("archive unpacks to more than the allowed size") };
            if (isManifest) {
                // Checked before appending, so the manifest buffer never grows past
                // maxManifestBytes.
                if (manifest.size() + n > limits.maxManifestBytes)
                    return Failure { QStringLiteral("manifest too large") };
                manifest.append(buffer, qsizetype(n));
            } else if (out.write(buffer, n) != n) {
                return Failure { out.fileName() + QStringLiteral(": ") + out.errorString() };
            }
        }
        if (isManifest) {
            result.m_manifest = std::move(manifest);
            haveManifest = true;
        } else {
            // The file closes when out is destroyed at the end of this pass; a name is marked as
            // taken only after its bytes are flushed.
            if (!out.flush())
                return Failure { out.fileName() + QStringLiteral(": ") + out.errorString() };
            taken.insert(assetName);
        }
    }

    // Without a manifest, result goes out of scope and its destructor deletes everything unpacked
    // so far.
    if (!haveManifest)
        return Failure { QStringLiteral("no payload/manifest.json in the archive") };
    return result;
}

FolioArchive::FolioArchive(QString tempFolder, QByteArray manifest)
    : m_tempFolder(std::move(tempFolder))
    , m_manifest(std::move(manifest))
{
}

// The moved-from object is left with an empty folder path, so its destructor deletes nothing.
FolioArchive::FolioArchive(FolioArchive &&other) noexcept
    : m_tempFolder(std::exchange(other.m_tempFolder, QString()))
    , m_manifest(std::move(other.m_manifest))
{
}

FolioArchive &FolioArchive::operator=(FolioArchive &&other) noexcept
{
    if (this != &other) {
        // The folder this object held before is deleted first rather than leaked; the
        // self-assignment guard keeps an object from deleting its own folder.
        removeTemp();
        m_tempFolder = std::exchange(other.m_tempFolder, QString());
        m_manifest = std::move(other.m_manifest);
    }
    return *this;
}

FolioArchive::~FolioArchive()
{
    removeTemp();
}

QString FolioArchive::assetsFolder() const
{
    return m_tempFolder + QLatin1Char('/') + QLatin1String(kPayload) + QLatin1Char('/') + QLatin1String(kAssets);
}

void FolioArchive::removeTemp()
{
    if (!m_tempFolder.isEmpty())
        QDir(m_tempFolder).removeRecursively();
    // Clearing the path makes a second call do nothing.
    m_tempFolder.clear();
}

int FolioArchive::removeLeftovers(const QString &tempFolder, const QDateTime &now)
{
    // Matches only the unpack prefix followed by an uppercase, hyphenated UUID, with nothing
    // before or after, so other temporary folders are not touched.
    static const QRegularExpression name(QRegularExpression::anchoredPattern(QRegularExpression::escape(kUnpackPrefix)
        + QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")));
    return temporaryleftovers::removeTemporaryLeftovers(tempFolder, name, LeftoverKind::folder, now);
}
