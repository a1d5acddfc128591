/*
 * Implements AlbumColour's display text, texture lookup, catalogue parsing and JSON round trip.
 */
#include "AlbumColour.h"

#include "FileNames.h"

QString AlbumColour::displayName() const
{
    if (code.isEmpty())
        return name;
    return name + QStringLiteral(" (") + code + QLatin1Char(')');
}

std::optional<QUrl> AlbumColour::textureURL(const QString &albumSwatchesFolder) const
{
    const auto path = filenames::filePathInFolder(albumSwatchesFolder, texture);
    if (!path)
        return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

namespace albumcolour {

AlbumColour albumColourFromSpec(const QString &entry, const QString &material)
{
    // QStringList::value gives an empty string for a missing index, so "#E7E0CF|Natural|" yields
    // an empty code and texture; parts past the fourth are never read.
    const QStringList parts = entry.split(QLatin1Char('|'));
    AlbumColour c;
    c.hex = parts.value(0);
    c.name = parts.value(1);
    c.code = parts.value(2);
    c.texture = parts.value(3);
    c.material = material;
    return c;
}

} // namespace albumcolour

AlbumColour AlbumColour::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    AlbumColour c;
    c.id = r.getOr<QUuid>("id", [] { return QUuid::createUuid(); });
    // Each field below falls back to what a default AlbumColour holds, such as hex "#888888" and
    // material "Cloud Leatherette".
    c.name = r.get<QString>("name", c.name);
    c.hex = r.get<QString>("hex", c.hex);
    c.material = r.get<QString>("material", c.material);
    c.code = r.get<QString>("code", c.code);
    c.texture = r.get<QString>("texture", c.texture);
    return c;
}

Json AlbumColour::toJson() const
{
    // All six fields are written, empty code and texture included.
    return ObjectWriter()
        .put("id", id)
        .put("name", name)
        .put("hex", hex)
        .put("material", material)
        .put("code", code)
        .put("texture", texture)
        .done();
}
