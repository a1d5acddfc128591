/*
 * Looks up the active framed design's frame and mount colour in the studio's lists and turns them
 * into drawing values and defaults. Each accessor reads the design through the held references at
 * call time. A DesignFrames therefore must not outlive the designs or studio it was built from,
 * and the pointers it returns point into the studio's vectors.
 */
#include "DesignFrames.h"

#include "DesignImages.h"

#include "model/Colour.h"

#include <algorithm>

DesignFrames::DesignFrames(const BuyDesigns &designs, const DesignStudio &studio)
    : m_designs(designs)
    , m_studio(studio)
{
}

const FrameStyle *DesignFrames::currentFrame() const
{
    // A missing id and an id that is no longer among the frames both give null.
    const std::optional<QUuid> id = m_designs.framedUUID(BuyDesigns::FramedField::frameID);
    if (!id)
        return nullptr;
    const auto it
        = std::find_if(m_studio.frames.begin(), m_studio.frames.end(), [&](const FrameStyle &f) { return f.id == *id; });
    return it == m_studio.frames.end() ? nullptr : &*it;
}

double DesignFrames::framedWidthInches() const
{
    const FrameStyle *frame = currentFrame();
    return frame ? frame->widthInches() : 0.0;
}

QImage DesignFrames::frameSwatchImage() const
{
    const FrameStyle *frame = currentFrame();
    if (!frame || !m_studio.images)
        return {};
    return m_studio.images->swatchImage(*frame);
}

namespace {

// The wanted id when an entry has it, else the first entry's id.
template <typename Entry>
std::optional<QUuid> wantedOrFirstID(const std::vector<Entry> &entries, const std::optional<QUuid> &wanted)
{
    // A wanted id that no entry has falls back the same way as an empty wanted id.
    if (wanted && std::any_of(entries.begin(), entries.end(), [&](const Entry &e) { return e.id == *wanted; }))
        return wanted;
    if (entries.empty())
        return std::nullopt;
    return entries.front().id;
}

} // namespace

std::optional<QUuid> DesignFrames::defaultFrameID() const
{
    return wantedOrFirstID(m_studio.frames, m_studio.defaultFrameID);
}

std::optional<QUuid> DesignFrames::defaultMountColourID() const
{
    return wantedOrFirstID(m_studio.mountColours, m_studio.defaultMountColourID);
}

MountStyle DesignFrames::mountStyle() const
{
    const auto &colours = m_studio.mountColours;
    const std::optional<QUuid> id = m_designs.framedUUID(BuyDesigns::FramedField::mountColourID);
    const MountColour *colour = nullptr;
    if (id) {
        const auto it = std::find_if(colours.begin(), colours.end(), [&](const MountColour &c) { return c.id == *id; });
        if (it != colours.end())
            colour = &*it;
    }
    // The first colour stands in when the design names no colour or names one that was removed.
    if (!colour && !colours.empty())
        colour = &colours.front();

    MountStyle style;
    // Written as !(x > 0) so that a NaN mount width is also treated as no mount and returns the
    // default style.
    if (!(m_designs.mountInches() > 0))
        return style;
    if (colour) {
        style.fill = colour::colourFromHex(colour->fillHex);
        if (colour->keylineHex)
            style.keyline = colour::colourFromHex(*colour->keylineHex);
    }
    style.isDouble = m_designs.doubleMount();
    return style;
}
