#pragma once

class KeyableWindow;
class QScreen;
class QWidget;

// The full-screen windows of the compare grid and of the reviewer: borderless
// on a screen's whole geometry, black and opaque, above ordinary windows and
// above the standby screen. The interactive copy becomes the active window
// and gives its content the focus; the mirror never takes focus or clicks, so
// the mouse reaches whatever lies beneath it.
namespace choosewindow {

KeyableWindow *interactive(QScreen &screen, QWidget *content);
KeyableWindow *mirror(QScreen &screen, QWidget *content);
// Hides and deletes the window; harmless for null.
void takeDown(QWidget *window);

} // namespace choosewindow
