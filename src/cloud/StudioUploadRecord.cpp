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

QByteArray StudioUploadRecord::toJson(const QString &account) const
{
    Json files = Json::object();
    for (const auto &[key, entry] : m_entries)
        files[key.toStdString()] = Json { { "size", entry.size }, { "sha256", entry.sha256.toStdString() } };
    return jsonkit::dumpJson(Json { { "account", account.toStdString() }, { "files", std::move(files) } });
}

StudioUploadRecord StudioUploadRecord::fromJson(const QByteArray &bytes, const QString &account)
{
    StudioUploadRecord record;
    try {
        const Json j = jsonkit::parseJson(bytes);
        if (!j.is_object() || j.value("account", Json()) != Json(account.toStdString()))
            return {};
        const Json &files = j.at("files");
        if (!files.is_object())
            return {};
        for (const auto &[key, value] : files.items()) {
            const Json &size = value.at("size");
            const Json &digest = value.at("sha256");
            if (!size.is_number_integer() || !digest.is_string())
                return {};
            record.note(
                QString::fromStdString(key), { size.get<qint64>(), QByteArray::fromStdString(digest.get<std::string>()) });
        }
    } catch (const std::exception &) {
        return {};
    }
    return record;
}

QString StudioUploadRecord::fileName(const QString &account)
{
    if (!jsonkit::uuidFromText(account))
        return {};
    return QStringLiteral("studio-uploads-") + account + QStringLiteral(".json");
}
