#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Whether the file's first bytes mark it as a PDF document.
bool isPdfFile(const QString &path);

// The first page of a PDF document drawn on white, as large as fits within
// most while keeping its proportions; a null image when the file is no
// readable PDF, is locked or has no page.
QImage readPdfPageImage(const QString &path, QSize most);
