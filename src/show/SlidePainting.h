#pragma once

#include "IntroSlide.h"
#include "SlideSequencer.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// The show's pictures, drawn the same way on the show window and into the
// frames of the exported video. Every function paints the whole area of the
// given size from (0, 0), on black; sizes of the slide designs follow m, the
// shorter side of that area.
namespace slidepainting {

// Where an image of imageSize sits scaled to fit area (aspect kept, centred).
QRectF fitRect(const QSizeF &imageSize, const QSizeF &area);
// The image scaled once to fit area at devicePixelRatio, ready to be drawn
// frame after frame without scaling; a null image stays null.
QImage fitted(const QImage &image, const QSizeF &area, qreal devicePixelRatio = 1.0);

// A prepared (fitted) picture centred on area; a null image draws nothing.
void paintFitted(QPainter &painter, const QSizeF &area, const QImage &picture);

// One moment of a dissolve: from fully drawn, to over it at progress (0 to 1),
// both prepared with fitted() for this size.
void paintDissolve(QPainter &painter, const QSizeF &size, const QImage &from, const QImage &to, double progress);

// "kestova." with its baseline starting at baseline, the name in white at
// opacity 0.85, the full stop in coral.
void paintWordmark(QPainter &painter, const QPointF &baseline, qreal fontSize, const QColor &coral);
// The wordmark's width at fontSize.
qreal wordmarkWidth(qreal fontSize);

// "Welcome", the customer's name (when not blank; up to two lines, shrunk to
// no less than half size) and a coral bar, with the wordmark at the bottom.
void paintWelcomeNameSlide(QPainter &painter, const QSizeF &size, const QString &name, const QColor &coral);
// The struck-through camera and "Please, no photography", with the wordmark.
void paintNoPhotoSlide(QPainter &painter, const QSizeF &size, const QColor &coral);

// The picture of an image slide, read from its file; null when the slide has
// none or it cannot be read.
QImage introPicture(const IntroSlide &slide);
// An intro slide: an image slide draws picture (from introPicture) fitted,
// or the notice when that is null; a name slide the welcome; a notice slide
// the notice.
void paintIntroSlide(QPainter &painter, const QSizeF &size, const IntroSlide &slide, const QImage &picture);

// One frame of the show: the two photo layers (prepared pictures, null for
// black), then the intro cover with its slide (introImage: the slide already
// painted at this size, see paintIntroSlide) at the frame's opacities.
void paintShowFrame(QPainter &painter, const QSizeF &size, const SlideSequencer::Frame &frame, const QImage &lowerPicture,
    const QImage &upperPicture, const QImage &introImage);

} // namespace slidepainting
