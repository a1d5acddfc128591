/*
 * Builds an order folder's name by filling in a template. Date tags are formatted through ICU's
 * SimpleDateFormat; then customer and label are plain text replacements, and the result goes
 * through sanitizeFileName. The helpers move strings between QString and ICU as UTF-16 code units,
 * and datePattern picks the pattern for each date tag.
 */
#include "FolderName.h"

#include "model/SanitizeFileName.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <memory>
#include <vector>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace {

icu::UnicodeString toIcu(const QString &text)
{
    // Both sides hold UTF-16, so the length is passed in code units, not characters.
    return icu::UnicodeString(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// Blanks and tabs, not line breaks.
QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString datePattern(const QRegularExpressionMatch &match)
{
    static const QString plain = QStringLiteral("yyyy-MM-dd");
    // Both "{date}" and "{date:  }" fall back to the plain pattern.
    if (!match.hasCaptured(1))
        return plain;
    QString pattern = trimBlanks(match.captured(1));
    if (pattern.isEmpty())
        return plain;
    // A slash would make a path separator in the name, so "dd/MM/yy" becomes "dd-MM-yy".
    return pattern.replace(QLatin1Char('/'), QLatin1Char('-'));
}

} // namespace

namespace foldername {

QString formatLdmlDate(const QString &pattern, const QDateTime &now)
{
    UErrorCode status = U_ZERO_ERROR;
    // A fixed en_GB locale keeps month and day names the same whatever the system locale.
    icu::SimpleDateFormat format(toIcu(pattern), icu::Locale("en", "GB"), status);
    if (U_FAILURE(status))
        return pattern;
    const QByteArray zoneID = now.timeZone().id();
    if (!zoneID.isEmpty()) {
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneID.constData())));
        icu::UnicodeString resolved;
        // ICU answers an unknown ID with a zone named Etc/Unknown rather than null; that zone is
        // not adopted, so the formatter keeps its default zone.
        if (zone && zone->getID(resolved) != icu::UnicodeString(u"Etc/Unknown"))
            format.adoptTimeZone(zone.release());
    }
    icu::UnicodeString out;
    // UDate counts milliseconds since the epoch, the same scale as toMSecsSinceEpoch.
    format.format(UDate(now.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

QString folderName(const QString &folderTemplate, const QString &customerName, const QString &label, const QDateTime &now)
{
    // The optional capture runs up to the first closing brace, so a pattern cannot itself hold
    // "}".
    static const QRegularExpression dateTag(QStringLiteral("\\{date(?::([^}]*))?\\}"));
    QString name = folderTemplate;
    std::vector<QRegularExpressionMatch> matches;
    for (QRegularExpressionMatchIterator it = dateTag.globalMatch(folderTemplate); it.hasNext();)
        matches.push_back(it.next());
    // From the last to the first, so the earlier positions stay valid.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it)
        name.replace(it->capturedStart(), it->capturedLength(), formatLdmlDate(datePattern(*it), now));
    // Customer and label go in after the dates, so "{date}" written inside them is never read as a
    // tag.
    name.replace(QStringLiteral("{customer}"), customerName);
    name.replace(QStringLiteral("{label}"), label.isEmpty() ? QStringLiteral("Order") : label);
    return sanitizefilename::sanitizeFileName(name);
}

} // namespace foldername
