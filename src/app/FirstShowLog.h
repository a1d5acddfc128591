#pragma once

#include <QElapsedTimer>

class QWidget;

namespace firstshowlog {

// Logs one line in the "kestova.startup" category (debug, off by default)
// once the window is first on screen and painted: "first window shown after
// <n> ms", counted from `launched`. The start-up benchmark waits for it. Call
// after show().
void logFirstShow(QWidget &window, QElapsedTimer launched);

} // namespace firstshowlog
