#pragma once

#include "BuyDesigns.h"
#include "DesignStudio.h"
#include "MountStyle.h"

#include <QImage>
#include <QUuid>

#include <optional>

// The frame and mount of the active framed design (single, collage or
// cluster), read from the studio's frames and mount colours. Print, canvas
// and Wall Art have none.
class DesignFrames
{
public:
    DesignFrames(const BuyDesigns &designs, const DesignStudio &studio);

    // The first studio frame with the design's frameID; none when it has no
    // frame or the frame no longer exists.
    const FrameStyle *currentFrame() const;
    // Moulding width of the current frame in inches; 0 without one.
    double framedWidthInches() const;
    // The current frame's swatch; null without a frame or when unreadable.
    QImage frameSwatchImage() const;

    // The settings' default when it names a frame, else the first frame's id;
    // none without frames.
    std::optional<QUuid> defaultFrameID() const;
    // The same rule for mount colours.
    std::optional<QUuid> defaultMountColourID() const;

    // The style the render views draw the mount with: without a mount, white
    // 0.97 and no keyline; else the design's colour (or the first studio colour
    // when it names none), its keyline when it has one.
    MountStyle mountStyle() const;

private:
    const BuyDesigns &m_designs;
    const DesignStudio &m_studio;
};
