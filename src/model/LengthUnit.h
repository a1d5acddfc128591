#pragma once

#include "JsonKit.h"

// Unit in which lengths are shown and typed; lengths stay in inches inside.
// Written as its text; any other text (capitals included) fails.
enum class LengthUnit { inches, centimetres, millimetres };

template <> struct jsonkit::EnumTexts<LengthUnit>
{
    static constexpr std::array<std::pair<LengthUnit, const char *>, 3> values { {
        { LengthUnit::inches, "in" },
        { LengthUnit::centimetres, "cm" },
        { LengthUnit::millimetres, "mm" },
    } };
};

namespace lengthunit {

// Units per inch.
constexpr double lengthUnitFactor(LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::inches:
        return 1.0;
    case LengthUnit::centimetres:
        return 2.54;
    case LengthUnit::millimetres:
        return 25.4;
    }
    return 1.0;
}

// Decimals of a shown length.
constexpr int lengthUnitDecimals(LengthUnit unit)
{
    return unit == LengthUnit::millimetres ? 0 : 1;
}

} // namespace lengthunit
