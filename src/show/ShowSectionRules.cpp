/*
 * Pure helpers for the Show section, computed from plain values: labels and captions, the display
 * fallback, and the after-import prompt decision.
 */
#include "ShowSectionRules.h"

#include "platform/Screens.h"

namespace showsectionrules {

QString screenLabel(int position, QSize frame, bool isMain)
{
    QString label = QStringLiteral("Display %1 — %2×%3").arg(position + 1).arg(frame.width()).arg(frame.height());
    if (isMain)
        label += QStringLiteral(" (main)");
    return label;
}

std::optional<quint32> repairedDisplay(const std::vector<quint32> &connected, std::optional<quint32> selected)
{
    const std::optional<qsizetype> index = screens::presentationScreenIndex(connected, selected);
    if (!index)
        return std::nullopt;
    // The index refers to the connected list, so it maps back to that display's id.
    return connected[size_t(*index)];
}

QString importingCaption(double progress, qint64 total)
{
    // The cast truncates: progress 0.99 of 100 gives 99, and progress below 1/total shows 0.
    const auto done = qint64(double(total) * progress);
    return QStringLiteral("Importing… %1/%2").arg(done).arg(total);
}

QString trimmedOfBlanks(const QString &text)
{
    const auto isBlank
        = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool shouldPromptAfterImport(
    bool wasImporting, bool isImporting, bool hasPhotos, const QString &customerName, bool alreadyPrompted)
{
    // Only the falling edge counts, so a repeated idle signal or an import that is starting never
    // prompts.
    if (!wasImporting || isImporting)
        return false;
    return hasPhotos && trimmedOfBlanks(customerName).isEmpty() && !alreadyPrompted;
}

QString photosImportedText(qsizetype count)
{
    // Only a count of exactly 1 drops the s, so 0 reads "0 photos imported".
    return QStringLiteral("%1 photo%2 imported").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace showsectionrules
