#pragma once

#include "AppSettings.h"
#include "CustomLayout.h"
#include "FrameStyle.h"

#include <vector>

// One number's range: the settings pane offers min…max, and a number from
// outside (another computer, an edited file) is held to it.
struct NumberRange
{
    double min = 0;
    double max = 0;

    // The value held to min…max; fallback (itself held) when it is not a number.
    double hold(double value, double fallback) const;
};

// The ranges of the studio's numbers. The sliders of the settings pane offer
// exactly these; typed lengths, margins and rates have none in the pane, and
// theirs are wide enough for any real studio.
namespace studioranges {
inline constexpr NumberRange slideDuration { 1.0, 20.0 }; // seconds
inline constexpr NumberRange dissolveDuration { 0.2, 6.0 }; // seconds
inline constexpr NumberRange autoMinPerSlide { 0.3, 2.0 }; // seconds
inline constexpr NumberRange autoMaxPerSlide { 1.0, 6.0 }; // seconds
inline constexpr NumberRange welcomeSlideDuration { 2.0, 20.0 }; // seconds
inline constexpr NumberRange musicVolume { 0.0, 1.0 };
inline constexpr NumberRange autosaveMinutes { 0.0, 10.0 };
inline constexpr NumberRange displayMaxDimension { 1920, 3840 }; // pixels
inline constexpr NumberRange songDuration { 0.0, 24 * 3600.0 }; // seconds
inline constexpr NumberRange lengthInches { 0.0, 1000.0 }; // sizes, frame widths, screen width
inline constexpr NumberRange marginMM { 0.0, 100.0 }; // the order document's margins
inline constexpr NumberRange ratePercent { 0.0, 100.0 };
// The layout designer's: a box's size as a fraction of the canvas (its
// position keeps it inside), proportions, and a locked size in inches.
inline constexpr NumberRange boxFraction { 0.02, 1.0 };
inline constexpr NumberRange proportion { 0.01, 1000.0 };
inline constexpr NumberRange lockedInches { 0.5, 1000.0 };

// Every number of the settings held to its range (prices only made finite),
// as installed from "globals.json" or the studio sync.
AppSettings withinStudioRanges(AppSettings settings);
// The frames' typed moulding widths held to the length range.
std::vector<FrameStyle> withinStudioRanges(std::vector<FrameStyle> frames);
// The custom layouts' numbers held to the designer's ranges: every box inside
// its canvas, sizes, proportions and mounts in range.
std::vector<CustomLayout> withinStudioRanges(std::vector<CustomLayout> layouts);

} // namespace studioranges
