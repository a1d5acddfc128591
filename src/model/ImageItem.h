#pragma once

#include "Decision.h"
#include "JsonKit.h"

#include <QString>
#include <QUuid>

#include <vector>

// One photograph of the current Folio.
struct ImageItem
{
    QUuid id = QUuid::createUuid();
    QString filename;
    QString originalPath;
    QString displayPath;
    QString thumbnailPath;
    Decision decision = Decision::undecided;
    bool isFavorite = false;
    qint64 pixelWidth = 0;
    qint64 pixelHeight = 0;
    std::vector<QUuid> tagIDs;

    bool operator==(const ImageItem &) const = default;

    // Lenient: a missing or null key takes its default; always writes all ten keys.
    static ImageItem fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
