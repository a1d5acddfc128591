/*
 * Helpers for the quick tag: trimming the typed name, finding an existing tag by collated name,
 * and the count lines shown in the panel.
 */
#include "QuickTag.h"

#include "UserCollator.h"

namespace {
bool isBlank(QChar c)
{
    // Tabs and space separators count as blank; line breaks are neither, so they are kept.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}
} // namespace

QString quicktag::name(const QString &typed)
{
    qsizetype first = 0;
    qsizetype last = typed.size();
    while (first < last && isBlank(typed[first]))
        ++first;
    while (last > first && isBlank(typed[last - 1]))
        --last;
    return typed.mid(first, last - first);
}

std::optional<TagDef> quicktag::match(const std::vector<TagDef> &tags, const QString &name)
{
    // Equality is whatever the user collator's compare reports as 0, and the first such tag in the
    // order of `tags` is returned.
    const QCollator collator = usercollator::userCollator();
    for (const TagDef &tag : tags) {
        if (collator.compare(tag.name, name) == 0)
            return tag;
    }
    return std::nullopt;
}

QString quicktag::countLine(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" photo selected") : QStringLiteral(" photos selected"));
}

QString quicktag::targetLine(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" photo") : QStringLiteral(" photos"));
}
