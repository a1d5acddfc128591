#pragma once

#include <QString>
#include <QStringList>

// Reads a PDF from the outside with poppler's command-line tools, as a user's
// viewer would see it.
namespace pdftools {

// Whether pdfinfo and pdftotext can be run.
bool available();
// The "Pages:" and "Page size:" lines of pdfinfo ("595 x 842 pts (A4)").
int pageCount(const QString &pdf);
QString pageSize(const QString &pdf);
// The text of one page (from 1), in reading order.
QString pageText(const QString &pdf, int page);

} // namespace pdftools
