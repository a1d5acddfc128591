/*
 * Pure helpers over a colour list: choosing which colour the field shows and splitting the list
 * into material groups for the popup, keeping the list's order.
 */
#include "AlbumColourFieldRules.h"

#include <QStringList>

namespace albumcolourfieldrules {

AlbumColour current(const std::vector<AlbumColour> &colours, const std::optional<QUuid> &selection)
{
    if (selection) {
        for (const AlbumColour &c : colours)
            if (c.id == *selection)
                return c;
    }
    // A selection that is absent or matches no id falls back to the first colour.
    if (!colours.empty())
        return colours.front();
    // Used only when the list is empty; it is built here each time and never added to the list.
    AlbumColour fallback;
    fallback.name = QStringLiteral("—");
    fallback.hex = QStringLiteral("#888888");
    fallback.material = QStringLiteral("Cloud Leatherette");
    return fallback;
}

QStringList materials(const std::vector<AlbumColour> &colours)
{
    QStringList out;
    for (const AlbumColour &c : colours)
        if (!out.contains(c.material, Qt::CaseSensitive))
            out.push_back(c.material);
    return out;
}

std::vector<AlbumColour> coloursOfMaterial(const std::vector<AlbumColour> &colours, const QString &material)
{
    std::vector<AlbumColour> out;
    for (const AlbumColour &c : colours)
        if (c.material == material)
            out.push_back(c);
    return out;
}

} // namespace albumcolourfieldrules
