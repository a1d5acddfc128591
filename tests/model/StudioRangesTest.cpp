/*
 * Checks that studioranges::withinStudioRanges brings settings that came from outside back inside
 * the ranges the panes allow. Each case names a field, a setter and getter pair, the value put in
 * and the value expected back. The member helper turns a pointer to a double member into such a
 * pair, and hand-written lambdas cover fields that sit inside a list or hold an integer. A second
 * test runs the overload that takes a list of frame styles.
 */
#include "model/StudioRanges.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
const double notANumber = std::nan("");

} // namespace

TEST(StudioRanges, NumbersFromOutsideAreHeldToThePanesRanges)
{
    struct Case
    {
        const char *field;
        std::function<void(AppSettings &, double)> set;
        std::function<double(const AppSettings &)> get;
        double in;
        double out;
    };
    // Wraps a pointer to a double member of AppSettings into a setter and getter pair, so the
    // table can name each plain field once.
    const auto member = [](double AppSettings::*m) {
        return std::pair { std::function<void(AppSettings &, double)>([m](AppSettings &s, double v) { s.*m = v; }),
            std::function<double(const AppSettings &)>([m](const AppSettings &s) { return s.*m; }) };
    };
    const auto [slideSet, slideGet] = member(&AppSettings::slideDuration);
    const auto [dissolveSet, dissolveGet] = member(&AppSettings::dissolveDuration);
    const auto [minSet, minGet] = member(&AppSettings::autoMinPerSlide);
    const auto [maxSet, maxGet] = member(&AppSettings::autoMaxPerSlide);
    const auto [volumeSet, volumeGet] = member(&AppSettings::musicVolume);
    const auto [autosaveSet, autosaveGet] = member(&AppSettings::autosaveMinutes);
    const auto [screenSet, screenGet] = member(&AppSettings::screenWidthInches);
    const auto [marginSet, marginGet] = member(&AppSettings::logoMarginMM);
    const auto [topSet, topGet] = member(&AppSettings::letterheadTopMM);
    const auto [vatSet, vatGet] = member(&AppSettings::vatRatePercent);
    const auto [priceSet, priceGet] = member(&AppSettings::albumPrice);
    // Replaces the list with one default slide before setting its duration, so the getter's at(0)
    // always finds a slide.
    const auto slideSetter = [](AppSettings &s, double v) {
        s.welcomeSlides = { WelcomeSlide() };
        s.welcomeSlides[0].duration = v;
    };
    const auto slideGetter = [](const AppSettings &s) { return s.welcomeSlides.at(0).duration; };
    // Writes into the first of the default print sizes; at(0) throws if the default settings hold
    // none.
    const auto sizeSetter = [](AppSettings &s, double v) { s.printSizes.at(0).widthInches = v; };
    const auto sizeGetter = [](const AppSettings &s) { return s.printSizes.at(0).widthInches; };
    // The display size is an integer: the value is cast to qint64 before it is held to its range,
    // and read back as a double for the comparison.
    const auto pixelsSetter = [](AppSettings &s, double v) { s.displayMaxDimension = qint64(v); };
    const auto pixelsGetter = [](const AppSettings &s) { return double(s.displayMaxDimension); };

    // An out-of-range value comes back at a bound: a slide duration of 1e300 becomes 20 and -5
    // becomes 1. A NaN comes back as a fixed value, 5 for the slide duration. A value already
    // inside its range, such as 7.5, comes back as it was.
    const Case cases[] = {
        { "slide duration", slideSet, slideGet, 1e300, 20 },
        { "slide duration", slideSet, slideGet, -5, 1 },
        { "slide duration", slideSet, slideGet, notANumber, 5 },
        { "slide duration", slideSet, slideGet, 7.5, 7.5 },
        { "dissolve", dissolveSet, dissolveGet, inf, 6 },
        { "dissolve", dissolveSet, dissolveGet, 0, 0.2 },
        { "fastest per slide", minSet, minGet, 0.1, 0.3 },
        { "slowest per slide", maxSet, maxGet, 60, 6 },
        { "welcome slide", slideSetter, slideGetter, 1e300, 20 },
        { "welcome slide", slideSetter, slideGetter, notANumber, 6 },
        { "volume", volumeSet, volumeGet, 3, 1 },
        { "volume", volumeSet, volumeGet, -inf, 0 },
        { "volume", volumeSet, volumeGet, 0.25, 0.25 },
        { "auto-save", autosaveSet, autosaveGet, 1e9, 10 },
        { "display copy size", pixelsSetter, pixelsGetter, 1e12, 3840 },
        { "display copy size", pixelsSetter, pixelsGetter, -1, 1920 },
        { "display copy size", pixelsSetter, pixelsGetter, 2560, 2560 },
        { "screen width", screenSet, screenGet, 1e300, 1000 },
        { "print size", sizeSetter, sizeGetter, -inf, 0 },
        { "logo margin", marginSet, marginGet, 1e300, 100 },
        { "letterhead top", topSet, topGet, -3, 0 },
        { "VAT", vatSet, vatGet, 250, 100 },
        { "album price", priceSet, priceGet, notANumber, 0 },
        { "album price", priceSet, priceGet, 1234.5, 1234.5 },
    };
    // Each case starts from default settings, so only the one field is out of range.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.in));
        AppSettings s;
        c.set(s, c.in);
        EXPECT_DOUBLE_EQ(c.get(studioranges::withinStudioRanges(s)), c.out);
    }

    // Settings within their ranges come back as they were.
    const AppSettings plain;
    // Default settings must already lie inside every range; the comparison uses AppSettings'
    // operator==.
    EXPECT_TRUE(studioranges::withinStudioRanges(plain) == plain);
}

TEST(StudioRanges, FrameWidthsAreHeld)
{
    FrameStyle frame;
    frame.widthInchesParsed = 1e300;
    frame.widthInchesOverride = notANumber;
    // The list overload holds each frame style's widths: 1e300 becomes 1000 and a NaN override
    // becomes 0.
    const std::vector<FrameStyle> held = studioranges::withinStudioRanges(std::vector<FrameStyle> { frame });
    EXPECT_DOUBLE_EQ(held[0].widthInchesParsed, 1000);
    EXPECT_EQ(held[0].widthInchesOverride, 0.0);
}
