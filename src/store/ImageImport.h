#pragma once

#include "model/ImageItem.h"
#include "model/Result.h"

#include <QCollator>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Making the display copy and thumbnail of each imported photo.

inline constexpr double displayJpegQuality = 0.9;
inline constexpr int thumbnailMaxDimension = 480;
inline constexpr double thumbnailJpegQuality = 0.8;

namespace imageimport {

// Compares file names the way a file manager sorts them: case-insensitive,
// digit runs compared by value.
QCollator fileNameCollator();

// The JPEG files ("jpg"/"jpeg" in any case) among the given files and inside
// the given folders (whole trees, hidden entries included), each path once,
// sorted by file name alone the way a file manager sorts: case-insensitive,
// digit runs compared by value. Missing paths and non-local URLs are skipped.
// Only regular files are taken (never a FIFO or device, which could block);
// links to files count, links to folders are not followed. A file whose name
// is not valid UTF-8 cannot be named again and is left out with a log line.
QList<QUrl> collectImageURLs(const QList<QUrl> &urls);
// The same walk for files whose lower-cased extension is one of `suffixes`.
QList<QUrl> collectFileURLs(const QList<QUrl> &urls, const QStringList &suffixes);

// Writes `image` as a baseline JPEG at `quality` (0 to 1) with no metadata but
// its colour profile, replacing any file at `path` only once fully written.
Result<void> writeJPEG(const QImage &image, const QString &path, double quality);

// Decodes `source` at reduced size (longer side at most `maxPixelSize`, never
// upscaled, upright) and writes it to `destination`; the written pixel size,
// or none on any failure.
std::optional<QSize> writeResizedJPEG(const QUrl &source, const QUrl &destination, int maxPixelSize, double quality);

// Makes "<UUID>_display.jpg" (longer side `maxDimension`) and "<UUID>_thumb.jpg"
// (longer side 480, from the display copy) in `cacheFolder`, creating the
// folder when missing; the new item (decision yes, size of the display copy),
// or none when the display copy cannot be made. A failed thumbnail keeps the
// item. Failures are logged. Touches no shared state: safe on any thread.
std::optional<ImageItem> importImage(const QUrl &source, int maxDimension, const QString &cacheFolder);

} // namespace imageimport
