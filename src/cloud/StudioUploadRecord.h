#pragma once

#include "model/JsonKit.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

// Which bytes of each studio file one account knows the cloud to hold: the
// size and SHA-256 of the bytes it last uploaded, or downloaded, under the
// file's key. The cloud keeps a file's bytes under a key that carries their
// digest (SettingsSync::objectKey), which nothing ever fills with other
// bytes, so an entry stays true whatever another computer sends later. A file
// whose bytes match its entry is in the cloud already; anything else (no
// entry, another size or digest) goes again. Plain values; StudioUploads
// keeps one per account on disk.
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

    // Whether the cloud holds exactly these bytes for key: the last upload
    // or download noted under it moved them.
    bool holds(const QString &key, const Entry &entry) const;
    void note(const QString &key, const Entry &entry);
    std::size_t size() const { return m_entries.size(); }

    // {key: {"size": n, "sha256": hex}}: how the record and the settings row
    // keep entries.
    static Json filesToJson(const Files &files);
    // None unless j is such an object throughout, each digest 64 hex digits
    // in lower case.
    static std::optional<Files> filesFromJson(const Json &j);
    static bool isDigest(const QByteArray &sha256);

    // {"account": ..., "format": 2, "files": {key: {"size": n, "sha256": hex}}}.
    QByteArray toJson(const QString &account) const;
    // The record in bytes when they are one of account's records; an empty
    // one for anything else (no file, unreadable, another account's, or one
    // written before the cloud kept files by digest, whose entries said what
    // the file's own name held).
    static StudioUploadRecord fromJson(const QByteArray &bytes, const QString &account);
    // "studio-uploads-<account>.json" for an account id that is UUID text;
    // empty for any other, which then keeps no record.
    static QString fileName(const QString &account);

private:
    // Records without it said what the key without a digest held.
    static constexpr int format = 2;

    Files m_entries;
};
