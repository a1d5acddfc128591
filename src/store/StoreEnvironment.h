#pragma once

#include "FolioFile.h"
#include "FolioWriter.h"

#include "model/Result.h"
#include "platform/PdfImage.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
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
    std::function<Result<QImage>(const QString &pdfPath, const std::atomic<bool> &stop)> drawPdfLogo = {};
    // Replaces "globals.json" or "library.json" (path) by bytes, on the save
    // writer's thread; the error description on failure. The atomic writer
    // (writeFileAtomically) when empty; tests count or fail writes here.
    std::function<Result<void>(const QString &path, const QByteArray &bytes)> writeSavedFile = {};
    // Lists the photos among the files and folders chosen for an import, on
    // the import's listing thread; collectImageURLs (ImageImport.h) when empty.
    std::function<QList<QUrl>(const QList<QUrl> &chosen)> listImportFiles = {};
    // Puts the show order drawn at the end of an import in a random order, on
    // a thread of its own; a uniformly random shuffle when empty.
    std::function<void(std::vector<QUuid> &order)> shuffleOrder = {};
    // Whether a session's display copy is a file; asked on a worker thread
    // by the background check of the display copies (ContentStore::
    // applyFolioData). QFileInfo::isFile when empty.
    std::function<bool(const QString &path)> isFile = {};
    // Copies a chosen studio file (source) into the data folder (target), on
    // the store's studio copy thread; copyFileReplacing (StudioFiles.h) when
    // empty. Tests hold copies here.
    std::function<Result<void>(const QString &source, const QString &target)> copyStudioFile = {};
    // Writes a cart line's picture as a PNG at path (in the cart folder, which
    // it makes when missing), on the store's cart picture thread; the atomic
    // writer when empty. Tests hold the picture here.
    std::function<Result<void>(const QString &path, const QImage &picture)> writeCartPicture = {};
    // Reads a cart line's picture fitted within most, on a reader thread of
    // the cart pictures (CartPictureLoader.h); outsidepicture::
    // readOutsidePictureWithin when empty. Tests count reads here.
    std::function<QImage(const QString &path, QSize most)> readCartPicture = {};
    // Writes a Folio (a save, an autosave or a backup) on the Folio writer's
    // thread; foliofile::writeFolio when empty. Tests hold writes here.
    foliofile::Writer writeFolio = {};
    // How long what waits for the cart lines' pictures still being drawn (a
    // Folio save or backup, the order PDF) waits at most, from its call; then
    // it goes on without those still missing.
    std::chrono::milliseconds cartPicturesWaitLimit = std::chrono::seconds(10);
    // How long a Folio write may read nothing before it is given up.
    std::chrono::milliseconds folioStallLimit = FolioWriter::defaultStallLimit;
};
