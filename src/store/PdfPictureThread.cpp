/*
 * Runs PDF drawings one after another on a low-priority worker thread. queue() appends a job under
 * m_mutex, wakes the thread and starts it if needed; run() takes each job, draws it through
 * m_draw, writes the PNG atomically and emits drawn(). dispose() sets m_stop under the same mutex,
 * which ends the loop at its next check.
 */
#include "PdfPictureThread.h"

#include "RegularFile.h"

#include "platform/AtomicFile.h"

#include <QFile>

#include <unistd.h>

PdfPictureThread::PdfPictureThread(Draw draw)
    : m_draw(draw ? std::move(draw) : Draw(&PdfPictureThread::drawFile))
{
    // Set up before the thread can end: a thread let go by dispose() is
    // deleted here, on the thread this object belongs to.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

PdfPictureThread::~PdfPictureThread() = default;

Result<QImage> PdfPictureThread::drawFile(const QString &pdfPath, const std::atomic<bool> &stop)
{
    // Once QFile takes the descriptor with AutoCloseHandle it closes it itself, so the descriptor
    // is closed here only when that hand-over fails.
    const Result<int> opened = regularfile::openRegularFile(pdfPath);
    if (!opened)
        return Failure { QStringLiteral("The PDF could not be opened.") };
    QFile file;
    if (!file.open(*opened, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(*opened);
        return Failure { QStringLiteral("The PDF could not be opened.") };
    }
    return pdfimage::drawPdfFirstPage(file, kPdfPictureMaxSide, kPdfDrawTimeLimit, &stop);
}

void PdfPictureThread::queue(quint64 id, const QString &pdfPath, const QString &picturePath)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_jobs.push_back({ id, pdfPath, picturePath });
    }
    m_wake.wakeOne();
    // A stopped thread is never restarted, even if a job is queued after dispose().
    if (!isRunning() && !m_stop)
        start(QThread::LowPriority);
}

void PdfPictureThread::dispose(PdfPictureThread *thread, std::chrono::milliseconds wait)
{
    if (!thread)
        return;
    {
        const QMutexLocker lock(&thread->m_mutex);
        thread->m_stop = true;
        thread->m_jobs.clear();
    }
    thread->m_wake.wakeAll();
    if (thread->wait(QDeadlineTimer(wait)))
        delete thread; // with the deletion its finished() may have posted
    // Otherwise the drawing under way does not return: the thread deletes
    // itself when it does (see the constructor).
}

void PdfPictureThread::run()
{
    for (;;) {
        Job job;
        {
            QMutexLocker lock(&m_mutex);
            // The condition is checked again after each wake-up, so a spurious wake-up or
            // dispose()'s wakeAll cannot pop from an empty queue.
            while (m_jobs.empty() && !m_stop)
                m_wake.wait(&m_mutex);
            if (m_stop)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        const Result<QImage> picture = m_draw(job.pdfPath, m_stop);
        // Checked again after the drawing, which may have run past dispose()'s wait.
        if (m_stop)
            return;
        QString refusal = picture ? QString() : picture.error();
        QString writeError;
        // A successful result holding a null image counts as a refusal, so an empty refusal and an
        // empty writeError are reported only after a picture was written.
        if (picture.valueOr(QImage()).isNull() && refusal.isEmpty())
            refusal = QStringLiteral("The PDF's page could not be drawn.");
        if (refusal.isEmpty()) {
            if (const Result<void> written = atomicfile::writeImageAtomically(job.picturePath, *picture, "PNG"); !written)
                writeError = written.error();
        }
        emit drawn(job.id, refusal, writeError);
    }
}
