/*
 * Holds the numbers of the settings, frames and custom layouts to the studio ranges.
 * NumberRange::hold does the work underneath: a NaN becomes the fallback, and the result is
 * clamped. Each withinStudioRanges overload walks its data and applies the matching range. The
 * fallback is either the default-constructed value or a fixed number. Prices are only made finite,
 * and an invalid room calibration is dropped.
 */
#include "StudioRanges.h"

#include <algorithm>
#include <cmath>

double NumberRange::hold(double value, double fallback) const
{
    if (std::isnan(value))
        value = fallback;
    // A NaN fallback drops to min, while infinities are clamped like any other number. For
    // example, songDuration.hold(NaN, 0) gives 0, and lengthInches.hold(inf, 0) gives 1000.
    return std::clamp(std::isnan(value) ? min : value, min, max);
}

namespace {

// Money has no range here; only a value that is no number at all becomes 0.
double finiteOrZero(double amount)
{
    return std::isfinite(amount) ? amount : 0.0;
}

} // namespace

namespace studioranges {

AppSettings withinStudioRanges(AppSettings s)
{
    using namespace studioranges;
    // A default AppSettings supplies each field's fallback, so a NaN field returns to its initial
    // value.
    const AppSettings d;
    s.slideDuration = slideDuration.hold(s.slideDuration, d.slideDuration);
    s.dissolveDuration = dissolveDuration.hold(s.dissolveDuration, d.dissolveDuration);
    s.autoMinPerSlide = autoMinPerSlide.hold(s.autoMinPerSlide, d.autoMinPerSlide);
    s.autoMaxPerSlide = autoMaxPerSlide.hold(s.autoMaxPerSlide, d.autoMaxPerSlide);
    s.noPhotoSlideDuration = welcomeSlideDuration.hold(s.noPhotoSlideDuration, d.noPhotoSlideDuration);
    for (WelcomeSlide &slide : s.welcomeSlides)
        slide.duration = welcomeSlideDuration.hold(slide.duration, WelcomeSlide().duration);
    for (MusicTrack &track : s.musicTracks)
        track.duration = songDuration.hold(track.duration, 0);
    s.musicVolume = musicVolume.hold(s.musicVolume, d.musicVolume);
    // The integer is held as a double and rounded back, so 1000 becomes 1920 and 5000 becomes
    // 3840.
    s.displayMaxDimension
        = qint64(std::lround(displayMaxDimension.hold(double(s.displayMaxDimension), double(d.displayMaxDimension))));
    s.autosaveMinutes = autosaveMinutes.hold(s.autosaveMinutes, d.autosaveMinutes);
    s.screenWidthInches = lengthInches.hold(s.screenWidthInches, d.screenWidthInches);
    s.minPictureSizeInches = lengthInches.hold(s.minPictureSizeInches, d.minPictureSizeInches);
    // Preset sizes fall back to 0 on NaN rather than to a default.
    for (std::vector<SizePreset> *sizes : { &s.printSizes, &s.canvasSizes }) {
        for (SizePreset &size : *sizes) {
            size.widthInches = lengthInches.hold(size.widthInches, 0);
            size.heightInches = lengthInches.hold(size.heightInches, 0);
        }
    }
    for (RoomScene &scene : s.roomScenes) {
        // An absent scale stays absent. A scale that is zero, negative, NaN or infinite is removed
        // rather than clamped.
        if (scene.pixelsPerInch && !(std::isfinite(*scene.pixelsPerInch) && *scene.pixelsPerInch > 0))
            scene.pixelsPerInch.reset(); // not calibrated
    }
    s.vatRatePercent = ratePercent.hold(s.vatRatePercent, d.vatRatePercent);
    s.albumPrice = finiteOrZero(s.albumPrice);
    for (CollectionPreset &preset : s.collections)
        preset.price = finiteOrZero(preset.price);
    for (DigitalOption &option : s.digitalOptions)
        option.price = finiteOrZero(option.price);
    s.logoMarginMM = marginMM.hold(s.logoMarginMM, d.logoMarginMM);
    s.letterheadTopMM = marginMM.hold(s.letterheadTopMM, d.letterheadTopMM);
    s.letterheadBottomMM = marginMM.hold(s.letterheadBottomMM, d.letterheadBottomMM);
    return s;
}

std::vector<FrameStyle> withinStudioRanges(std::vector<FrameStyle> frames)
{
    for (FrameStyle &frame : frames) {
        frame.widthInchesParsed = studioranges::lengthInches.hold(frame.widthInchesParsed, 0);
        // An absent override stays absent; only a present one is held.
        if (frame.widthInchesOverride)
            frame.widthInchesOverride = studioranges::lengthInches.hold(*frame.widthInchesOverride, 0);
    }
    return frames;
}

std::vector<CustomLayout> withinStudioRanges(std::vector<CustomLayout> layouts)
{
    using namespace studioranges;
    for (CustomLayout &layout : layouts) {
        layout.aspectW = proportion.hold(layout.aspectW, 1);
        layout.aspectH = proportion.hold(layout.aspectH, 1);
        layout.lockedWidthInches = lockedInches.hold(layout.lockedWidthInches, 30);
        layout.lockedHeightInches = lockedInches.hold(layout.lockedHeightInches, 20);
        layout.defaultMountInches = lengthInches.hold(layout.defaultMountInches, 1.5);
        for (LayoutCell &cell : layout.cells) {
            // Size is held before position, because the position's range depends on it. A width of
            // 0.4 lets x run from 0 to 0.6, so x = 0.9 becomes 0.6.
            cell.w = boxFraction.hold(cell.w, 0.3);
            cell.h = boxFraction.hold(cell.h, 0.3);
            cell.x = NumberRange { 0, 1 - cell.w }.hold(cell.x, 0);
            cell.y = NumberRange { 0, 1 - cell.h }.hold(cell.y, 0);
            cell.aspectW = proportion.hold(cell.aspectW, 1);
            cell.aspectH = proportion.hold(cell.aspectH, 1);
            // A NaN mount falls back to the layout's default, which was itself held just above.
            if (cell.mountInches)
                cell.mountInches = lengthInches.hold(*cell.mountInches, layout.defaultMountInches);
        }
    }
    return layouts;
}

} // namespace studioranges
