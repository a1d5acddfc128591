/*
 * Paints every picture of the show with QPainter, for the show window and the exported video
 * alike. fitRect and fitted scale a photo once to its area, and paintFitted places that prepared
 * picture on whole device pixels; paintDissolve and paintShowFrame build one frame from two photo
 * layers and the intro cover at the opacities of a SlideSequencer::Frame. The designed slides
 * (welcome with the customer's name, the no-photography notice) size every length from the shorter
 * side m of the area, centre their block of text vertically and end with the wordmark near the
 * bottom. Helpers in the anonymous namespace wrap and shrink the name and draw centred lines and
 * capsules.
 */
#include "SlidePainting.h"

#include "platform/Fonts.h"
#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "store/StudioPicture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace slidepainting {

namespace {

const QString kWordmarkName = QStringLiteral("kestova");
const QString kWordmarkDot = QStringLiteral(".");

// Plain white at the given opacity, the colour of the wordmark's name and of the quieter lines of
// text.
QColor white(double opacity)
{
    QColor c(Qt::white);
    c.setAlphaF(float(opacity));
    return c;
}

// Lines of text wrapped to width; more lines than allowed when it does not fit.
QStringList wrapped(const QString &text, const QFont &font, qreal width, bool *wordTooWide)
{
    // Centred word wrap over QTextLayout; each line is cut to width, and a single word that is
    // wider than width still makes a line wider than width, which is what wordTooWide reports
    // (with half a pixel of slack for rounding).
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    *wordTooWide = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (line.naturalTextWidth() > width + 0.5)
            *wordTooWide = true;
        // The line's text, without the spaces the wrap leaves at its ends.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

struct NameLines
{
    QFont font;
    QStringList lines;
};

// The name in at most two lines at the largest size from full down to half
// that fits the width; at half size whatever does not fit is cut short.
NameLines fitName(const QString &name, qreal fullSize, qreal width)
{
    // Thirteen sizes, each 1/24 of fullSize smaller than the last: with fullSize 110, step 0 is
    // 110, step 1 about 105.4 and step 12 is 55.
    constexpr int kSteps = 12;
    for (int step = 0; step <= kSteps; ++step) {
        const qreal size = fullSize * (1.0 - 0.5 * step / kSteps);
        const QFont font = fonts::roundedFont(size, QFont::Black);
        bool tooWide = false;
        const QStringList lines = wrapped(name, font, width, &tooWide);
        // The first size at which the name takes one or two lines with no word overflowing wins.
        if (lines.size() <= 2 && !tooWide)
            return { font, lines };
        // At half size the name still does not fit: lines beyond the second are joined onto it and
        // each of the two is elided at the right to width.
        if (step == kSteps) {
            const QFontMetricsF metrics(font);
            QStringList kept = lines.mid(0, 2);
            if (lines.size() > 2)
                kept[1] = kept[1] + QStringLiteral(" ") + lines.mid(2).join(QLatin1Char(' '));
            for (QString &line : kept)
                line = metrics.elidedText(line, Qt::ElideRight, width);
            return { font, kept };
        }
    }
    return {};
}

// Text centred horizontally on centreX with the top of its line box at top.
void paintCentredLine(QPainter &painter, qreal centreX, qreal top, const QString &text, const QFont &font, const QColor &colour)
{
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
    // fonts::drawText takes a baseline, so the top of the line box is moved down by the ascent.
    fonts::drawText(painter, QPointF(centreX - width / 2, top + metrics.ascent()), text, font, colour);
}

void paintCapsule(QPainter &painter, const QRectF &rect, const QColor &colour)
{
    // A radius of half the shorter side turns the rounded rectangle into a pill with round ends.
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, colour);
}

void paintBottomWordmark(QPainter &painter, const QSizeF &size, qreal m, const QColor &coral)
{
    const qreal fontSize = 0.03 * m;
    const QFontMetricsF metrics(fonts::roundedFont(fontSize, QFont::Black));
    // Centred horizontally by the width of the whole wordmark, name and full stop together.
    const qreal left = (size.width() - wordmarkWidth(fontSize)) / 2;
    // The bottom of the descent sits 0.05 m above the lower edge: with m = 1080 that is 54 pixels
    // up.
    const qreal baseline = size.height() - 0.05 * m - metrics.descent();
    paintWordmark(painter, QPointF(left, baseline), fontSize, coral);
}

qreal shorterSide(const QSizeF &size)
{
    return std::min(size.width(), size.height());
}

} // namespace

QRectF fitRect(const QSizeF &imageSize, const QSizeF &area)
{
    // An empty size on either side gives an empty rectangle, which fitted and callers treat as
    // nothing to draw.
    if (imageSize.isEmpty() || area.isEmpty())
        return {};
    // Example: a 4000 x 3000 image in a 1920 x 1080 area scales to 1440 x 1080 and sits at (240,
    // 0).
    const QSizeF scaled = imageSize.scaled(area, Qt::KeepAspectRatio);
    return QRectF(QPointF((area.width() - scaled.width()) / 2, (area.height() - scaled.height()) / 2), scaled);
}

QImage fitted(const QImage &image, const QSizeF &area, qreal devicePixelRatio)
{
    if (image.isNull() || area.isEmpty())
        return {};
    // Scaled in device pixels: the same photo in 1920 x 1080 at ratio 2 becomes 2880 x 2160.
    const QSizeF target = fitRect(image.size(), area).size() * devicePixelRatio;
    // Rounded to whole pixels and kept at least 1 x 1, so a very thin fit still yields a usable
    // image rather than a null one.
    const QSize pixels(std::max(1, int(std::lround(target.width()))), std::max(1, int(std::lround(target.height()))));
    // The aspect is already kept by fitRect, so the exact pixel size is taken as it is.
    QImage out = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The fastest form to blend onto the window or a video frame.
    out = out.convertToFormat(out.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // With the ratio set, deviceIndependentSize gives back the logical fitted size that fittedRect
    // centres.
    out.setDevicePixelRatio(devicePixelRatio);
    return out;
}

namespace {

// Where paintFitted puts a prepared picture.
QRectF fittedRect(const QSizeF &area, const QImage &picture)
{
    const QSizeF logical = picture.deviceIndependentSize();
    const QPointF topLeft((area.width() - logical.width()) / 2, (area.height() - logical.height()) / 2);
    // Whole device pixels, so the prepared picture is copied and never resampled.
    const qreal dpr = picture.devicePixelRatio();
    // Example: a 1000-wide picture in a 1001-wide area starts at 0.5; at ratio 1 this rounds to 1,
    // at ratio 2 it stays 0.5, a whole device pixel.
    return QRectF(QPointF(std::round(topLeft.x() * dpr) / dpr, std::round(topLeft.y() * dpr) / dpr), logical);
}

} // namespace

void paintFitted(QPainter &painter, const QSizeF &area, const QImage &picture)
{
    if (picture.isNull())
        return;
    // Only the top-left is given, so the picture is drawn at its own size and must have been
    // prepared with fitted for this area.
    painter.drawImage(fittedRect(area, picture).topLeft(), picture);
}

void paintDissolve(QPainter &painter, const QSizeF &size, const QImage &from, const QImage &to, double progress)
{
    const QRectF all(QPointF(0, 0), size);
    // The lower photo is drawn fully opaque on black, so the frame is complete even at progress 0.
    painter.fillRect(all, Qt::black);
    paintFitted(painter, size, from);
    const double opacity = std::clamp(progress, 0.0, 1.0);
    // At progress 0 or below nothing of the new layer is drawn.
    if (opacity <= 0)
        return;
    painter.save();
    painter.setOpacity(opacity);
    // The new layer is its photo on black: the black shows around the photo only,
    // so nothing is blended twice.
    const QRectF photo = to.isNull() ? QRectF() : fittedRect(size, to);
    // With no picture, or one that lands on an empty rectangle, the whole new layer is black and
    // fades the old photo to black.
    if (photo.isEmpty()) {
        painter.fillRect(all, Qt::black);
    } else {
        // Four bands of black above, below, left and right of the new photo; with the photo drawn
        // at the same opacity, the old photo outside it fades to black as the new one comes in.
        painter.fillRect(QRectF(0, 0, size.width(), photo.top()), Qt::black);
        painter.fillRect(QRectF(0, photo.bottom(), size.width(), size.height() - photo.bottom()), Qt::black);
        painter.fillRect(QRectF(0, photo.top(), photo.left(), photo.height()), Qt::black);
        painter.fillRect(QRectF(photo.right(), photo.top(), size.width() - photo.right(), photo.height()), Qt::black);
        painter.drawImage(photo.topLeft(), to);
    }
    painter.restore();
}

qreal wordmarkWidth(qreal fontSize)
{
    const QFontMetricsF metrics(fonts::roundedFont(fontSize, QFont::Black));
    // The dot is measured on its own, matching how paintWordmark draws it after the name's
    // advance.
    return metrics.horizontalAdvance(kWordmarkName) + metrics.horizontalAdvance(kWordmarkDot);
}

void paintWordmark(QPainter &painter, const QPointF &baseline, qreal fontSize, const QColor &coral)
{
    const QFont font = fonts::roundedFont(fontSize, QFont::Black);
    const QFontMetricsF metrics(font);
    fonts::drawText(painter, baseline, kWordmarkName, font, white(0.85));
    // The full stop starts where the name's advance ends, on the same baseline.
    fonts::drawText(painter, baseline + QPointF(metrics.horizontalAdvance(kWordmarkName), 0), kWordmarkDot, font, coral);
}

void paintWelcomeNameSlide(QPainter &painter, const QSizeF &size, const QString &name, const QColor &coral)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::black);
    const qreal m = shorterSide(size);
    const qreal padding = 0.08 * m;
    const qreal spacing = 0.028 * m;
    // At least one pixel wide, so the wrap still has a width to work with on a tiny area.
    const qreal width = std::max(size.width() - 2 * padding, 1.0);
    const qreal centreX = size.width() / 2;

    const QFont welcomeFont = fonts::roundedFont(0.05 * m);
    const qreal welcomeHeight = QFontMetricsF(welcomeFont).height();
    NameLines nameLines;
    qreal nameHeight = 0;
    // A blank or whitespace-only name leaves nameHeight at 0, so the name and its spacing drop out
    // of the layout.
    if (!name.trimmed().isEmpty()) {
        nameLines = fitName(name, 0.11 * m, width);
        nameHeight = QFontMetricsF(nameLines.font).lineSpacing() * nameLines.lines.size();
    }
    // The bar is never thinner than 2 pixels; with m = 1080 it is 8.64 high and its block, with
    // the gap above it, is 19.44.
    const qreal barHeight = std::max(0.008 * m, 2.0);
    const qreal barBlock = 0.01 * m + barHeight;
    // The height of the whole block: welcome line, spacing, name lines and spacing when present,
    // then the bar with its gap.
    const qreal total = welcomeHeight + spacing + (nameHeight > 0 ? nameHeight + spacing : 0) + barBlock;

    // The block is centred in the height left inside the padding; with m = 1080 the padding is
    // 86.4 on each side.
    qreal top = padding + (size.height() - 2 * padding - total) / 2;
    paintCentredLine(painter, centreX, top, QStringLiteral("Welcome"), welcomeFont, white(0.72));
    top += welcomeHeight + spacing;
    if (nameHeight > 0) {
        const qreal lineSpacing = QFontMetricsF(nameLines.font).lineSpacing();
        for (const QString &line : std::as_const(nameLines.lines)) {
            paintCentredLine(painter, centreX, top, line, nameLines.font, Qt::white);
            top += lineSpacing;
        }
        top += spacing;
    }
    // The gap above the bar, counted in barBlock.
    top += 0.01 * m;
    const qreal barWidth = 0.12 * m;
    paintCapsule(painter, QRectF(centreX - barWidth / 2, top, barWidth, barHeight), coral);

    paintBottomWordmark(painter, size, m, coral);
    painter.restore();
}

void paintNoPhotoSlide(QPainter &painter, const QSizeF &size, const QColor &coral)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::black);
    const qreal m = shorterSide(size);
    const qreal centreX = size.width() / 2;

    const qreal iconSize = 0.2 * m;
    const QFont titleFont = fonts::roundedFont(0.082 * m, QFont::Black);
    const QFont lineFont = fonts::roundedFont(0.036 * m);
    const qreal titleHeight = QFontMetricsF(titleFont).height();
    const qreal lineHeight = QFontMetricsF(lineFont).height();
    const qreal textSpacing = 0.018 * m;
    const qreal total = iconSize + 0.06 * m + titleHeight + textSpacing + lineHeight;
    qreal top = (size.height() - total) / 2;

    // The device's pixel ratio, so the symbol is rendered sharp; without a device, ratio 1.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int iconPixels = std::max(1, int(std::lround(iconSize)));
    const QPixmap icon = symbolicons::symbolPixmap(QStringLiteral("camera.fill"), Qt::white, iconPixels, dpr);
    const QRectF iconRect(centreX - iconSize / 2, top, iconSize, iconSize);
    // The source is the pixmap's full pixel size and the target its logical rectangle, so a
    // high-ratio pixmap is drawn down to iconSize.
    painter.drawPixmap(iconRect, icon, QRectF(QPointF(0, 0), icon.size()));
    painter.save();
    // The capsule is drawn around the icon's centre and turned 45 degrees to strike the camera
    // through, rising to the right.
    painter.translate(iconRect.center());
    painter.rotate(-45);
    // 0.3 m long and 0.022 m thick, centred on the origin that now sits at the icon's centre.
    paintCapsule(painter, QRectF(-0.15 * m, -0.011 * m, 0.3 * m, 0.022 * m), coral);
    painter.restore();
    top += iconSize + 0.06 * m;

    paintCentredLine(painter, centreX, top, QStringLiteral("Please, no photography"), titleFont, Qt::white);
    top += titleHeight + textSpacing;
    paintCentredLine(painter, centreX, top, QStringLiteral("or mobile phones during your viewing"), lineFont, white(0.72));

    paintBottomWordmark(painter, size, m, coral);
    painter.restore();
}

QImage introPicture(const IntroSlide &slide)
{
    // Only an image slide whose URL is a local file has a picture to read; any other slide gives a
    // null image.
    if (slide.kind != IntroSlide::Kind::image || !slide.imageUrl || !slide.imageUrl->isLocalFile())
        return {};
    // A failed read gives a null image, which paintIntroSlide turns into the notice.
    return studiopicture::readStudioPicture(slide.imageUrl->toLocalFile()).valueOr(QImage());
}

void paintIntroSlide(QPainter &painter, const QSizeF &size, const IntroSlide &slide, const QImage &picture)
{
    switch (slide.kind) {
    case IntroSlide::Kind::image:
        if (!picture.isNull()) {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.fillRect(QRectF(QPointF(0, 0), size), Qt::black);
            // Unlike paintFitted, this scales the picture to fit on every call, hence the smooth
            // transform.
            painter.drawImage(fitRect(picture.deviceIndependentSize(), size), picture);
            painter.restore();
            return;
        }
        paintNoPhotoSlide(painter, size, palette::coral());
        return;
    case IntroSlide::Kind::name:
        paintWelcomeNameSlide(painter, size, slide.name, palette::coral());
        return;
    case IntroSlide::Kind::notice:
        paintNoPhotoSlide(painter, size, palette::coral());
        return;
    }
}

void paintShowFrame(QPainter &painter, const QSizeF &size, const SlideSequencer::Frame &frame, const QImage &lowerPicture,
    const QImage &upperPicture, const QImage &introImage)
{
    // The photo layers first, with the upper photo at the frame's upper opacity.
    paintDissolve(painter, size, lowerPicture, upperPicture, frame.upperOpacity);
    // Once the cover is gone the frame is the photos alone.
    if (frame.coverOpacity <= 0)
        return;
    painter.save();
    painter.setOpacity(frame.coverOpacity);
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::black);
    if (frame.intro && frame.introOpacity > 0) {
        // The slide's opacity is multiplied by the cover's, so the slide fades out with the cover
        // as well as on its own.
        painter.setOpacity(frame.coverOpacity * frame.introOpacity);
        paintFitted(painter, size, introImage);
    }
    painter.restore();
}

} // namespace slidepainting
