#pragma once

#include <QString>

// Why a slideshow video export ended without a file.
struct SlideshowExportError
{
    enum class Kind {
        writer, // the video writer failed (before, during or after the frames)
        export_, // the final MPEG-4 could not be made
        noPhotos,
        cancelled,
    };

    Kind kind = Kind::writer;
    QString message; // writer and export_ only

    bool operator==(const SlideshowExportError &) const = default;

    // The text shown to the photographer.
    QString description() const;
};
