/*
 * Builds display texts for the Buy screen: the name of a design's layout and a list of photos'
 * file names.
 */
#include "BuyTexts.h"

#include "DesignGeometry.h"

#include "model/GridLayout.h"

#include <QStringList>

#include <algorithm>

namespace buytexts {

QString layoutDisplayName(const BuyDesigns &designs, const DesignStudio &studio, ProductKind kind)
{
    QString presetID;
    const std::vector<GridLayout> *presets = nullptr;
    switch (kind) {
    case ProductKind::collage:
        presetID = designs.collage.layoutID;
        presets = &gridlayout::collageGridPresets();
        break;
    case ProductKind::artPanel:
        presetID = designs.artPanel.layoutID;
        presets = &gridlayout::collageGridPresets();
        break;
    case ProductKind::cluster:
        presetID = designs.cluster.layoutID;
        presets = &gridlayout::clusterGridPresets();
        break;
    case ProductKind::single:
    case ProductKind::print:
    case ProductKind::canvas:
        return {};
    }
    // A custom layout's name wins over the preset's; kinds without layouts gave an empty text
    // above.
    if (const CustomLayout *custom = DesignGeometry(designs, studio).customLayout(kind))
        return custom->name;
    // Art panels look their preset up among the collage presets.
    return gridlayout::gridLayoutForID(presetID, *presets).name;
}

QString imageFilenames(const std::vector<std::optional<QUuid>> &ids, const std::vector<ImageItem> &items)
{
    QStringList names;
    // Unset ids and ids matching no item are skipped; order follows ids, and an id listed twice
    // gives its name twice.
    for (const std::optional<QUuid> &id : ids) {
        if (!id)
            continue;
        const auto it = std::find_if(items.begin(), items.end(), [&](const ImageItem &i) { return i.id == *id; });
        if (it != items.end())
            names.append(it->filename);
    }
    return names.join(QStringLiteral(", "));
}

} // namespace buytexts
