#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class Preferences;
class QScreen;
class QWidget;

// Where the main window opens: where it was last time, or on a first start
// centred in the screen's available area (the area without panels and docks),
// as large as preferred but never larger than that area with the window's
// frame, so the sidebar footer is always on screen. The window's minimum size
// gives way only where the screen is smaller than it.
namespace windowplacement {

inline const QString geometryKey = QStringLiteral("ksv.windowGeometry");
constexpr QSize preferredSize { 1280, 800 };
// The frame the window manager adds (its title bar), assumed before the
// window is framed.
constexpr QMargins assumedFrame { 0, 32, 0, 0 };

// The content geometry for a first start on a screen with that available area.
QRect firstGeometry(const QRect &available, const QSize &preferred, const QSize &minimum, const QMargins &frame);
// The minimum that still fits that area with the frame.
QSize fittingMinimum(const QRect &available, const QSize &minimum, const QMargins &frame);
// The content geometry that puts the whole frame (title bar and borders
// included) inside the available area: the content shrunk where the
// framed window is larger than the area, then the frame moved the least
// distance that brings it inside. A frame already inside stays as it is.
QRect fitFrame(const QRect &available, const QRect &content, const QMargins &frame);

// Restores the remembered geometry, or places the window for a first start
// on screen; also fits the window's minimum size to the screen. Once the
// window manager has framed the window, the real frame is fitted inside
// the screen's available area (the assumed title bar may be too small).
void place(QWidget &window, QScreen *screen, Preferences &preferences);
// Remembers the window's geometry for the next start.
void remember(const QWidget &window, Preferences &preferences);

} // namespace windowplacement
