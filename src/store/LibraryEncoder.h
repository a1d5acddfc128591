#pragma once

#include "FolioData.h"

#include "model/ImageItem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QUuid>

#include <memory>
#include <vector>

// Encodes the session as "library.json" text, the same bytes as
// dumpJson(FolioData::toJson()), in two halves. snapshot() runs where the
// session lives: it keeps the text of each image record and reuses it while
// the record is unchanged, so a decision in a session of thousands of photos
// encodes one record, and the snapshot shares the records' texts instead of
// copying records. Snapshot::text() puts the file together and may run on
// another thread.
//
// A record the encoder has never seen (every one of a session just loaded or
// opened, each imported photo) is not encoded by snapshot(): the snapshot
// carries a copy of it, and the first text() that needs it encodes it, on the
// thread that writes the file. The encoder takes that text over at a later
// snapshot, once it is there, sharing it rather than copying it; until then
// each snapshot carries the record again, so a snapshot never waits for
// another.
class LibraryEncoder
{
public:
    // Records handed to text() to encode, and their texts once encoded.
    struct Unencoded;
    struct Snapshot
    {
        struct Pending
        {
            qsizetype position = 0; // in records
            std::shared_ptr<Unencoded> batch;
            qsizetype index = 0; // in batch
        };

        FolioData rest; // the session without its images
        QList<QByteArray> records; // the images' texts, in order; empty where pending stands in
        std::vector<Pending> pending; // the records text() encodes, by position
        // Throws like toJson() (JsonWriteError) for a value JSON cannot hold.
        QByteArray text() const;
    };

    // `rest` is the session without its images; `items` are its images.
    // Throws like toJson() for a changed image JSON cannot hold; the texts
    // kept stay as they were.
    Snapshot snapshot(const std::vector<ImageItem> &items, FolioData rest);
    // Both halves at once.
    QByteArray encode(const std::vector<ImageItem> &items, const FolioData &rest) { return snapshot(items, rest).text(); }

    // How many image records this thread has encoded, for tests to see which
    // thread pays for them.
    static quint64 recordsEncodedOnThisThread();

private:
    struct Cached
    {
        ImageItem item;
        QByteArray text; // empty while `batch` holds the record
        std::shared_ptr<Unencoded> batch;
        qsizetype index = 0;
        quint64 snapshot = 0; // the last snapshot that used it
    };
    QHash<QUuid, Cached> m_cache;
    quint64 m_snapshots = 0;
};
