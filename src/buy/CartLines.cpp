/*
 * Builds what the cart shows for a Buy design: which photos it shows, a title, subtitle and detail
 * line, mount wording, and a thumbnail image. Design functions go through DesignGeometry and
 * DesignFrames for cell count, overall size and frame. cellPlacements trims placements to the
 * layout's cells, so texts and IDs name only photos in view. canAddDesign uses shownPhotoIDs as
 * its test for a photo. Size-preset tags are "WxH" strings written by sizePresetTag and read back
 * by setSizePresetSelection, and photosTagged with printSizeFor and printTaggedLine turn tagged
 * photos into print lines.
 */
#include "CartLines.h"

#include "BuyTexts.h"
#include "CroppedImage.h"
#include "DesignFrames.h"
#include "DesignGeometry.h"

#include "choose/FileNameOrder.h"
#include "model/TextFormat.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>

namespace cartlines {

namespace {

const QString dot = QStringLiteral(" · ");

// "Image: " and the photo's file name, or a dash when it is not in the session.
QString imageDetail(const DesignGeometry &geometry, const std::optional<QUuid> &id)
{
    // A photo the geometry cannot find, including an empty cell, reads as a dash.
    const ImageItem *item = geometry.imageItem(id);
    return QStringLiteral("Image: ") + (item ? item->filename : QStringLiteral("—"));
}

// Only the layout's cells are ordered: placements beyond them stay in the
// design for a larger layout, but the client does not see them.
std::span<const Placement> cellPlacements(const std::vector<Placement> &placements, int cellCount)
{
    // The clamp keeps first() inside the span. For example, 6 placements with a cell count of 4
    // give the first 4, a count of 9 gives all 6, and a negative count gives none.
    return std::span<const Placement>(placements).first(size_t(std::clamp<int>(cellCount, 0, int(placements.size()))));
}

std::vector<QUuid> placedIDs(std::span<const Placement> placements)
{
    // Empty cells are skipped, so the result lists only photos actually placed.
    std::vector<QUuid> ids;
    for (const Placement &p : placements) {
        if (p.imageID)
            ids.push_back(*p.imageID);
    }
    return ids;
}

std::vector<std::optional<QUuid>> cellIDs(std::span<const Placement> placements)
{
    // Unlike placedIDs, empty cells stay as empty entries, keeping the list in cell order for
    // imageFilenames.
    std::vector<std::optional<QUuid>> ids;
    for (const Placement &p : placements)
        ids.push_back(p.imageID);
    return ids;
}

// The shortest text that reads back as the same number, always with a decimal point.
QString shortestText(double value)
{
    char buffer[64];
    // to_chars without a format writes the shortest text that reads back as the same double. It
    // fails only when the buffer is too small, and then QString::number is used instead.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return QString::number(value);
    QString text = QString::fromLatin1(buffer, int(end - buffer));
    // Only plain whole numbers gain ".0": 8 becomes "8.0", 8.5 stays, and exponent, nan and inf
    // texts are left alone.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n'))
        && !text.contains(QLatin1Char('i')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString overallSizeText(const QSizeF &inches, const AppSettings &settings)
{
    return settings.lengthNumberText(inches.width()) + QStringLiteral(" × ") + settings.lengthText(inches.height());
}

QString mountDescription(const BuyDesigns &designs, const DesignStudio &studio, const AppSettings &settings)
{
    // Kinds other than cluster and collage, such as wall art, print and canvas, read the single
    // design's mount width.
    double width = designs.single.mountInches;
    if (designs.currentKind() == ProductKind::cluster)
        width = designs.cluster.mountInches;
    else if (designs.currentKind() == ProductKind::collage)
        width = designs.collage.mountInches;
    // A zero or negative width means no mount at all.
    if (width <= 0)
        return QStringLiteral("no mount");

    QString colour = QStringLiteral("mount");
    // The chosen colour's name is used when its id is in the studio; otherwise the plain word
    // "mount" stands in.
    if (const auto id = designs.framedUUID(BuyDesigns::FramedField::mountColourID)) {
        const auto found = std::find_if(
            studio.mountColours.begin(), studio.mountColours.end(), [&](const MountColour &c) { return c.id == *id; });
        if (found != studio.mountColours.end())
            colour = found->name;
    }
    return settings.lengthText(width) + QLatin1Char(' ') + colour + QStringLiteral(", ")
        + (designs.doubleMount() ? QStringLiteral("double") : QStringLiteral("single")) + QStringLiteral(" mount");
}

bool canAddDesign(const BuyDesigns &designs, const DesignStudio &studio)
{
    // Single, collage and cluster need a frame; Wall Art, prints and canvases have none.
    if (designs.category == ProductCategory::framed && !DesignFrames(designs, studio).currentFrame())
        return false;
    return !shownPhotoIDs(designs, studio).empty();
}

std::vector<QUuid> shownPhotoIDs(const BuyDesigns &designs, const DesignStudio &studio)
{
    // The cell count is computed once, before the switch; single, print and canvas ignore it
    // because they have exactly one placement.
    const int cellCount = DesignGeometry(designs, studio).cellCount();
    switch (designs.currentKind()) {
    case ProductKind::single:
        return placedIDs(std::span(&designs.single.placement, 1));
    case ProductKind::collage:
        return placedIDs(cellPlacements(designs.collage.placements, cellCount));
    case ProductKind::cluster:
        return placedIDs(cellPlacements(designs.cluster.placements, cellCount));
    case ProductKind::artPanel:
        return placedIDs(cellPlacements(designs.artPanel.placements, cellCount));
    case ProductKind::print:
    case ProductKind::canvas:
        break;
    }
    // Print and canvas reach this point and use the current flat design's single placement.
    return placedIDs(std::span(&designs.currentFlat().placement, 1));
}

LineTexts designLine(const BuyDesigns &designs, const DesignStudio &studio, const AppSettings &settings)
{
    const DesignGeometry geometry(designs, studio);
    const ProductKind kind = designs.currentKind();
    const QString size = overallSizeText(geometry.overallSizeInches(), settings);
    const FrameStyle *frame = DesignFrames(designs, studio).currentFrame();
    // Without a frame the name is empty, so the title starts with " frame".
    const QString frameName = frame ? frame->name : QString();
    const QString layout = buytexts::layoutDisplayName(designs, studio, kind);
    // count is the layout's cell count, not the number of placed photos: a six-cell collage
    // holding four photos reads "6 images".
    const QString count = QString::number(geometry.cellCount());
    const auto cells = [&](const std::vector<Placement> &placements) { return cellPlacements(placements, geometry.cellCount()); };

    LineTexts line;
    switch (kind) {
    case ProductKind::single: {
        const FramedDesign &d = designs.single;
        line.title = frameName + QStringLiteral(" frame · ") + size + QStringLiteral(" overall");
        line.subtitle = frameratios::frameAspectText(d.aspect) + QStringLiteral(" image ")
            + textformat::formatGeneral(d.imageInches) + QStringLiteral("\"") + dot + mountDescription(designs, studio, settings);
        line.detail = imageDetail(geometry, d.placement.imageID);
        break;
    }
    case ProductKind::collage:
        line.title = QStringLiteral("Collage · ") + layout + dot + frameName + QStringLiteral(" frame");
        line.subtitle = size + QStringLiteral(" overall · ") + count + QStringLiteral(" images · ")
            + mountDescription(designs, studio, settings);
        line.detail = buytexts::imageFilenames(cellIDs(cells(designs.collage.placements)), studio.items);
        break;
    case ProductKind::cluster:
        line.title = layout + dot + count + QStringLiteral(" frames · ") + frameName;
        line.subtitle = size + QStringLiteral(" wall · ") + mountDescription(designs, studio, settings);
        line.detail = buytexts::imageFilenames(cellIDs(cells(designs.cluster.placements)), studio.items);
        break;
    case ProductKind::artPanel:
        line.title = QStringLiteral("Wall art · ") + layout + dot + size;
        // One cell gives "1 image"; any other count adds "s".
        line.subtitle = count + QStringLiteral(" image") + (geometry.cellCount() == 1 ? QString() : QStringLiteral("s"))
            + QStringLiteral(" · no frame or mount");
        line.detail = buytexts::imageFilenames(cellIDs(cells(designs.artPanel.placements)), studio.items);
        break;
    case ProductKind::print:
    case ProductKind::canvas: {
        const FlatDesign &flat = designs.currentFlat();
        line.title = (kind == ProductKind::print ? QStringLiteral("Print") : QStringLiteral("Canvas / block")) + dot + size;
        line.subtitle = QStringLiteral("Borderless");
        line.detail = imageDetail(geometry, flat.placement.imageID);
        break;
    }
    }
    line.imageIDs = shownPhotoIDs(designs, studio);
    return line;
}

double thumbnailPointsPerInch(const QSizeF &overallInches)
{
    // The longer side of the product maps to thumbnailLongSide. The floor of one inch keeps a zero
    // or tiny size from dividing by zero or enlarging past it; a 20 × 16 design gives
    // thumbnailLongSide / 20.
    return thumbnailLongSide / std::max({ 1.0, overallInches.width(), overallInches.height() });
}

QString sizePresetTag(const SizePreset &preset)
{
    // An 8 × 10 preset gives "8.0x10.0", and 8.5 × 11 gives "8.5x11.0".
    return shortestText(preset.widthInches) + QLatin1Char('x') + shortestText(preset.heightInches);
}

QString sizePresetSelection(const FlatDesign &flat, const std::vector<SizePreset> &presets)
{
    for (const SizePreset &preset : presets) {
        // Sizes must match exactly; any other size is "custom".
        if (preset.widthInches == flat.widthInches && preset.heightInches == flat.heightInches)
            return sizePresetTag(preset);
    }
    return QStringLiteral("custom");
}

void setSizePresetSelection(FlatDesign &flat, const std::optional<QString> &tag)
{
    // A missing tag or "custom" leaves the design's size unchanged.
    if (!tag || *tag == QStringLiteral("custom"))
        return;
    // Text without exactly two non-empty pieces, such as "x10", or with a piece that is not a
    // number, is ignored. "8.0x10.0" sets 8 by 10.
    const QStringList pieces = tag->split(QLatin1Char('x'), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return;
    bool widthOk = false;
    bool heightOk = false;
    const double width = pieces[0].toDouble(&widthOk);
    const double height = pieces[1].toDouble(&heightOk);
    if (!widthOk || !heightOk)
        return;
    flat.widthInches = width;
    flat.heightInches = height;
}

void flipOrientation(FlatDesign &flat)
{
    std::swap(flat.widthInches, flat.heightInches);
}

std::optional<TagDef> studioTagNamed(const AppSettings &settings, const QString &name)
{
    for (const TagDef &tag : settings.tags) {
        // Names match without regard to case, and the first matching tag wins.
        if (QString::compare(tag.name, name, Qt::CaseInsensitive) == 0)
            return tag;
    }
    return std::nullopt;
}

std::vector<ImageItem> photosTagged(
    const std::vector<ImageItem> &items, const AppSettings &settings, const QString &name, FileNameOrder &order)
{
    std::vector<ImageItem> tagged;
    const std::optional<TagDef> tag = studioTagNamed(settings, name);
    if (!tag)
        return tagged;
    // order.sorted gives indices in its file-name order, so tagged photos come back in that order.
    // An unknown tag name returns an empty list.
    for (const int i : order.sorted(items)) {
        const ImageItem &item = items[size_t(i)];
        if (std::find(item.tagIDs.begin(), item.tagIDs.end(), tag->id) != item.tagIDs.end())
            tagged.push_back(item);
    }
    return tagged;
}

QSizeF printSizeFor(const ImageItem &photo, const FlatDesign &print)
{
    const double longer = std::max(print.widthInches, print.heightInches);
    const double shorter = std::min(print.widthInches, print.heightInches);
    // Landscape and square photos take the longer side as width, portrait photos as height. A 10 ×
    // 8 print gives 10 × 8 for a 4000 × 3000 photo and 8 × 10 for a 3000 × 4000 one.
    if (photo.pixelWidth >= photo.pixelHeight)
        return { longer, shorter };
    return { shorter, longer };
}

LineTexts printTaggedLine(const ImageItem &photo, const QSizeF &inches)
{
    LineTexts line;
    // Sides are rounded for the title, so 8.5 × 11 reads as 9×11.
    line.title = QStringLiteral("Print · ") + textformat::formatGeneral(std::round(inches.width())) + QStringLiteral("×")
        + textformat::formatGeneral(std::round(inches.height())) + QLatin1Char('"');
    line.subtitle = QStringLiteral("Borderless");
    line.detail = QStringLiteral("Image: ") + photo.filename;
    line.imageIDs = { photo.id };
    return line;
}

int thumbnailPhotoPixels(const FlatProductDrawing &flat, const QSizeF &photoPixels)
{
    // The photo's drawn rectangle is worked out at thumbnail scale, and its longer side is rounded
    // up to whole pixels.
    const QRectF drawn = croppedimage::photoRect(flat.size() * thumbnailScale, photoPixels, flat.placement);
    if (drawn.isEmpty())
        return 0;
    const double side = std::ceil(std::max(drawn.width(), drawn.height()));
    // A side too large for an int gives 0, as an empty rectangle does.
    return side < double(std::numeric_limits<int>::max()) ? int(side) : 0;
}

Result<QImage> drawCartThumbnail(const ProductDrawing &view)
{
    constexpr qint64 maxPixels = 64LL * 1024 * 1024;
    // The drawing is padded by thumbnailMargin on each side and then scaled to pixels.
    const QSizeF padded = productdrawing::productDrawingSize(view) + QSizeF(2 * thumbnailMargin, 2 * thumbnailMargin);
    const QSize pixels = (padded * thumbnailScale).toSize();
    // Empty sizes and sizes over 64 × 1024 × 1024 pixels fail before any memory is asked for.
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > maxPixels)
        return Failure { QStringLiteral("no picture of that size") };
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return Failure { QStringLiteral("out of memory") };
    image.fill(QColor::fromRgbF(0.16f, 0.16f, 0.16f));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(thumbnailScale, thumbnailScale);
        painter.translate(thumbnailMargin, thumbnailMargin);
        productdrawing::paintProductDrawing(painter, view);
    }
    return image;
}

} // namespace cartlines
