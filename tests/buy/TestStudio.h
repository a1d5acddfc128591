#pragma once

#include "buy/DesignStudio.h"

// Studio lists a design test fills in and hands to the geometry as a
// DesignStudio; the built-in mount colours unless the test changes them.
struct TestStudio
{
    std::vector<FrameStyle> frames;
    std::vector<CustomLayout> layouts;
    std::vector<MountColour> colours = mountcolour::defaultMountColours();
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

// A 3 : 2 layout of kind with cells side by side, 0.25 × 0.5 of the layout each.
inline CustomLayout testCustomLayout(ProductKind kind, const QString &name, int cells, double defaultMount = 1.5)
{
    CustomLayout layout;
    layout.kind = kind;
    layout.name = name;
    layout.aspectW = 3;
    layout.aspectH = 2;
    layout.defaultMountInches = defaultMount;
    for (int i = 0; i < cells; ++i) {
        LayoutCell cell;
        cell.x = 0.05 + i * 0.3;
        cell.y = 0.1;
        cell.w = 0.25;
        cell.h = 0.5;
        layout.cells.push_back(cell);
    }
    return layout;
}
