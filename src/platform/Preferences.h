#pragma once

#include "SaveRunner.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <optional>

// Per-computer preferences and one-time flags ("ksv." keys), kept in an INI
// file in the user's config location. Owners receive a Preferences& so tests
// can hand them one backed by a temporary file.
//
// The file is read as QSettings reads it and written in the same INI text,
// but through AtomicFile: a full disk keeps the previous file whole, where
// QSettings' own save could leave a cut file and report nothing. A save
// writes the new text at once and lands it (flushed to disk and renamed over
// the file) on a thread of its own, in the order the saves were made, so the
// calling thread never waits for the disk; the values read here are the
// newest at once. One instance per file: another one reads only what has
// landed.
class Preferences
{
public:
    // Backed by the given INI file.
    explicit Preferences(const QString &filePath);
    // Backed by "<config location>/Kestova/Kestova.conf".
    static QString defaultFilePath();

    bool contains(const QString &key) const;
    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    bool boolValue(const QString &key, bool fallback = false) const;
    // The stored integer, or none when the key is missing or not a number.
    std::optional<qint64> intValue(const QString &key) const;
    QString stringValue(const QString &key, const QString &fallback = {}) const;

    // Change the value and save the file at once. False when the new text
    // could not be written (logged): the change holds for this run and the
    // next save writes it again; the file keeps its previous content. A save
    // that then cannot land is logged too, and the next sync() repeats it.
    bool setValue(const QString &key, const QVariant &value);
    bool remove(const QString &key);
    // Saves what a failed save left unsaved. False when the file still
    // differs from the values.
    bool sync();
    // Waits at most limit for the saves made so far to land; true when they
    // all have. The destructor waits so, 2 seconds at most; tests wait
    // before they read the file itself.
    bool waitForSaves(std::chrono::milliseconds limit);

    QString filePath() const;

    // The file's text for these values, as QSettings writes an INI file.
    static QByteArray iniText(const QVariantMap &values);

private:
    bool save();

    QString m_path;
    QVariantMap m_values;
    bool m_unsaved = false;
    SaveRunner m_saves;
};
