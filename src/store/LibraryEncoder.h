#pragma once

#include "FolioData.h"
#include "model/ImageItem.h"

#include <QByteArray>
#include <QHash>
#include <QUuid>

#include <vector>

// Encodes the session as "library.json" text, the same bytes as
// dumpJson(FolioData::toJson()), but keeps the text of each image record and
// reuses it while the record is unchanged, so a decision in a session of
// thousands of photos encodes one record instead of all of them.
class LibraryEncoder
{
public:
    // `rest` is the session without its images; `items` are its images.
    // Throws like toJson() (JsonWriteError) for a value JSON cannot hold.
    QByteArray encode(const std::vector<ImageItem> &items, const FolioData &rest);

private:
    struct Cached
    {
        ImageItem item;
        QByteArray text;
    };
    QHash<QUuid, Cached> m_cache;
    qsizetype m_lastSize = 0;
};
