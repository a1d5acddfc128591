/*
 * Turns file bytes into size-and-digest entries, keeps them by key, and moves them to and from
 * JSON. entryOf builds an entry, note stores it and holds compares against it. toJson wraps the
 * entries with the account and the format number, so that fromJson can turn away a record of
 * another account or format and answer an empty record instead of failing.
 */
#include "StudioUploadRecord.h"

#include "model/JsonKit.h"

#include <QCryptographicHash>

#include <algorithm>

StudioUploadRecord::Entry StudioUploadRecord::entryOf(const QByteArray &bytes)
{
    // toHex gives lower-case hex, so a digest made here passes isDigest when it is read back.
    return { bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() };
}

bool StudioUploadRecord::holds(const QString &key, const Entry &entry) const
{
    const auto it = m_entries.find(key);
    // A key with no entry counts as not held, and both fields must match, so the same digest with
    // another size still goes again.
    return it != m_entries.end() && it->second == entry;
}

void StudioUploadRecord::note(const QString &key, const Entry &entry)
{
    m_entries[key] = entry;
}

Json StudioUploadRecord::filesToJson(const Files &files)
{
    Json out = Json::object();
    for (const auto &[key, entry] : files)
        out[key.toStdString()] = Json { { "size", entry.size }, { "sha256", entry.sha256.toStdString() } };
    return out;
}

std::optional<StudioUploadRecord::Files> StudioUploadRecord::filesFromJson(const Json &j)
{
    if (!j.is_object())
        return std::nullopt;
    Files files;
    for (const auto &[key, value] : j.items()) {
        // One bad element rejects the whole map rather than dropping just that key.
        if (!value.is_object())
            return std::nullopt;
        const auto size = value.find("size");
        const auto digest = value.find("sha256");
        if (size == value.end() || digest == value.end() || !size->is_number_integer() || !digest->is_string())
            return std::nullopt;
        const QByteArray sha256 = QByteArray::fromStdString(digest->get<std::string>());
        // The digest becomes part of a storage key: nothing else may come in with it.
        if (!isDigest(sha256))
            return std::nullopt;
        files[QString::fromStdString(key)] = { size->get<qint64>(), sha256 };
    }
    return files;
}

bool StudioUploadRecord::isDigest(const QByteArray &sha256)
{
    // Exactly 64 characters, each 0-9 or a-f, so an upper-case digest fails.
    return sha256.size() == 64
        && std::all_of(sha256.begin(), sha256.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

QByteArray StudioUploadRecord::toJson(const QString &account) const
{
    return jsonkit::dumpJson(
        Json { { "account", account.toStdString() }, { "format", format }, { "files", filesToJson(m_entries) } });
}

StudioUploadRecord StudioUploadRecord::fromJson(const QByteArray &bytes, const QString &account)
{
    try {
        const Json j = jsonkit::parseJson(bytes);
        // Json() is null, so a record with no account or no format never equals the expected value
        // and yields the empty record.
        if (!j.is_object() || j.value("account", Json()) != Json(account.toStdString())
            || j.value("format", Json()) != Json(format))
            return {};
        const auto files = j.find("files");
        std::optional<Files> entries = files == j.end() ? std::nullopt : filesFromJson(*files);
        if (!entries)
            return {};
        StudioUploadRecord record;
        record.m_entries = std::move(*entries);
        return record;
    } catch (const std::exception &) {
        return {};
    }
}

QString StudioUploadRecord::fileName(const QString &account)
{
    // Only UUID text becomes part of the name; any other account gets an empty name, and callers
    // then keep its record in memory only.
    if (!jsonkit::uuidFromText(account))
        return {};
    return QStringLiteral("studio-uploads-") + account + QStringLiteral(".json");
}
