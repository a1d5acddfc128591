#pragma once

#include "model/CustomLayout.h"
#include "model/FrameStyle.h"
#include "model/ImageItem.h"
#include "model/MountColour.h"

#include <QUuid>

#include <optional>
#include <vector>

class ContentStore;
class DesignImages;

// What the design geometry reads of the studio and the session: frames,
// custom layouts, mount colours and their defaults, the Folio's photos, and
// where pictures come from. Holds references: it lives no longer than the
// lists it was made from.
struct DesignStudio
{
    const std::vector<FrameStyle> &frames;
    const std::vector<CustomLayout> &customLayouts;
    const std::vector<MountColour> &mountColours;
    std::optional<QUuid> defaultFrameID; // the settings' choice, which may name no frame
    std::optional<QUuid> defaultMountColourID; // the same for mount colours
    const std::vector<ImageItem> &items;
    const DesignImages *images = nullptr; // none: nothing is loaded, products draw placeholders

    // Over the store's current data.
    static DesignStudio of(const ContentStore &store, const DesignImages *images);
};
