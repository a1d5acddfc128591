/*
 * Loads the bundled font files from Qt resources into the application's font database on first
 * use. It then hands out fonts in those families, sized in pixels. Helpers resize fonts in
 * whichever unit they were set in. drawText imitates weights above Bold by filling glyph outlines
 * widened with a stroke. The family names sit in a function-local static, so every later call
 * reuses the first registration.
 */
#include "Fonts.h"

#include "model/SystemLog.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QStringList>

#include <algorithm>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it lives in this free function.
static void initFontResources()
{
    Q_INIT_RESOURCE(fonts);
}

namespace {

struct Families
{
    QString rounded;
    QString script;
};

QString addFont(const QString &path, const QString &fallbackFamily)
{
    const int id = QFontDatabase::addApplicationFont(path);
    // A negative id means the file was rejected; a file that yields no families is treated the
    // same way.
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty()) {
        systemlog::logFailure(QStringLiteral("loading font %1").arg(path), QStringLiteral("not a usable font file"));
        // The fallback name still makes a valid font request, left for the font database to match.
        return fallbackFamily;
    }
    return families.first();
}

const Families &families()
{
    // A C++ function-local static is initialised once, even with concurrent first calls.
    static const Families f = [] {
        initFontResources();
        Families result;
        const QString rounded = QStringLiteral("Comfortaa");
        result.rounded = addFont(QStringLiteral(":/kestova/fonts/Comfortaa-Regular.ttf"), rounded);
        // Registering the other weights is enough to make them available under the same family;
        // their names are not kept.
        addFont(QStringLiteral(":/kestova/fonts/Comfortaa-Light.ttf"), rounded);
        addFont(QStringLiteral(":/kestova/fonts/Comfortaa-Bold.ttf"), rounded);
        result.script = addFont(QStringLiteral(":/kestova/fonts/DancingScript-Regular.otf"), QStringLiteral("Dancing Script"));
        return result;
    }();
    return f;
}

QFont sizedFont(const QString &family, qreal size, QFont::Weight weight)
{
    QFont font(family);
    // Rounded to whole pixels, at least 1: 0.4 becomes 1 and 12.6 becomes 13.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

QFont fonts::roundedFont(qreal size, QFont::Weight weight)
{
    return sizedFont(roundedFamily(), size, weight);
}

QFont fonts::scriptFont(qreal size)
{
    return sizedFont(scriptFamily(), size, QFont::Normal);
}

QFont fonts::scaled(QFont font, qreal factor, qreal minimum)
{
    // A pixel-sized font reads point size -1, so this picks the unit in use; a font sized in
    // neither is returned unchanged.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(minimum, font.pointSizeF() * factor));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(qRound(minimum), qRound(font.pixelSize() * factor)));
    return font;
}

QFont fonts::shrunk(QFont font, qreal by, qreal minimum)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(minimum, font.pointSizeF() - by));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(qRound(minimum), qRound(font.pixelSize() - by)));
    return font;
}

QFont fonts::sizedLike(QFont font, const QFont &like)
{
    if (like.pointSizeF() > 0)
        font.setPointSizeF(like.pointSizeF());
    else if (like.pixelSize() > 0)
        font.setPixelSize(like.pixelSize());
    return font;
}

QString fonts::roundedFamily()
{
    return families().rounded;
}

QString fonts::scriptFamily()
{
    return families().script;
}

void fonts::drawText(QPainter &painter, const QPointF &baseline, const QString &text, const QFont &font, const QColor &colour)
{
    painter.save();
    // Up to Bold the face has real glyphs, so plain text drawing is enough.
    if (font.weight() <= QFont::Bold) {
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(baseline, text);
    } else {
        // Outline width grows from nothing at Bold to 6 % of the size at Black.
        const qreal extra = (font.weight() - QFont::Bold) / qreal(QFont::Black - QFont::Bold);
        // The size is taken in whichever unit the font is set in.
        const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
        QPainterPath glyphs;
        glyphs.addText(baseline, font, text);
        QPainterPathStroker stroker;
        stroker.setWidth(0.06 * size * extra);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        // One shape, so a translucent colour is not laid on twice where outline and glyph meet.
        const QPainterPath heavy = glyphs.united(stroker.createStroke(glyphs));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(heavy, colour);
    }
    // Undoes the font, pen and render hint changes for the caller.
    painter.restore();
}
