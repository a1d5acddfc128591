#pragma once

#include "MakeRunner.h"

#include "model/Result.h"
#include "platform/FileReveal.h"

#include <QDateTime>
#include <QString>

#include <functional>

class ContentStore;

// What the Make section needs from outside, passed in so tests can replace it.
struct MakeEnvironment
{
    // Writes the order PDF of the store's order, as it is at the call, at
    // path, away from the main thread, then answers on the main thread: a
    // failure when no file was made. now is when the run started writing its
    // extras. Empty while no writer is given: the extra then counts as not
    // saved.
    using PdfAnswer = std::function<void(const Result<void> &)>;
    std::function<void(const QString &path, const QDateTime &now, PdfAnswer answer)> writeOrderPDF;
    // Shows the folder selected in a file-manager window, then answers
    // whether it could; the run's alert waits a while for that answer.
    RevealFileAnswered reveal;
    // The current time; the system clock when empty.
    std::function<QDateTime()> now;
    // The copies of a run, on the run's worker thread, given what
    // makerunner::run takes; makerunner::run when empty.
    std::function<decltype(makerunner::run)> runCopies;

    // The program's own: the store's order as the order PDF (written by an
    // OrderExportController that the copies of the result share), the
    // desktop's file manager, the system clock. The store must outlive the
    // result.
    static MakeEnvironment standard(const ContentStore &store);
};
