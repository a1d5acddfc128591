#pragma once

#include "cloud/SettingsSync.h"
#include "localbackend/testing/LocalBackendProcess.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace studiocloud {

// "frames/oak.jpg" of a storage key under the account's folder, with or
// without the folder of the bytes' digest that the cloud keeps them under.
inline QString fileKey(const QString &key)
{
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{64}$"));
    QStringList parts = key.split(QLatin1Char('/'));
    if (parts.size() == 3 && digest.match(parts[1]).hasMatch())
        parts.removeAt(1);
    return parts.join(QLatin1Char('/'));
}

// What a computer reading the account's row gets for a file it lists
// ("frames/oak.jpg"): the object under the listed digest; none when the row
// does not list the file or the cloud lacks the object.
inline std::optional<QByteArray> listedFile(
    const ksvtest::LocalBackendProcess &backend, const QString &account, const QString &file)
{
    const QJsonArray rows = backend.rows(SettingsSync::table, account);
    if (rows.isEmpty())
        return std::nullopt;
    const QJsonObject listed
        = rows[0].toObject()[QLatin1String("data")].toObject()[QLatin1String(SettingsSync::filesKey)].toObject();
    const QString digest = listed[file].toObject()[QLatin1String("sha256")].toString();
    if (digest.isEmpty())
        return std::nullopt;
    return backend.object(SettingsSync::bucket, SettingsSync::objectKey(account + QLatin1Char('/') + file, digest.toLatin1()));
}

} // namespace studiocloud
