#pragma once

#include <QList>

class QWidget;

// Stacking levels for the windows on the customer display. Every window with
// a level stays above ordinary windows; among them a higher level stays above
// a lower one: bringing a window front raises it and then every visible window
// of a higher level again.
namespace windowlevel {

constexpr int Standby = 999;
constexpr int Presentation = 1000;

// Makes window a top-level window that stays on top, at level.
void set(QWidget &window, int level);
// The level given by set(), or 0.
int of(const QWidget &window);
// Shows window and keeps the stacking order described above.
void orderFront(QWidget &window);
// The windows orderFront raises, bottom first: window itself, then the
// visible windows of higher levels in ascending level.
QList<QWidget *> raiseOrder(QWidget &window);

} // namespace windowlevel
