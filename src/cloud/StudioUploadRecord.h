#pragma once

#include "model/JsonKit.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

// What one account last uploaded successfully under each studio file key: the
// size and SHA-256 of the bytes sent. A file whose bytes match its entry is in
// the cloud already; anything else (no entry, another size or digest) goes
// again. Plain values; StudioUploads keeps one per account on disk.
class StudioUploadRecord
{
public:
    struct Entry
    {
        qint64 size = -1;
        QByteArray sha256; // hex, lower case

        bool operator==(const Entry &) const = default;
    };
    // Entries by key.
    using Files = std::map<QString, Entry>;

    static Entry entryOf(const QByteArray &bytes);

    // Whether key's last successful upload sent exactly these bytes.
    bool holds(const QString &key, const Entry &entry) const;
    void note(const QString &key, const Entry &entry);
    // Forgets every entry that cloud does not list with the same bytes: what
    // another computer may have replaced since. True when one went.
    bool forgetUnlessIn(const Files &cloud);
    std::size_t size() const { return m_entries.size(); }

    // {key: {"size": n, "sha256": hex}}: how the record and the settings row
    // keep entries.
    static Json filesToJson(const Files &files);
    // None unless j is such an object throughout.
    static std::optional<Files> filesFromJson(const Json &j);

    // {"account": ..., "files": {key: {"size": n, "sha256": hex}}}.
    QByteArray toJson(const QString &account) const;
    // The record in bytes when they are one of account's records; an empty
    // one for anything else (no file, unreadable, another account's).
    static StudioUploadRecord fromJson(const QByteArray &bytes, const QString &account);
    // "studio-uploads-<account>.json" for an account id that is UUID text;
    // empty for any other, which then keeps no record.
    static QString fileName(const QString &account);

private:
    Files m_entries;
};
