#pragma once

#include "model/DigitalOption.h"
#include "model/ImageItem.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

class FileNameOrder;
struct AppSettings;
struct TagDef;

// What the digital products panel shows and adds to the cart.
namespace digitalpanelrules {

enum class Target { selected, tagged, all };

struct TargetItem
{
    Target target;
    QString text;
    bool enabled = true;
};

// The settings' options that are switched on, in stored order.
std::vector<DigitalOption> enabledOptions(const AppSettings &settings);

// The first photo with the picked id; none when nothing is picked or the
// photo has left the Folio.
std::optional<ImageItem> selectedPhoto(const std::vector<ImageItem> &items, const std::optional<QUuid> &selectedPhotoID);

// The Folio's photos carrying the first studio tag named `name` (letter case
// ignored), ordered by file name; none without such a tag.
std::vector<ImageItem> photosTagged(
    const std::vector<ImageItem> &items, const std::vector<TagDef> &tags, const QString &name, FileNameOrder &order);

// All photos ordered by file name.
std::vector<ImageItem> allPhotos(const std::vector<ImageItem> &items, FileNameOrder &order);

// "One file per photo" or "Single item · no files".
QString cardSubtitle(const DigitalOption &option);
// "doc.on.doc" or "play.square.stack".
QString cardSymbol(const DigitalOption &option);

// The per-photo menu: the picked photo (when there is one), the photos tagged
// "Digital" and all photos, with their counts as they are now.
std::vector<TargetItem> targetMenu(const std::optional<ImageItem> &selected, int taggedCount, int allCount);

// The photos of the target, in file-name order for the tagged and all ones;
// none when the target holds no photo.
std::vector<ImageItem> targetPhotos(const std::vector<ImageItem> &items, const std::vector<TagDef> &tags, Target target,
    const std::optional<QUuid> &selectedPhotoID, FileNameOrder &order);

} // namespace digitalpanelrules
