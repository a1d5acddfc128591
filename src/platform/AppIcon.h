#pragma once

#include <QIcon>
#include <QPixmap>

// The program's icon: a coral rounded square with a white "k." in the rounded
// face of the wordmark, drawn at the usual icon sizes. Windows, alerts and
// the window manager show it.
namespace appicon {

QIcon icon();
// The icon at size × size device-independent pixels.
QPixmap pixmap(int size, qreal devicePixelRatio = 1.0);

} // namespace appicon
