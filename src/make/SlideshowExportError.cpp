/*
 * Turns an export error kind into the sentence shown to the user, adding the stored message only
 * for writer and export failures.
 */
#include "SlideshowExportError.h"

QString SlideshowExportError::description() const
{
    switch (kind) {
    case Kind::writer:
        return QStringLiteral("Couldn't start the video writer: ") + message;
    case Kind::export_:
        return QStringLiteral("The export failed: ") + message;
    case Kind::noPhotos:
        return QStringLiteral("There are no photos to export.");
    case Kind::cancelled:
        return QStringLiteral("Export cancelled.");
    }
    // This is reached only for a kind outside the listed enumerators, and it gives an empty
    // string.
    return {};
}
