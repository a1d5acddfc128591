/*
 * Pure functions that turn a room photo's pixel size into drawing scales. fitFactor is the shared
 * fit of an image into an area: fittedRect uses it to draw, imagePixelLength divides by it to
 * measure, and roomPointsPerInch and customerProductFrame multiply by it to turn pixels per inch
 * into points per inch. parseInches and calibrated turn the typed length and the measured line
 * into a scale stored on a copy of the scene.
 */
#include "RoomGeometry.h"

#include "store/StudioPicture.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace roomgeometry {

QString roomPhotoPath(const QString &roomsFolder, const QString &filename)
{
    // fileName keeps only the last component: "../x/room.jpg" gives "room.jpg", and a name ending
    // in a slash gives an empty one.
    const QString name = QFileInfo(filename).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return QDir(roomsFolder).filePath(name);
}

QImage readPhoto(const QString &path)
{
    return studiopicture::readStudioPicture(path).valueOr(QImage());
}

bool isCalibrated(const RoomScene &scene)
{
    // A scale that is missing, 0 or negative does not count.
    return scene.pixelsPerInch && *scene.pixelsPerInch > 0;
}

double fitFactor(const QSizeF &imageSize, const QSizeF &area)
{
    if (imageSize.width() <= 0 || imageSize.height() <= 0 || area.width() <= 0 || area.height() <= 0)
        return 0;
    // The smaller ratio keeps the whole photo inside: a 4000×3000 photo in an 800×800 area gives
    // min(0.2, 0.267) = 0.2.
    return std::min(area.width() / imageSize.width(), area.height() / imageSize.height());
}

QRectF fittedRect(const QSizeF &imageSize, const QRectF &area)
{
    const double f = fitFactor(imageSize, area.size());
    QRectF rect(QPointF(), imageSize * f);
    rect.moveCenter(area.center());
    return rect;
}

std::optional<double> parseInches(const QString &text)
{
    // QLocale::c() refuses units and a decimal comma but forgives blanks around
    // the number, and takes "nan" and "inf", which are no length. It also
    // reads "1,000" as a thousand unless told not to: a comma is refused
    // wherever it stands, as C's strtod would.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text, &ok);
    // The emptiness test comes before front() and back() so they are never called on an empty
    // string; with those two checks, " 1" and "1 " are refused.
    if (!ok || !std::isfinite(value) || text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    return value;
}

double imagePixelLength(const QPointF &start, const QPointF &end, const QSizeF &imageSize, const QSizeF &viewSize)
{
    const double f = fitFactor(imageSize, viewSize);
    if (f <= 0)
        return 0;
    // Dividing by the fit turns canvas points back into photo pixels: a 100-point line at a fit of
    // 0.2 measures 500 pixels.
    return std::hypot(end.x() - start.x(), end.y() - start.y()) / f;
}

std::optional<RoomScene> calibrated(const RoomScene &scene, double pixelLength, const QString &lengthText)
{
    const std::optional<double> inches = parseInches(lengthText);
    if (!inches || *inches <= 0)
        return std::nullopt;
    // For example, 500 pixels over 20 inches gives 25 pixels per inch.
    const double scale = pixelLength / *inches;
    // The negated test also refuses NaN, and a line that measured 0 pixels fails here.
    if (!(scale > 0) || !std::isfinite(scale))
        return std::nullopt;
    RoomScene updated = scene;
    updated.pixelsPerInch = scale;
    return updated;
}

double roomPointsPerInch(double pixelsPerInch, const QSizeF &imageSize, const QSizeF &pane)
{
    // At 25 pixels per inch and a fit of 0.2, the scale is 5 points per real inch; it is 0
    // whenever the fit is 0.
    return pixelsPerInch * fitFactor(imageSize, pane);
}

QSizeF offsetFraction(const QSizeF &roomOffset, const QSizeF &previewSize)
{
    if (previewSize.width() <= 1 || previewSize.height() <= 1)
        return QSizeF(0, 0);
    return { roomOffset.width() / previewSize.width(), roomOffset.height() / previewSize.height() };
}

QRectF customerProductFrame(
    const QSizeF &view, const QSizeF &imageSize, double roomPPI, const QSizeF &productInches, const QSizeF &offsetFraction)
{
    const double k = roomPPI * fitFactor(imageSize, view);
    // Each side is kept to at least 1 point, so even a tiny scale leaves a visible frame.
    const QSizeF size(std::max(productInches.width() * k, 1.0), std::max(productInches.height() * k, 1.0));
    QRectF rect(QPointF(), size);
    // An offset fraction of (0.1, 0) in a 500-point-wide view moves the centre 50 points right of
    // the middle.
    rect.moveCenter(QPointF(
        view.width() / 2 + view.width() * offsetFraction.width(), view.height() / 2 + view.height() * offsetFraction.height()));
    return rect;
}

} // namespace roomgeometry
