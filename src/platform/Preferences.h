#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// Per-computer preferences and one-time flags ("ksv." keys), kept in an INI
// file in the user's config location. Owners receive a Preferences& so tests
// can hand them one backed by a temporary file.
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

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    void sync();

    QString filePath() const;

private:
    std::unique_ptr<QSettings> m_settings;
};
