#include "Preferences.h"

#include <QStandardPaths>

Preferences::Preferences(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

QString Preferences::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Kestova/Kestova.conf");
}

bool Preferences::contains(const QString &key) const
{
    return m_settings->contains(key);
}

QVariant Preferences::value(const QString &key, const QVariant &fallback) const
{
    return m_settings->value(key, fallback);
}

bool Preferences::boolValue(const QString &key, bool fallback) const
{
    if (!m_settings->contains(key))
        return fallback;
    // INI files give text back; QVariant converts "true"/"false" and numbers.
    return m_settings->value(key).toBool();
}

std::optional<qint64> Preferences::intValue(const QString &key) const
{
    if (!m_settings->contains(key))
        return std::nullopt;
    bool ok = false;
    const qint64 v = m_settings->value(key).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString Preferences::stringValue(const QString &key, const QString &fallback) const
{
    if (!m_settings->contains(key))
        return fallback;
    return m_settings->value(key).toString();
}

void Preferences::setValue(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
}

void Preferences::remove(const QString &key)
{
    m_settings->remove(key);
}

void Preferences::sync()
{
    m_settings->sync();
}

QString Preferences::filePath() const
{
    return m_settings->fileName();
}
