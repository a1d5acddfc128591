#include "Preferences.h"

#include <QStandardPaths>

#include <cmath>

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
    const QVariant value = m_settings->value(key);
    // A fraction is not an integer (a QVariant would round it); whole numbers
    // held as floating point are.
    const int type = value.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9.2e18)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    if (type == QMetaType::Bool)
        return std::nullopt;
    bool ok = false;
    const qint64 v = value.toLongLong(&ok);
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
