#pragma once

#include <QDateTime>
#include <QString>

namespace foldername {

// The order folder's name from its template. "{date}" gives the moment as
// yyyy-MM-dd; "{date:<pattern>}" formats it with that date pattern (Unicode
// LDML, as ICU reads it, in British English, with "/" turned into "-"); then
// "{customer}" becomes the customer's name as stored and "{label}" the label
// ("Order" when it is empty). Other text in braces stays as written. The
// result is made safe as a file name ("Untitled" when nothing is left).
QString folderName(const QString &folderTemplate, const QString &customerName, const QString &label, const QDateTime &now);

// now formatted with an LDML date pattern in the en_GB locale, in the time
// zone of now. A pattern ICU refuses is returned as it stands.
QString formatLdmlDate(const QString &pattern, const QDateTime &now);

} // namespace foldername
