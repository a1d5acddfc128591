#pragma once

#include "BuyDesigns.h"
#include "DesignStudio.h"
#include "ProductDrawing.h"

#include "model/AppSettings.h"
#include "model/Result.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

class FileNameOrder;

// The texts and photos of the cart lines the Buy screen makes, the size
// picker's selection, and the rendered cart thumbnail.
namespace cartlines {

// What a new cart line says and which photos it uses.
struct LineTexts
{
    QString title;
    QString subtitle;
    QString detail;
    std::vector<QUuid> imageIDs;

    bool operator==(const LineTexts &) const = default;
};

// Longest side of a cart thumbnail's product, in points.
constexpr double thumbnailLongSide = 760;
// Margin around the product in a cart thumbnail, in points.
constexpr double thumbnailMargin = 14;
// Pixels per point of a cart thumbnail.
constexpr double thumbnailScale = 2;

// "18.8 × 22.0 in" in the studio's unit.
QString overallSizeText(const QSizeF &inches, const AppSettings &settings);
// Width, colour and single or double of the active framed design's mount,
// such as "2.0 in Ivory, single mount"; "no mount" at a width of 0 or less.
QString mountDescription(const BuyDesigns &designs, const DesignStudio &studio, const AppSettings &settings);
// Whether the active design may go into the cart: a frame for the framed
// kinds, and a photo in at least one of its cells.
bool canAddDesign(const BuyDesigns &designs, const DesignStudio &studio);
// The photos the active design shows, in cell order: placements beyond the
// layout's cells stay in the design for a larger layout, but are neither seen
// nor ordered. The photos a line of the design lists, and the ones Buy marks
// as used.
std::vector<QUuid> shownPhotoIDs(const BuyDesigns &designs, const DesignStudio &studio);
// The line of the active design.
LineTexts designLine(const BuyDesigns &designs, const DesignStudio &studio, const AppSettings &settings);
// The points per inch that put the longer side of the product at 760 points.
double thumbnailPointsPerInch(const QSizeF &overallInches);

// The size picker's identity of a preset: "10.0x8.0".
QString sizePresetTag(const SizePreset &preset);
// The tag of the first preset of the flat design's exact size, else "custom".
QString sizePresetSelection(const FlatDesign &flat, const std::vector<SizePreset> &presets);
// Takes a tag's width and height; "custom", nothing or a malformed tag
// change nothing.
void setSizePresetSelection(FlatDesign &flat, const std::optional<QString> &tag);
void flipOrientation(FlatDesign &flat);

// The first studio tag of that name in any letter case; Folio tags are not
// searched.
std::optional<TagDef> studioTagNamed(const AppSettings &settings, const QString &name);
// The photos carrying that studio tag, in file-name order.
std::vector<ImageItem> photosTagged(
    const std::vector<ImageItem> &items, const AppSettings &settings, const QString &name, FileNameOrder &order);
// The print design's size turned to the photo's orientation: landscape and
// square photos get the longer side across.
QSizeF printSizeFor(const ImageItem &photo, const FlatDesign &print);
// The line "Add all “Print”-tagged" makes for one photo at that size.
LineTexts printTaggedLine(const ImageItem &photo, const QSizeF &inches);

// The longer side, in pixels, at which a cart thumbnail draws a photo of
// that size (its proportions alone count) on the face of `flat`: the size to
// read the photo at. 0, for reading it whole, when the photo's size is unknown
// or the side beyond any picture's.
int thumbnailPhotoPixels(const FlatProductDrawing &flat, const QSizeF &photoPixels);

// The product drawn with a 14-point margin on grey 0.16 at scale 2: the
// picture of its cart line. It uses only the drawing's own images, so it may
// run on any thread; a failure when no picture of that size can be made.
Result<QImage> drawCartThumbnail(const ProductDrawing &view);

} // namespace cartlines
