#pragma once

#include <QString>
#include <QUuid>

// Names of the files the program keeps in its data folder. A UUID in a name
// is always its upper-case 36-character text; an extension taken from a
// chosen file is lower-cased (a file without one leaves the name ending in ".").

namespace storagenames {

// The source file's extension in lower case: what follows the last "." of its
// last path component; empty when there is none (also for ".hidden" and "name.").
QString lowerCaseExtension(const QString &sourcePath);

// "<UUID>_display.jpg" and "<UUID>_thumb.jpg" in the cache folder: both files
// of one image carry the image's id.
QString displayCopyFileName(const QUuid &imageID);
QString thumbnailFileName(const QUuid &imageID);

// "<UUID>.<ext>" in the frames folder.
QString frameSwatchFileName(const QString &sourcePath, const QUuid &id = QUuid::createUuid());
// "logo-<UUID>.<ext>" in the branding folder.
QString logoFileName(const QString &sourcePath, const QUuid &id = QUuid::createUuid());
// "welcome-<UUID>.<ext>": a welcome-slide image in the branding folder, or the
// intro song in the music folder.
QString welcomeFileName(const QString &sourcePath, const QUuid &id = QUuid::createUuid());
// Songs and room photos keep the chosen file's own name, unchanged.
QString keptFileName(const QString &sourcePath);
// "<UUID>.png" in the cart folder, a new UUID made for the picture.
QString cartThumbnailFileName(const QUuid &id = QUuid::createUuid());

} // namespace storagenames
