#pragma once

#include "platform/SaveRunner.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <chrono>

// What the tests of saves that land on a thread of their own share.
namespace savelanding {

// Long enough for any disk the tests run on; no test waits this long.
inline constexpr std::chrono::seconds kLanding { 30 };

// Hidden entries of a folder: the writer's temporary files are hidden.
inline QStringList hiddenFiles(const QString &folder)
{
    return QDir(folder).entryList({ QStringLiteral(".*") }, QDir::Files | QDir::Hidden);
}

// Holds every save runner's landing while alive.
struct LandingHold
{
    LandingHold() { SaveRunner::holdLandingForTests(true); }
    ~LandingHold() { release(); }
    LandingHold(const LandingHold &) = delete;
    LandingHold &operator=(const LandingHold &) = delete;
    void release() { SaveRunner::holdLandingForTests(false); }
};

} // namespace savelanding
