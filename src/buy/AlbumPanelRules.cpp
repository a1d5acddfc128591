/*
 * Resolves the design's stored colour ids against the settings' lists, maps a colour's texture
 * name to a file in the swatches folder, sizes the preview and composes the cart line's texts.
 */
#include "AlbumPanelRules.h"

#include "model/AppSettings.h"
#include "model/FileNames.h"

#include <algorithm>

namespace albumpanelrules {

// Both built-ins are named "Black" in the same material and differ only in hex.
static AlbumColour builtIn(const QString &hex)
{
    AlbumColour c;
    c.name = QStringLiteral("Black");
    c.hex = hex;
    c.material = QStringLiteral("Cloud Leatherette");
    return c;
}

AlbumColour builtInBoxColour()
{
    return builtIn(QStringLiteral("#1A1A1A"));
}

AlbumColour builtInRibbonColour()
{
    return builtIn(QStringLiteral("#1C1C1C"));
}

// The same order as the field's current(): id match, then the list's first, then the built-in.
static AlbumColour lookUp(const std::vector<AlbumColour> &colours, const std::optional<QUuid> &id, AlbumColour (*fallback)())
{
    if (id) {
        for (const AlbumColour &c : colours)
            if (c.id == *id)
                return c;
    }
    if (!colours.empty())
        return colours.front();
    return fallback();
}

AlbumColour boxColour(const AlbumDesign &album, const AppSettings &settings)
{
    return lookUp(settings.albumColours, album.boxColourID, builtInBoxColour);
}

AlbumColour spineColour(const AlbumDesign &album, const AppSettings &settings)
{
    // The spine shares the box's list and its built-in fallback.
    return lookUp(settings.albumColours, album.spineColourID, builtInBoxColour);
}

AlbumColour ribbonColour(const AlbumDesign &album, const AppSettings &settings)
{
    return lookUp(settings.ribbonColours, album.ribbonColourID, builtInRibbonColour);
}

std::optional<QString> texturePath(const AlbumColour &colour, const QString &albumSwatchesFolder)
{
    QString name = colour.texture;
    // Backslashes become slashes first, so a stored name like "dir\\grain.png" keeps only
    // "grain.png".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return filenames::filePathInFolder(albumSwatchesFolder, filenames::lastPathComponent(name));
}

double previewWidth(const QSizeF &area)
{
    // For an 800×500 area: min(720, 420 × 1.5 = 630) = 630. For 200×150: min(120, 105) = 105,
    // raised to 160.
    return std::max(160.0, std::min(area.width() - 80, (area.height() - 80) * 1.5));
}

QString ribbonText(const AlbumDesign &album, const AppSettings &settings)
{
    if (album.hideRibbon)
        return QStringLiteral("no ribbon");
    return QStringLiteral("Ribbon: ") + ribbonColour(album, settings).displayName();
}

AlbumLine line(const AlbumDesign &album, const AppSettings &settings, const std::optional<QString> &coverFilename)
{
    AlbumLine l;
    l.title = settings.albumName + QStringLiteral(" album · 30×20cm");
    l.subtitle = QStringLiteral("Box: ") + boxColour(album, settings).displayName() + QStringLiteral(" · Spine: ")
        + spineColour(album, settings).displayName() + QStringLiteral(" · ") + ribbonText(album, settings);
    if (coverFilename)
        l.detail = QStringLiteral("Cover: ") + *coverFilename;
    l.price = settings.albumPrice;
    // The cover id goes into imageIDs whenever one is set, even when no file name was passed for
    // the detail text.
    if (album.coverImageID)
        l.imageIDs = { *album.coverImageID };
    return l;
}

} // namespace albumpanelrules
