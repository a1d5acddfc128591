#pragma once

#include "platform/PdfImage.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

class Preferences;
class StoragePaths;

// What the content store needs from outside, passed in so tests can replace
// every part. The referenced objects must outlive the store.
struct StoreEnvironment
{
    const StoragePaths &paths;
    Preferences &preferences;
    // Sends an error report in the background (message, context); the store
    // never waits for it.
    std::function<void(const QString &message, const QString &context)> reportError;
    // Display numbers of the connected screens, the screen with the menu bar first.
    std::function<std::vector<quint32>()> screenIDs;
    // The current time; the system clock when empty.
    std::function<QDateTime()> now;
    // Between two runs of autosave and backups.
    std::chrono::milliseconds autosaveInterval = std::chrono::seconds(20);
    // Draws a PDF logo's first page for its picture, on the store's drawing
    // thread (see PdfPictureThread.h); the program's own drawing when empty.
    std::function<PdfPicture(const QString &pdfPath, const std::atomic<bool> &stop)> drawPdfLogo = {};
    // Whether a session's display copy is a file; asked on a worker thread
    // by the background check of the display copies (ContentStore::
    // applyFolioData). QFileInfo::isFile when empty.
    std::function<bool(const QString &path)> isFile = {};
};
