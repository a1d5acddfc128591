#pragma once

#include "MakePlan.h"
#include "MakeRunner.h"

#include <QString>
#include <QStringList>

// The texts of the Make section that are built from numbers.
namespace maketexts {

// The source badge: "All 3 ordered images found here" when verified, else
// "Mismatch — 1 of 3 ordered images found".
QString sourceBadge(const makeplan::SourceCheck &check, bool verified);

// The alert when a located folder lacks some ordered files.
QString locateRejection(int present, int total);

// The preview's count pill: "1 file", "0 files".
QString fileCount(int count);

// What the extras of a run came to.
struct Extras
{
    // "order PDF", "Folio", in that order.
    QStringList saved;
    bool orderPdfFailed = false;
    bool folioFailed = false;
};

// The message after a run: the copies and the folder, the extras saved, the
// files not found, then the copies and extras that failed, one paragraph each.
QString runMessage(const makerunner::Summary &result, const Extras &extras);

// The message when the order folder could not be made.
QString runFailure(const QString &error);

} // namespace maketexts
