// The sync's pure parts: the payload's encoding, the studio files it names,
// the row's time stamps and the reading of answers.
#include "SettingsSync.h"
#include "TextTools.h"

#include "model/FileNames.h"
#include "model/SystemLog.h"
#include "store/StoragePaths.h"

#include <QRegularExpression>

namespace {

// For the log: control characters shown as U+FFFD, so a name cannot forge lines.
QString printable(QString text)
{
    // Replaces every control character in the caller's copy, line breaks and tabs included, so a
    // logged name always stays on one line.
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

QByteArray SettingsSync::encode(const Payload &payload)
{
    // Any exception from building, parsing or dumping the JSON gives the empty array; an encoded
    // payload is never empty, so the two cannot be confused.
    try {
        // The plain json type keeps object keys sorted, at every depth.
        const nlohmann::json sorted = nlohmann::json::parse(payload.toJson().dump());
        return QByteArray::fromStdString(sorted.dump());
    } catch (const std::exception &) {
        return {};
    }
}

bool SettingsSync::isSyncableFileName(const QString &name)
{
    // The control-character scan refuses names the plain-name check may pass, such as one with a
    // tab inside.
    if (!filenames::isPlainFileName(name))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString SettingsSync::mimeType(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only the text after the last dot counts, with case folded: "Photo.Final.JPG" gives "jpg" and
    // "image/jpeg". A name without a dot, or ending in one, gives an empty extension that matches
    // no entry.
    const QString ext = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    static const QList<std::pair<QStringList, QString>> types = {
        { { QStringLiteral("jpg"), QStringLiteral("jpeg") }, QStringLiteral("image/jpeg") },
        { { QStringLiteral("png") }, QStringLiteral("image/png") },
        { { QStringLiteral("pdf") }, QStringLiteral("application/pdf") },
        { { QStringLiteral("m4a") }, QStringLiteral("audio/mp4") },
        { { QStringLiteral("mp3") }, QStringLiteral("audio/mpeg") },
        { { QStringLiteral("wav") }, QStringLiteral("audio/wav") },
        { { QStringLiteral("aif"), QStringLiteral("aiff") }, QStringLiteral("audio/aiff") },
    };
    for (const auto &[extensions, type] : types) {
        if (extensions.contains(ext))
            return type;
    }
    return QStringLiteral("application/octet-stream");
}

std::vector<SettingsSync::AssetRef> SettingsSync::collectAssets(
    const Payload &payload, const StoragePaths &paths, const QString &scope)
{
    std::vector<AssetRef> out;
    // Only the value's last path component is used, so "old/dir/oak.jpg" is looked for as oak.jpg
    // in the folder. Empty values are skipped quietly; names that are refused or do not resolve in
    // the folder are logged and skipped, never failing the call.
    auto add = [&](const QString &value, const QString &folder, const char *prefix) {
        if (value.isEmpty())
            return;
        const QString name = filenames::lastPathComponent(value);
        const std::optional<QString> local = filenames::filePathInFolder(folder, name);
        if (!isSyncableFileName(name) || !local) {
            systemlog::logSystem(QStringLiteral("settings sync skips the file name \"%1\"").arg(printable(value)));
            return;
        }
        // The key is "<scope>/<prefix>/<name>". A file named twice in the payload is listed twice.
        out.push_back({ *local, scope + QLatin1Char('/') + QLatin1String(prefix) + QLatin1Char('/') + name, mimeType(name) });
    };
    auto addOptional = [&](const std::optional<QString> &value, const QString &folder, const char *prefix) {
        if (value)
            add(*value, folder, prefix);
    };

    // The order of the calls below is the transfer order: music, branding, welcome music, frames,
    // rooms, then album and ribbon swatches.
    const AppSettings &s = payload.settings;
    const QString music = paths.musicFolder();
    const QString branding = paths.brandingFolder();
    const QString albumSwatches = paths.albumSwatchesFolder();
    addOptional(s.musicPath, music, "music");
    for (const MusicTrack &track : s.musicTracks)
        add(track.filename, music, "music");
    addOptional(s.logoPath, branding, "branding");
    addOptional(s.noPhotoSlidePath, branding, "branding");
    for (const WelcomeSlide &slide : s.welcomeSlides)
        addOptional(slide.imageFilename, branding, "branding");
    addOptional(s.welcomeMusicPath, music, "music");
    const QString frames = paths.framesFolder();
    for (const FrameStyle &frame : payload.frames)
        add(frame.swatchPath, frames, "frames");
    const QString rooms = paths.roomsFolder();
    for (const RoomScene &scene : s.roomScenes)
        add(scene.filename, rooms, "rooms");
    // Album and ribbon colours share one folder and one key prefix.
    for (const AlbumColour &colour : s.albumColours)
        add(colour.texture, albumSwatches, "albumswatches");
    for (const AlbumColour &colour : s.ribbonColours)
        add(colour.texture, albumSwatches, "albumswatches");
    return out;
}

QString SettingsSync::objectKey(const QString &key, const QByteArray &sha256)
{
    // The digest goes between the folder and the name: "acc/frames/oak.jpg" has its last slash at
    // index 10, giving "acc/frames/<sha256>/oak.jpg". With no slash, lastIndexOf gives -1, so the
    // digest simply comes first.
    const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
    return key.left(slash + 1) + QString::fromLatin1(sha256) + QLatin1Char('/') + key.mid(slash + 1);
}

QString SettingsSync::formatTimestamp(const QDateTime &time)
{
    // Converted to UTC first so the "Z" is true; milliseconds always take three digits.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

std::optional<QDateTime> SettingsSync::parseTimestamp(const QString &text)
{
    // Seconds and a zone are required. The fraction may have 1 to 9 digits; a time without a zone
    // is refused.
    static const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{1,9})?(Z|[+-]\d{2}:\d{2})$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Milliseconds are all the stamps carry; longer fractions are cut there.
    QString trimmed = text;
    // The captured fraction includes its dot, so a size over 4 means more than three digits.
    // "…:05.123456Z" is cut, not rounded, to "…:05.123Z".
    if (const QString fraction = m.captured(1); fraction.size() > 4)
        trimmed = text.left(m.capturedStart(1) + 4) + text.mid(m.capturedEnd(1));
    // Qt's parser checks ranges the pattern does not, so a month of 13 ends here as none.
    const QDateTime time = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    // Stamps are returned in UTC, so rows written under different offsets compare directly:
    // 10:00+02:00 becomes 08:00Z.
    return time.toUTC();
}

std::optional<SettingsSync::Remote> SettingsSync::readRemote(const QByteArray &body)
{
    const Json rows = jsonkit::parseJson(body);
    if (!rows.is_array() || rows.empty())
        return std::nullopt;
    // A single non-object element anywhere makes the whole answer unusable, even when the first
    // row is well formed.
    for (const Json &row : rows) {
        if (!row.is_object())
            return std::nullopt;
    }
    const Json &row = rows.front();
    const auto data = row.find("data");
    if (data == row.end() || data->is_null())
        return std::nullopt;
    const std::optional<QString> stampText = texttools::textAt(row, "updated_at");
    // A row without a readable time is dropped, because the newer side cannot be chosen without
    // one.
    if (!stampText)
        return std::nullopt;
    const std::optional<QDateTime> stamp = parseTimestamp(*stampText);
    if (!stamp)
        return std::nullopt;
    std::optional<FileList> files;
    if (data->is_object()) {
        // A list that cannot be read says nothing: the cloud may hold any file.
        if (const auto list = data->find(filesKey); list != data->end())
            files = StudioUploadRecord::filesFromJson(*list);
    }
    return Remote { Payload::fromSyncJson(*data, "data"), *stamp, std::move(files) };
}

Result<void> SettingsSync::checkResponse(const BackendReply &reply)
{
    return reply.check();
}

QString SettingsSync::statusText(const QString &description)
{
    // The limit counts characters, not UTF-16 units. Exactly 80 characters pass unchanged; 81
    // become the first 80 plus "…".
    if (texttools::characterCount(description) <= statusTextLimit)
        return description;
    return texttools::firstCharacters(description, statusTextLimit) + QStringLiteral("…");
}

QString SettingsSync::missingAssetsLine(const std::vector<MissingAsset> &missing)
{
    if (missing.empty())
        return {};
    QStringList statuses;
    // Statuses are kept once each, in first-seen order: two 404 answers and one file not asked for
    // give "(HTTP 404, not uploaded)".
    for (const MissingAsset &each : missing) {
        const QString status = each.status == 0 ? QStringLiteral("not uploaded") : QStringLiteral("HTTP %1").arg(each.status);
        if (!statuses.contains(status))
            statuses << status;
    }
    const QString why = QStringLiteral("(%1)").arg(statuses.join(QStringLiteral(", ")));
    if (missing.size() == 1)
        return QStringLiteral("settings sync: %1 is not in the cloud %2").arg(missing.front().key, why);
    // With several files only the first key is named: three 404s give "settings sync: 3 files are
    // not in the cloud (HTTP 404), the first frames/a.jpg".
    return QStringLiteral("settings sync: %1 files are not in the cloud %2, the first %3")
        .arg(missing.size())
        .arg(why, missing.front().key);
}
