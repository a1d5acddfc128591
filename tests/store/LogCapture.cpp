/*
 * Sends Qt's log messages into one process-wide list while a LogCapture lives, then restores the
 * earlier handler.
 */
#include "LogCapture.h"

namespace {

QStringList &captured()
{
    static QStringList lines;
    return lines;
}

void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    captured().append(text);
}

} // namespace

LogCapture::LogCapture()
{
    // Cleared first, so lines() shows only this capture's messages.
    captured().clear();
    m_previous = qInstallMessageHandler(collect);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
}

QStringList LogCapture::lines() const
{
    return captured();
}
