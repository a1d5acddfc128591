#pragma once

#include "JsonKit.h"

// Outline of one opening of a custom layout; written as its text.
enum class CellShape { rectangle, rounded, oval, circle };

template <> struct jsonkit::EnumTexts<CellShape>
{
    static constexpr std::array<std::pair<CellShape, const char *>, 4> values { {
        { CellShape::rectangle, "rectangle" },
        { CellShape::rounded, "rounded" },
        { CellShape::oval, "oval" },
        { CellShape::circle, "circle" },
    } };
};
