#pragma once

#include "model/ImageItem.h"
#include "model/Result.h"
#include "model/TagDef.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

// The file work of a Make run: copies the ordered originals into the order
// folder and every image of a chosen decision, favourite or tag group into a
// subfolder, and finds and checks the folder of the originals. Stateless; the
// run works only on the values handed to it, so it may run on any thread.
namespace makerunner {

// Copies are written under temporary names of this kind (see AtomicFile)
// and renamed over their targets once whole.
inline const QString temporaryKind = QStringLiteral("order");

// What one run copies.
struct Options
{
    bool copyOrdered = true;
    // "yes", "no", "maybe", "favourite", "tag:<id>"; anything else is ignored.
    QSet<QString> subfolders;
};

struct Summary
{
    // Successful copies; an image copied into three folders counts three.
    int copied = 0;
    // Copies that failed (no permission, disk full, a folder in the way).
    int failed = 0;
    // Names absent from the source folder, each once, sorted by code unit.
    QStringList missing;
    // The order folder.
    QString destination;
};

// Calls (done, total) after each planned copy, on the running thread.
using Progress = std::function<void(int done, int total)>;

// The name an image's file has in the source folder: the last component of
// its filename (it may come from another computer's Folio); none for "", "."
// and "..", which name no file.
std::optional<QString> sourceName(const QString &filename);

// The folder holding the first image, in list order, whose originalPath names
// an existing file; none when no image's does.
std::optional<QString> originalsFolder(const std::vector<ImageItem> &items);

// How many of names are entries of folder; a name listed twice counts twice.
int countPresent(const QStringList &names, const QString &folder);

// How many copies a run with these values tries (present or not).
int plannedCopies(
    const std::vector<ImageItem> &items, const QSet<QUuid> &orderedIDs, const std::vector<TagDef> &tags, const Options &options);

// Runs the copies. Creates destination first (with its parents); when that
// fails, nothing is copied and the run fails with the reason.
Result<Summary> run(const std::vector<ImageItem> &items, const QSet<QUuid> &orderedIDs, const std::vector<TagDef> &tags,
    const QString &source, const QString &destination, const Options &options, const Progress &progress = {});

} // namespace makerunner
