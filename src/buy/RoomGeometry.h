#pragma once

#include "model/RoomScene.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Measures shared by the room calibration, the room view and the customer
// room view. A room photo is always measured by its pixel size with its
// orientation applied, so a length calibrated in one is drawn true in the others.
namespace roomgeometry {

// The file of a room photo in roomsFolder: only the last component of
// filename is used, so a stored name cannot point outside the folder. Empty for
// a name without a last component or one that is "." or "..".
QString roomPhotoPath(const QString &roomsFolder, const QString &filename);
// The photo decoded with its orientation applied; null when it cannot be
// read. Its pixel size is the photo's measure for calibration and room views.
QImage readPhoto(const QString &path);
// A scene counts as calibrated only with a scale above 0.
bool isCalibrated(const RoomScene &scene);

// The factor that fits a photo of imageSize into area, keeping its proportions;
// 0 when either size is empty.
double fitFactor(const QSizeF &imageSize, const QSizeF &area);
// Where the photo is drawn when fitted into area and centred there.
QRectF fittedRect(const QSizeF &imageSize, const QRectF &area);

// The real length typed in inches: a whole C-locale number (no leading blank,
// no unit, no decimal comma, no group separator); none when the text does
// not read as one.
std::optional<double> parseInches(const QString &text);
// Length of the line from start to end, drawn over a photo of imageSize that
// is fitted into a canvas of viewSize, in the photo's pixels; 0 when the photo
// or the canvas has no size.
double imagePixelLength(const QPointF &start, const QPointF &end, const QSizeF &imageSize, const QSizeF &viewSize);
// The scene with the scale measured by a line of pixelLength and lengthText
// inches; none when the text is not a length above 0 or the scale would not be
// above 0.
std::optional<RoomScene> calibrated(const RoomScene &scene, double pixelLength, const QString &lengthText);

// Points per real inch of a room photo fitted into a pane.
double roomPointsPerInch(double pixelsPerInch, const QSizeF &imageSize, const QSizeF &pane);

// The product's offset on the room photo as fractions of the preview's width
// and height; (0, 0) unless the preview is more than a point wide and tall.
QSizeF offsetFraction(const QSizeF &roomOffset, const QSizeF &previewSize);
// The frame of the product on the customer's room view of size view: the
// product's inches at the photo's scale there (at least one point each way),
// centred and moved by the offset fraction of the view.
QRectF customerProductFrame(
    const QSizeF &view, const QSizeF &imageSize, double roomPPI, const QSizeF &productInches, const QSizeF &offsetFraction);

} // namespace roomgeometry
