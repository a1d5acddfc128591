#pragma once

#include "platform/PdfImage.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>

// The one thread on which the pictures of PDF logos are drawn, one drawing
// after another. Its owner queues drawings and hears of each outcome through
// drawn(), on the owner's thread; the thread keeps its own copies of all it
// works with and touches nothing of its owner's, so the owner may go while a
// drawing runs.
//
// Poppler's loading of a document has no time bound, so a drawing may not
// end for a long time. Deleting a QThread that still runs aborts the
// program, and waiting for it without a bound would hang whoever ends it, so
// dispose() asks the thread to stop, waits a bounded time and, when the
// thread still runs, lets it go: it deletes itself once its drawing returns
// (through the event loop of the thread that disposed of it), or it ends with
// the program. A stopped thread writes no picture and reports nothing.
class PdfPictureThread : public QThread
{
    Q_OBJECT

public:
    // Draws the first page of the PDF at pdfPath, on this thread; gives up
    // early, refused, once stop is set.
    using Draw = std::function<Result<QImage>(const QString &pdfPath, const std::atomic<bool> &stop)>;

    // What dispose() waits at most for a drawing to stop.
    static constexpr std::chrono::milliseconds stopWait { 1000 };

    // draw empty: drawFile.
    explicit PdfPictureThread(Draw draw = {});
    // Only for a thread that never started or has ended: use dispose().
    ~PdfPictureThread() override;

    // The program's own drawing: the regular file at pdfPath (opened as
    // outside pictures are, never blocking on a FIFO or a device), drawn
    // within kPdfPictureMaxSide and kPdfDrawTimeLimit.
    static Result<QImage> drawFile(const QString &pdfPath, const std::atomic<bool> &stop);

    // Queues the drawing of the PDF at pdfPath into the PNG picture at
    // picturePath (replaced atomically), starting the thread on first use.
    void queue(quint64 id, const QString &pdfPath, const QString &picturePath);

    // Stops and deletes the thread as described above.
    static void dispose(PdfPictureThread *thread, std::chrono::milliseconds wait = stopWait);

signals:
    // From the thread, for the drawing queued as id: refusal says why the
    // PDF cannot give a picture; writeError why its picture could not be
    // kept. Both empty: the picture is written.
    void drawn(quint64 id, const QString &refusal, const QString &writeError);

protected:
    void run() override;

private:
    struct Job
    {
        quint64 id = 0;
        QString pdfPath;
        QString picturePath;
    };

    const Draw m_draw;
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Job> m_jobs; // under m_mutex
    std::atomic<bool> m_stop { false };
};

// Disposes of the thread (for std::unique_ptr).
struct PdfPictureThreadDisposer
{
    void operator()(PdfPictureThread *thread) const { PdfPictureThread::dispose(thread); }
};
