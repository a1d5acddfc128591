#pragma once

#include "model/AlbumColour.h"
#include "model/AlbumDesign.h"

#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

struct AppSettings;

// The album panel's colour lookups and the texts of its cart line.
namespace albumpanelrules {

// The colours drawn when a list is empty; a new id on every call, so they
// never match a stored id.
AlbumColour builtInBoxColour();
AlbumColour builtInRibbonColour();

// The colour with the id, else the list's first, else the built-in colour.
AlbumColour boxColour(const AlbumDesign &album, const AppSettings &settings);
AlbumColour spineColour(const AlbumDesign &album, const AppSettings &settings);
AlbumColour ribbonColour(const AlbumDesign &album, const AppSettings &settings);

// The texture file of a colour in the swatches folder. Only the last path
// component of the stored name is used; ".", ".." and an empty name give none.
std::optional<QString> texturePath(const AlbumColour &colour, const QString &albumSwatchesFolder);

// The box width for a preview area: at least 160, else the smaller of the
// width less 80 and the height less 80 times 1.5.
double previewWidth(const QSizeF &area);

struct AlbumLine
{
    QString title;
    QString subtitle;
    QString detail;
    double price = 0;
    std::vector<QUuid> imageIDs;
};

// "no ribbon", or "Ribbon: " and the ribbon's display name.
QString ribbonText(const AlbumDesign &album, const AppSettings &settings);
// The texts of the cart line; coverFilename is the cover photo's file name
// when the photo is still in the Folio.
AlbumLine line(const AlbumDesign &album, const AppSettings &settings, const std::optional<QString> &coverFilename);

} // namespace albumpanelrules
