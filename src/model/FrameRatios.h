#pragma once

#include "JsonKit.h"

#include <QSizeF>
#include <QString>

// Picture aspect of framed pictures and of collage and cluster cells. Its
// identity is its text, which is also its JSON form.
enum class FrameAspect { square, portrait45, landscape54, portrait23, landscape32 };

template <> struct jsonkit::EnumTexts<FrameAspect>
{
    static constexpr std::array<std::pair<FrameAspect, const char *>, 5> values { {
        { FrameAspect::square, "Square" },
        { FrameAspect::portrait45, "Portrait 4:5" },
        { FrameAspect::landscape54, "Landscape 5:4" },
        { FrameAspect::portrait23, "Portrait 2:3" },
        { FrameAspect::landscape32, "Landscape 3:2" },
    } };
};

// The width-to-height ratio of an aspect as two whole numbers, such as 4 and 5 for portrait 4:5.
struct AspectRatio
{
    double width = 1;
    double height = 1;

    bool operator==(const AspectRatio &) const = default;
};

namespace frameratios {

AspectRatio frameAspectRatio(FrameAspect aspect);
QString frameAspectText(FrameAspect aspect);

// A picture of this aspect whose longer side is longSide (both sides for a
// square): landscape and square pictures are longSide wide, portrait ones
// longSide high.
QSizeF pictureSize(FrameAspect aspect, double longSide);

} // namespace frameratios
