#pragma once

#include "model/AppSettings.h"
#include "model/ImageItem.h"
#include "model/TagDef.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

// The planning of an order folder from plain values: which images the order
// holds, where their originals are and whether they are all there, where the
// folder goes, what it will hold and whether it can be made now.
namespace makeplan {

// The session's images, in stored order, that some cart line names; each once.
std::vector<ImageItem> orderedItems(const std::vector<ImageItem> &items, const QSet<QUuid> &orderedIDs);

// The located folder when there is one, else the folder of the first ordered
// image whose original still exists, else that of the first of all images.
// The ordered images come first: after imports from two folders, the first
// photo of the session says nothing about where this order's photos are.
std::optional<QString> sourceFolder(
    const std::optional<QString> &located, const std::vector<ImageItem> &ordered, const std::vector<ImageItem> &items);

// How many of the ordered images' files the source folder holds.
struct SourceCheck
{
    int found = 0;
    int total = 0;
    bool operator==(const SourceCheck &) const = default;
};

std::optional<SourceCheck> sourceCheck(const std::optional<QString> &source, const std::vector<ImageItem> &ordered);
// At least one ordered image, and all of them found.
bool isVerified(const std::optional<SourceCheck> &check);

// The folder the order folder is made in: the source folder when "Inside the
// source folder" is on, else the chosen destination (none when empty).
std::optional<QString> destinationBase(const AppSettings &settings, const std::optional<QString> &source);

// One line of the folder preview: a label ("Yes/", "Jane Order.pdf") and, for
// a group of images, how many it holds.
struct PreviewLine
{
    QString label;
    std::optional<int> count;
    bool operator==(const PreviewLine &) const = default;
};

std::vector<PreviewLine> previewLines(const AppSettings &settings, const std::vector<ImageItem> &items, int orderedCount,
    const std::vector<TagDef> &tags, const QString &folderName);

// Something is to be copied: the ordered images or a subfolder.
bool hasCopySelection(const AppSettings &settings);
// Something is to be made at all: a copy, the order PDF or the Folio.
bool hasAnyOutput(const AppSettings &settings);

// What decides whether "Make folder" can run.
struct Readiness
{
    bool running = false;
    bool hasOrderFolder = false;
    bool hasCopySelection = false;
    bool hasAnyOutput = false;
    bool sourceVerified = false;

    bool canMake() const;
    // Why the folder cannot be made yet.
    QString blockingMessage() const;
};

} // namespace makeplan
