/*
 * Maps symbol names to SVG files in a Qt resource through a constant table sorted by name, and
 * looks them up by binary search. Each symbol is drawn at the requested pixel size and tinted to
 * one colour. symbolImage keeps drawn images in a process-wide cache guarded by a mutex, and
 * symbolPixmap and symbolIcon build on it. The resource is registered once, on the first draw.
 * Failed draws are not cached, so a repeated request for an unknown name draws and logs again each
 * time.
 */
#include "SymbolIcons.h"

#include "model/SystemLog.h"

#include <QCache>
#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>

// The resource initialiser must be declared at global scope.
static void initIconResources()
{
    // This registers the bundled resource so that the ":/" paths built below resolve.
    Q_INIT_RESOURCE(icons);
}

namespace {

// One row of the lookup table. Both pointers refer to string literals that live for the whole run.
struct SymbolEntry
{
    const char *name; // the symbol name the views use
    const char *file; // Tabler icon under :/kestova/icons, without ".svg"
};

// Sorted by name for the binary search below.
constexpr std::array kSymbols = {
    SymbolEntry { "arrow.down.app", "outline/square-arrow-down" },
    SymbolEntry { "arrow.down.circle.fill", "filled/circle-arrow-down" },
    SymbolEntry { "arrow.down.doc", "outline/file-download" },
    SymbolEntry { "arrow.left.and.right", "outline/arrows-horizontal" },
    SymbolEntry { "arrow.left.arrow.right", "outline/arrows-left-right" },
    SymbolEntry { "arrow.triangle.2.circlepath", "outline/refresh" },
    SymbolEntry { "arrow.up.and.down", "outline/arrows-vertical" },
    SymbolEntry { "arrow.uturn.backward", "outline/arrow-back-up" },
    SymbolEntry { "book.closed", "outline/book-2" },
    SymbolEntry { "camera.badge.ellipsis", "outline/camera-cog" },
    SymbolEntry { "camera.fill", "filled/camera" },
    SymbolEntry { "cart", "outline/shopping-cart" },
    SymbolEntry { "cart.badge.minus", "outline/shopping-cart-minus" },
    SymbolEntry { "cart.badge.plus", "outline/shopping-cart-plus" },
    SymbolEntry { "checklist", "outline/list-check" },
    SymbolEntry { "checkmark", "outline/check" },
    SymbolEntry { "checkmark.circle.fill", "filled/circle-check" },
    SymbolEntry { "checkmark.icloud", "outline/cloud-check" },
    SymbolEntry { "chevron.down", "outline/chevron-down" },
    SymbolEntry { "chevron.left", "outline/chevron-left" },
    SymbolEntry { "chevron.right", "outline/chevron-right" },
    SymbolEntry { "chevron.up", "outline/chevron-up" },
    SymbolEntry { "circle.dashed", "outline/circle-dashed" },
    SymbolEntry { "circle.dotted", "outline/circle-dotted" },
    SymbolEntry { "circle.lefthalf.filled", "outline/contrast" },
    SymbolEntry { "crop", "outline/crop" },
    SymbolEntry { "doc", "outline/file" },
    SymbolEntry { "doc.on.doc", "outline/copy" },
    SymbolEntry { "doc.on.doc.fill", "filled/copy" },
    SymbolEntry { "doc.richtext", "outline/file-text" },
    SymbolEntry { "exclamationmark.icloud", "outline/cloud-exclamation" },
    SymbolEntry { "exclamationmark.triangle", "outline/alert-triangle" },
    SymbolEntry { "exclamationmark.triangle.fill", "filled/alert-triangle" },
    SymbolEntry { "film.fill", "filled/movie" },
    SymbolEntry { "folder", "outline/folder" },
    SymbolEntry { "folder.badge.plus", "outline/folder-plus" },
    SymbolEntry { "folder.fill", "filled/folder" },
    SymbolEntry { "gearshape", "outline/settings" },
    SymbolEntry { "hammer", "outline/hammer" },
    SymbolEntry { "hand.draw", "outline/hand-finger" },
    SymbolEntry { "heart", "outline/heart" },
    SymbolEntry { "heart.fill", "filled/heart" },
    SymbolEntry { "heart.slash", "outline/heart-off" },
    SymbolEntry { "house", "outline/home" },
    SymbolEntry { "house.fill", "filled/home" },
    SymbolEntry { "icloud", "outline/cloud" },
    SymbolEntry { "icloud.and.arrow.down", "outline/cloud-download" },
    SymbolEntry { "icloud.and.arrow.up", "outline/cloud-upload" },
    SymbolEntry { "info.circle", "outline/info-circle" },
    SymbolEntry { "line.3.horizontal.decrease.circle", "outline/filter" },
    SymbolEntry { "line.3.horizontal.decrease.circle.fill", "filled/filter" },
    SymbolEntry { "magnifyingglass", "outline/search" },
    SymbolEntry { "minus.magnifyingglass", "outline/zoom-out" },
    SymbolEntry { "music.note", "outline/music" },
    SymbolEntry { "paperplane", "outline/send" },
    SymbolEntry { "pencil", "outline/pencil" },
    SymbolEntry { "person.crop.circle", "outline/user-circle" },
    SymbolEntry { "person.text.rectangle", "outline/id" },
    SymbolEntry { "photo", "outline/photo" },
    SymbolEntry { "photo.artframe", "outline/frame" },
    SymbolEntry { "photo.badge.plus", "outline/photo-plus" },
    SymbolEntry { "photo.on.rectangle", "outline/library-photo" },
    SymbolEntry { "photo.on.rectangle.angled", "outline/library-photo" },
    SymbolEntry { "play.fill", "filled/player-play" },
    SymbolEntry { "play.rectangle.on.rectangle", "outline/slideshow" },
    SymbolEntry { "play.square.stack", "outline/stack-2" },
    SymbolEntry { "plus", "outline/plus" },
    SymbolEntry { "plus.circle", "outline/circle-plus" },
    SymbolEntry { "plus.magnifyingglass", "outline/zoom-in" },
    SymbolEntry { "plus.square", "outline/square-plus" },
    SymbolEntry { "plus.square.on.square", "outline/copy-plus" },
    SymbolEntry { "questionmark.circle", "outline/help-circle" },
    SymbolEntry { "rectangle.on.rectangle", "outline/box-multiple" },
    SymbolEntry { "rectangle.on.rectangle.fill", "filled/box-multiple" },
    SymbolEntry { "rectangle.portrait", "outline/rectangle-vertical" },
    SymbolEntry { "rectangle.split.2x1", "outline/layout-columns" },
    SymbolEntry { "rectangle.stack.badge.plus", "outline/library-plus" },
    SymbolEntry { "shippingbox", "outline/package" },
    SymbolEntry { "shippingbox.fill", "filled/package" },
    SymbolEntry { "shuffle", "outline/arrows-shuffle" },
    SymbolEntry { "slider.horizontal.3", "outline/adjustments-horizontal" },
    SymbolEntry { "slider.horizontal.below.rectangle", "outline/adjustments-alt" },
    SymbolEntry { "speaker.fill", "outline/volume-4" },
    SymbolEntry { "speaker.wave.3.fill", "outline/volume" },
    SymbolEntry { "square.and.arrow.down", "outline/download" },
    SymbolEntry { "square.and.arrow.down.on.square", "outline/file-import" },
    SymbolEntry { "square.and.arrow.up", "outline/upload" },
    SymbolEntry { "square.grid.2x2", "outline/layout-grid" },
    SymbolEntry { "square.grid.3x3.topleft.filled", "outline/grid-dots" },
    SymbolEntry { "stop.fill", "filled/player-stop" },
    SymbolEntry { "tag", "outline/tag" },
    SymbolEntry { "timer", "outline/stopwatch" },
    SymbolEntry { "trash", "outline/trash" },
    SymbolEntry { "tray.and.arrow.down", "outline/inbox" },
    SymbolEntry { "wand.and.stars", "outline/wand" },
    SymbolEntry { "xmark", "outline/x" },
    SymbolEntry { "xmark.circle", "outline/circle-x" },
    SymbolEntry { "xmark.circle.fill", "filled/circle-x" },
};

// lower_bound relies on the table being sorted in qstrcmp byte order, so a misplaced entry makes
// lookups miss. A shorter prefix sorts first, so "plus" comes before "plus.circle".
const SymbolEntry *findSymbol(const QString &name)
{
    const QByteArray key = name.toUtf8();
    const auto it = std::lower_bound(
        kSymbols.begin(), kSymbols.end(), key, [](const SymbolEntry &e, const QByteArray &k) { return qstrcmp(e.name, k) < 0; });
    // lower_bound returns the first entry not less than the key, which may be a longer name:
    // "camera" lands on "camera.badge.ellipsis" and is rejected here.
    if (it == kSymbols.end() || key != it->name)
        return nullptr;
    return &*it;
}

QString resourcePath(const SymbolEntry &entry)
{
    // For example, "outline/check" becomes the resource path ending in "icons/outline/check.svg".
    return QStringLiteral(":/kestova/icons/") + QLatin1String(entry.file) + QStringLiteral(".svg");
}

void ensureResources()
{
    // A function-local static is initialised exactly once, even when several threads draw their
    // first symbol at the same time.
    static const bool loaded = [] {
        initIconResources();
        return true;
    }();
    Q_UNUSED(loaded);
}

// The symbol drawn afresh from its vector file.
QImage drawSymbol(const QString &name, const QColor &colour, int size, qreal devicePixelRatio)
{
    ensureResources();
    const SymbolEntry *entry = findSymbol(name);
    if (!entry) {
        // The log line repeats on every request for the name, because empty images are never
        // cached.
        systemlog::logSystem(QStringLiteral("unknown symbol \"%1\"").arg(name));
        return {};
    }
    // A zero or negative size gives an empty image without a log line.
    if (size <= 0)
        return {};
    QSvgRenderer renderer(resourcePath(*entry));
    if (!renderer.isValid()) {
        systemlog::logFailure(QStringLiteral("loading symbol \"%1\"").arg(name), resourcePath(*entry));
        return {};
    }
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Size 16 at ratio 1.5 gives 24 pixels. Size 1 at ratio 0.25 rounds to 0 and is raised to 1.
    const int pixels = qMax(1, qRound(size * dpr));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined bytes, and the tint below keeps whatever alpha is present, so
    // it must start transparent.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
        // Tint: keep the drawn shape's coverage, take the colour given.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // With SourceIn, each pixel's coverage from the SVG scales the given colour, and that
        // colour's own alpha multiplies in as well. The painter ends at the closing brace, before
        // the image is used.
        painter.fillRect(image.rect(), colour);
    }
    // With the ratio set, the image reports size × size device-independent pixels.
    image.setDevicePixelRatio(dpr);
    return image;
}

} // namespace

namespace symbolicons {

QStringList symbolNames()
{
    QStringList names;
    // The names come in table order, which is already sorted.
    names.reserve(qsizetype(kSymbols.size()));
    for (const SymbolEntry &entry : kSymbols)
        names.append(QLatin1String(entry.name));
    return names;
}

bool hasSymbol(const QString &name)
{
    return findSymbol(name) != nullptr;
}

QPixmap symbolPixmap(const QString &name, const QColor &colour, int size, qreal devicePixelRatio)
{
    return QPixmap::fromImage(symbolImage(name, colour, size, devicePixelRatio));
}

QImage symbolImage(const QString &name, const QColor &colour, int size, qreal devicePixelRatio)
{
    // Drawn symbols are kept: a screen asks for the same few again and again,
    // and reading and drawing the vector file each time cost more than the
    // rest of building a cart row.
    static QMutex keptLock;
    // The cost is counted in bytes, so about 4 MiB of images are kept, and the least recently used
    // go first. A 24 × 24 image costs 2304 bytes.
    static QCache<QString, QImage> kept(4 * 1024 * 1024);
    const QString key
        = QStringLiteral("%1|%2|%3|%4").arg(name).arg(colour.rgba(), 8, 16, QLatin1Char('0')).arg(size).arg(devicePixelRatio);
    {
        const QMutexLocker locker(&keptLock);
        // The image is copied while the lock is held, because another thread's insert can evict
        // and delete the cached object.
        if (const QImage *image = kept.object(key))
            return *image;
    }
    // Drawing happens outside the lock so threads do not queue behind SVG rendering. Two threads
    // that miss the same key both draw it, and the later insert replaces the earlier one.
    const QImage image = drawSymbol(name, colour, size, devicePixelRatio);
    if (!image.isNull()) {
        const QMutexLocker locker(&keptLock);
        // The cache takes ownership of the new image. An image costing more than the whole limit
        // is deleted at once rather than kept, but it is still returned below.
        kept.insert(key, new QImage(image), qMax(qsizetype(1), image.sizeInBytes()));
    }
    return image;
}

QIcon symbolIcon(const QString &name, const QColor &colour, int size)
{
    QIcon icon;
    // The 1.0 and 2.0 pixmaps share one logical size, and the icon chooses between them by the
    // screen's density.
    for (const qreal dpr : { 1.0, 2.0 }) {
        const QPixmap pixmap = symbolPixmap(name, colour, size, dpr);
        if (pixmap.isNull())
            return {};
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace symbolicons
