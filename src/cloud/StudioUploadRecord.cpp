#include "StudioUploadRecord.h"

#include "model/JsonKit.h"

#include <QCryptographicHash>

StudioUploadRecord::Entry StudioUploadRecord::entryOf(const QByteArray &bytes)
{
    return { bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() };
}

bool StudioUploadRecord::holds(const QString &key, const Entry &entry) const
{
    const auto it = m_entries.find(key);
    return it != m_entries.end() && it->second == entry;
}

void StudioUploadRecord::note(const QString &key, const Entry &entry)
{
    m_entries[key] = entry;
}

bool StudioUploadRecord::forgetUnlessIn(const Files &cloud)
{
    return std::erase_if(m_entries, [&](const auto &entry) {
        const auto it = cloud.find(entry.first);
        return it == cloud.end() || it->second != entry.second;
    }) > 0;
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
        if (!value.is_object())
            return std::nullopt;
        const auto size = value.find("size");
        const auto digest = value.find("sha256");
        if (size == value.end() || digest == value.end() || !size->is_number_integer() || !digest->is_string())
            return std::nullopt;
        files[QString::fromStdString(key)] = { size->get<qint64>(), QByteArray::fromStdString(digest->get<std::string>()) };
    }
    return files;
}

QByteArray StudioUploadRecord::toJson(const QString &account) const
{
    return jsonkit::dumpJson(Json { { "account", account.toStdString() }, { "files", filesToJson(m_entries) } });
}

StudioUploadRecord StudioUploadRecord::fromJson(const QByteArray &bytes, const QString &account)
{
    try {
        const Json j = jsonkit::parseJson(bytes);
        if (!j.is_object() || j.value("account", Json()) != Json(account.toStdString()))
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
    if (!jsonkit::uuidFromText(account))
        return {};
    return QStringLiteral("studio-uploads-") + account + QStringLiteral(".json");
}
