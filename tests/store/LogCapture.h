#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the messages Qt logs while it exists (the system log lines).
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;

private:
    QtMessageHandler m_previous;
};
