#pragma once

#include "model/Result.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <chrono>

class QIODevice;

namespace pdfimage {

// Whether the file's first bytes mark it as a PDF document.
bool isPdfFile(const QString &path);

// The first page of a PDF document drawn on white, as large as fits within
// most while keeping its proportions; a null image when the file is no
// readable PDF, is locked or has no page.
QImage readPdfPageImage(const QString &path, QSize most);

} // namespace pdfimage

// A PDF logo is drawn once, when it is imported, into a picture kept beside
// it; every later use reads that picture. Its longer side in pixels:
inline constexpr int kPdfPictureMaxSide = 2048;
// A page larger than this on either side (the PDF format's own largest
// page, in points) is refused.
inline constexpr double kPdfPageMaxPoints = 14400;
// A page that takes longer than this to draw is refused. The sanitized build
// runs several times slower, so it allows longer.
#ifdef KESTOVA_SANITIZED
inline constexpr std::chrono::milliseconds kPdfDrawTimeLimit { 10000 };
#else
inline constexpr std::chrono::milliseconds kPdfDrawTimeLimit { 2000 };
#endif

namespace pdfimage {

// The first page drawn on white to fit within maxSide pixels on its longer
// side, stopped and refused once it has taken longer than timeLimit or once
// *stop is set (the document's loading cannot be stopped, only the drawing).
// Refused too when the file is no readable PDF, is locked, has no page, or
// its page is larger than kPdfPageMaxPoints. A refusal says why in a sentence
// for the user. Safe on any thread.
Result<QImage> drawPdfFirstPage(
    const QString &path, int maxSide, std::chrono::milliseconds timeLimit, const std::atomic<bool> *stop = nullptr);
// The same, of the PDF read from an open device, which poppler reads as it
// needs (the device stays open for the call).
Result<QImage> drawPdfFirstPage(
    QIODevice &device, int maxSide, std::chrono::milliseconds timeLimit, const std::atomic<bool> *stop = nullptr);

} // namespace pdfimage
