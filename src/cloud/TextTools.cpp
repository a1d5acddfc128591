/*
 * Small stand-alone text helpers for the cloud code: trimming, counting and cutting by grapheme
 * cluster, strict UTF-8 decoding, and reading a string field from a JSON object.
 */
#include "TextTools.h"

#include <QStringDecoder>
#include <QTextBoundaryFinder>

namespace texttools {

QString trimBlanksAndTabs(const QString &text)
{
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    // The second loop stops at begin, so an all-blank text gives an empty string.
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

int characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // Each step moves to the end of the next cluster, so an e with a combining accent counts once
    // and an empty text counts 0.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString firstCharacters(const QString &text, int count)
{
    if (count <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (finder.toNextBoundary() != -1) {
        if (++seen == count)
            return text.left(finder.position());
    }
    return text;
}

std::optional<QString> utf8Text(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    // Any invalid byte sequence sets hasError, so the whole text is refused rather than kept with
    // replacement characters.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> textAt(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace texttools
