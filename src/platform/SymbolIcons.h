#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The named symbols the views draw ("camera.fill", "checkmark.icloud", …),
// each mapped to a bundled SVG icon and tinted with one colour. An unknown
// name gives an empty icon or pixmap and one line in the system log.

namespace symbolicons {

// Every known symbol name, sorted.
QStringList symbolNames();
bool hasSymbol(const QString &name);

// A square pixmap of size × size device-independent pixels.
QPixmap symbolPixmap(const QString &name, const QColor &colour, int size, qreal devicePixelRatio = 1.0);
// The same as an image, which, unlike a pixmap, may be made and drawn on any
// thread (the cart lines' pictures are drawn on a thread of the store).
QImage symbolImage(const QString &name, const QColor &colour, int size, qreal devicePixelRatio = 1.0);
// An icon holding the symbol at size, for normal and double-density screens.
QIcon symbolIcon(const QString &name, const QColor &colour, int size);

} // namespace symbolicons
