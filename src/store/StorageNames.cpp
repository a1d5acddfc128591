/*
 * Builds data-folder file names from an id's text and, for copied files, the source's lower-cased
 * extension.
 */
#include "StorageNames.h"

#include "model/FileNames.h"
#include "model/JsonKit.h"

namespace {

QString withExtension(const QString &prefix, const QUuid &id, const QString &sourcePath)
{
    // Prefix "logo-" and "/p/Mark.PNG" give "logo-<id text>.png"; a source without extension ends
    // the name in ".".
    return prefix + jsonkit::uuidText(id) + QLatin1Char('.') + storagenames::lowerCaseExtension(sourcePath);
}

} // namespace

namespace storagenames {

QString lowerCaseExtension(const QString &sourcePath)
{
    const QString name = filenames::lastPathComponent(sourcePath);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot 0 is a leading dot as in ".hidden", and -1 is no dot; both give an empty extension, as
    // "name." does through mid.
    if (dot <= 0)
        return {};
    return name.mid(dot + 1).toLower();
}

QString displayCopyFileName(const QUuid &imageID)
{
    return jsonkit::uuidText(imageID) + QStringLiteral("_display.jpg");
}

QString thumbnailFileName(const QUuid &imageID)
{
    return jsonkit::uuidText(imageID) + QStringLiteral("_thumb.jpg");
}

QString frameSwatchFileName(const QString &sourcePath, const QUuid &id)
{
    return withExtension(QString(), id, sourcePath);
}

QString logoFileName(const QString &sourcePath, const QUuid &id)
{
    return withExtension(QStringLiteral("logo-"), id, sourcePath);
}

QString welcomeFileName(const QString &sourcePath, const QUuid &id)
{
    return withExtension(QStringLiteral("welcome-"), id, sourcePath);
}

QString keptFileName(const QString &sourcePath)
{
    // Only the last component is kept, so two sources with the same file name map to the same
    // name.
    return filenames::lastPathComponent(sourcePath);
}

QString cartThumbnailFileName(const QUuid &id)
{
    return jsonkit::uuidText(id) + QStringLiteral(".png");
}

} // namespace storagenames
