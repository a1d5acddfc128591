#pragma once

#include "FolioData.h"

#include "model/ImageItem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QUuid>

#include <vector>

// Encodes the session as "library.json" text, the same bytes as
// dumpJson(FolioData::toJson()), in two halves. snapshot() runs where the
// session lives: it keeps the text of each image record and reuses it while
// the record is unchanged, so a decision in a session of thousands of photos
// encodes one record, and the snapshot shares the records' texts instead of
// copying records. Snapshot::text() puts the file together and may run on
// another thread.
class LibraryEncoder
{
public:
    struct Snapshot
    {
        FolioData rest; // the session without its images
        QList<QByteArray> records; // the images' texts, in order
        // Throws like toJson() (JsonWriteError) for a value JSON cannot hold.
        QByteArray text() const;
    };

    // `rest` is the session without its images; `items` are its images.
    // Throws like toJson() for an image JSON cannot hold; the texts kept stay
    // as they were.
    Snapshot snapshot(const std::vector<ImageItem> &items, FolioData rest);
    // Both halves at once.
    QByteArray encode(const std::vector<ImageItem> &items, const FolioData &rest) { return snapshot(items, rest).text(); }

private:
    struct Cached
    {
        ImageItem item;
        QByteArray text;
        quint64 snapshot = 0; // the last snapshot that used it
    };
    QHash<QUuid, Cached> m_cache;
    quint64 m_snapshots = 0;
};
