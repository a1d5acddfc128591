/*
 * Keeps preferences in memory and writes them back as INI text. The constructor reads every key
 * once through QSettings into m_values, and every read afterwards comes from that map. setValue
 * and remove change the map, set m_unsaved and call save, which renders the whole map with iniText
 * and hands the path and text to m_saves. A failure leaves m_unsaved set, so the next sync,
 * unchanged setValue or no-op remove saves again.
 */
#include "Preferences.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QStandardPaths>
#include <QStringEncoder>

#include <cmath>

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// The INI spelling of keys and values below is QSettings' own, so files
// written here and files written by earlier versions read the same.

void appendEscapedKey(const QString &key, QByteArray &out)
{
    // A slash becomes a backslash, since iniText has already split off the section at the first
    // slash. Letters, digits, '_', '-' and '.' stay as they are. Other characters up to 0xFF
    // become %XX and the rest %U with four hex digits, so a space gives "%20" and U+4E2D gives
    // "%U4E2D".
    for (const QChar c : key) {
        const char16_t ch = c.unicode();
        if (ch == u'/') {
            out += '\\';
        } else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'_'
            || ch == u'-' || ch == u'.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += kHexDigits[ch / 16];
            out += kHexDigits[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(ch >> shift) & 0xF];
        }
    }
}

bool isHexDigit(char16_t ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
}

void appendEscapedString(const QString &text, QByteArray &out)
{
    // Binary payloads are written byte for byte; other text as UTF-8.
    const bool utf8 = !(text.startsWith(QLatin1String("@ByteArray(")) || text.startsWith(QLatin1String("@Variant("))
        || text.startsWith(QLatin1String("@DateTime(")));
    bool needsQuotes = false;
    // Set after a \0 or \x escape, because a hex digit that follows would read as more digits of
    // that escape. "\x1" then "a" would read as 0x1A, so the "a" is written "\x61". The continue
    // keeps the flag set through a run of such digits.
    bool escapeNextIfDigit = false;
    // Where this value's text begins, so the quotes added at the end wrap only this item of a
    // list.
    const qsizetype start = out.size();
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    for (const QChar c : text) {
        const char16_t ch = c.unicode();
        if (ch == u';' || ch == u',' || ch == u'=')
            needsQuotes = true;
        if (escapeNextIfDigit && isHexDigit(ch)) {
            out += "\\x" + QByteArray::number(uint(ch), 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case u'\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F || (ch >= 0x7F && !utf8)) {
                out += "\\x" + QByteArray::number(uint(ch), 16);
                escapeNextIfDigit = true;
            } else if (utf8) {
                out += QByteArray(toUtf8(QStringView(&c, 1)));
            } else {
                out += char(ch);
            }
        }
    }
    // Quoted when the text holds ';', ',' or '=', or when its written form begins or ends with a
    // space.
    if (needsQuotes || (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

QString variantText(const QVariant &value)
{
    // Strings and numbers are written as themselves, and rect, size and point as @-tagged numbers.
    // Byte arrays become @ByteArray with one character per byte, and any other type becomes a
    // QDataStream payload.
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return QStringLiteral("@ByteArray(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double: {
        QString text = value.toString();
        // A string holding a NUL goes into @String(...). One that already starts with '@' gets a
        // second '@', so "@home" is written "@@home" and is not taken for a tagged value.
        if (text.contains(QChar::Null))
            return QStringLiteral("@String(") + text + QLatin1Char(')');
        if (text.startsWith(QLatin1Char('@')))
            text.prepend(QLatin1Char('@'));
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QString::asprintf("@Size(%d %d)", s.width(), s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    default: {
        const bool dateTime = value.metaType().id() == QMetaType::QDateTime;
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            // Date-times are streamed with the Qt 5.6 data stream version, every other type with
            // Qt 4.0.
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            stream << value;
        }
        return QLatin1String(dateTime ? "@DateTime(" : "@Variant(") + QLatin1String(bytes.constData(), bytes.size())
            + QLatin1Char(')');
    }
    }
}

void appendValue(const QVariant &value, QByteArray &out)
{
    const int type = value.metaType().id();
    // A string list, or a variant list of any length but one, is written as items joined by ", ",
    // and an empty one as @Invalid(). A one-item variant list goes to variantText, which streams
    // it whole as an @Variant payload.
    if (type == QMetaType::QStringList || (type == QMetaType::QVariantList && value.toList().size() != 1)) {
        const QVariantList items = value.toList();
        if (items.isEmpty()) {
            out += "@Invalid()";
            return;
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i != 0)
                out += ", ";
            appendEscapedString(variantText(items.at(i)), out);
        }
        return;
    }
    appendEscapedString(variantText(value), out);
}

} // namespace

Preferences::Preferences(const QString &filePath)
    : m_path(filePath)
    , m_saves([](const QString &path, const QString &error) {
        qWarning("Saving the preferences to %s failed: %s", qPrintable(path), qPrintable(error));
    })
{
    // Every key is read once here. QSettings is not used again, so later changes to the file by
    // another instance are not seen.
    const QSettings file(filePath, QSettings::IniFormat);
    const QStringList keys = file.allKeys();
    for (const QString &key : keys)
        m_values.insert(key, file.value(key));
}

QString Preferences::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Kestova/Kestova.conf");
}

bool Preferences::contains(const QString &key) const
{
    return m_values.contains(key);
}

QVariant Preferences::value(const QString &key, const QVariant &fallback) const
{
    return m_values.value(key, fallback);
}

bool Preferences::boolValue(const QString &key, bool fallback) const
{
    if (!m_values.contains(key))
        return fallback;
    // INI files give text back; QVariant converts "true"/"false" and numbers.
    return m_values.value(key).toBool();
}

std::optional<qint64> Preferences::intValue(const QString &key) const
{
    if (!m_values.contains(key))
        return std::nullopt;
    const QVariant value = m_values.value(key);
    // A fraction is not an integer (a QVariant would round it); whole numbers
    // held as floating point are.
    const int type = value.metaType().id();
    // 3.0 gives 3 and 2.5 gives none. NaN, infinities and magnitudes from 9.2e18, near the qint64
    // limit, also give none instead of an out-of-range cast.
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9.2e18)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    // A bool gives none, even though QVariant would turn true into 1.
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
    if (!m_values.contains(key))
        return fallback;
    return m_values.value(key).toString();
}

bool Preferences::setValue(const QString &key, const QVariant &value)
{
    const auto it = m_values.constFind(key);
    // An equal value of the same type adds nothing new, but still goes through sync so that an
    // earlier failed save is retried.
    if (it != m_values.constEnd() && it->metaType() == value.metaType() && *it == value)
        return sync();
    m_values.insert(key, value);
    m_unsaved = true;
    return save();
}

bool Preferences::remove(const QString &key)
{
    // Removing a key that is not there changes nothing; it only retries what is pending.
    if (m_values.remove(key) == 0)
        return sync();
    m_unsaved = true;
    return save();
}

bool Preferences::sync()
{
    // Saves again when a change is unsaved or when m_saves reports that the last save failed to
    // land. Otherwise it returns true without touching the file.
    return (!m_unsaved && !m_saves.lastLandingFailed()) || save();
}

bool Preferences::waitForSaves(std::chrono::milliseconds limit)
{
    return m_saves.waitForSaves(limit);
}

bool Preferences::save()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    // The folder is made first. When that fails the text is not handed on, and the result carries
    // the failure.
    const Result<void> saved = QDir().mkpath(folder)
        ? m_saves.save(m_path, iniText(m_values))
        : Failure { QStringLiteral("cannot create the folder \u201C%1\u201D").arg(folder) };
    if (!saved) {
        qWarning("Saving the preferences to %s failed: %s", qPrintable(m_path), qPrintable(saved.error()));
        return false;
    }
    m_unsaved = false;
    return true;
}

QString Preferences::filePath() const
{
    return m_path;
}

QByteArray Preferences::iniText(const QVariantMap &values)
{
    // Keys "a/b/c" go in section "a" as "b\c"; keys without a slash in [General].
    QMap<QString, QVariantMap> sections;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        if (slash < 0)
            sections[QString()].insert(it.key(), it.value());
        else
            sections[it.key().left(slash)].insert(it.key().mid(slash + 1), it.value());
    }
    QByteArray text;
    bool first = true;
    // QMap keeps sections sorted, so the no-slash keys, under the empty section name, always come
    // first.
    for (auto section = sections.constBegin(); section != sections.constEnd(); ++section) {
        QByteArray header;
        appendEscapedKey(section.key(), header);
        if (header.isEmpty())
            header = "[General]";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header = "[%General]";
        else
            header = '[' + header + ']';
        if (!first)
            text += '\n';
        first = false;
        text += header + '\n';
        for (auto entry = section->constBegin(); entry != section->constEnd(); ++entry) {
            appendEscapedKey(entry.key(), text);
            text += '=';
            appendValue(entry.value(), text);
            text += '\n';
        }
    }
    return text;
}
