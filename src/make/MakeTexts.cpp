/*
 * Composes the Make section's user-facing messages from counts and run results. Nouns whose count
 * is shown get a shared plural suffix.
 */
#include "MakeTexts.h"

namespace maketexts {

namespace {

QString plural(int count)
{
    // Only a count of exactly 1 is singular; 0 and every other count get "s".
    return count == 1 ? QString() : QStringLiteral("s");
}

} // namespace

QString sourceBadge(const makeplan::SourceCheck &check, bool verified)
{
    if (verified)
        return QStringLiteral("All %1 ordered image%2 found here").arg(check.total).arg(plural(check.total));
    return QStringLiteral("Mismatch \u2014 %1 of %2 ordered images found").arg(check.found).arg(check.total);
}

QString locateRejection(int present, int total)
{
    return QStringLiteral("That folder doesn't match this order \u2014 only %1 of %2 of the ordered images were found "
                          "there (checked by filename). Please choose the correct source folder.")
        .arg(present)
        .arg(total);
}

QString fileCount(int count)
{
    return QStringLiteral("%1 file%2").arg(count).arg(plural(count));
}

QString runMessage(const makerunner::Summary &result, const Extras &extras)
{
    QString message
        = QStringLiteral("Copied %1 file%2 to:\n%3").arg(result.copied).arg(plural(result.copied), result.destination);
    const QString paragraph = QStringLiteral("\n\n");
    // Each extra paragraph is added only when it has something to report, always in this order. A
    // clean run with no extras is just the first line.
    if (!extras.saved.isEmpty())
        message += paragraph + QStringLiteral("Also saved: ") + extras.saved.join(QStringLiteral(", "));
    if (!result.missing.isEmpty())
        message += paragraph + QStringLiteral("%1 file(s) were not found in the source folder.").arg(result.missing.size());
    if (result.failed > 0)
        message += paragraph + QStringLiteral("%1 file(s) could not be copied.").arg(result.failed);
    if (extras.orderPdfFailed)
        message += paragraph + QStringLiteral("The order PDF could not be saved.");
    if (extras.folioFailed)
        message += paragraph + QStringLiteral("The Folio could not be saved.");
    return message;
}

QString runFailure(const QString &error)
{
    // The error text is appended as given.
    return QStringLiteral("Couldn't complete: ") + error;
}

} // namespace maketexts
