#pragma once

#include "DesignStudio.h"

// Studio lists a design test fills in and hands to the geometry as a
// DesignStudio; the built-in mount colours unless the test changes them.
struct TestStudio
{
    std::vector<FrameStyle> frames;
    std::vector<CustomLayout> layouts;
    std::vector<MountColour> colours = defaultMountColours();
    std::vector<ImageItem> items;
    std::optional<QUuid> defaultFrame;
    std::optional<QUuid> defaultColour;
    const DesignImages *images = nullptr;

    DesignStudio studio() const { return { frames, layouts, colours, defaultFrame, defaultColour, items, images }; }

    QUuid addFrame(double widthInches)
    {
        FrameStyle f;
        f.widthInchesParsed = widthInches;
        frames.push_back(f);
        return f.id;
    }
};
