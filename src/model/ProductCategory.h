#pragma once

#include "JsonKit.h"

// The categories of the Buy screen. Settings name a category by its text.
enum class ProductCategory { framed, print, canvas, artPanel, album, digital };

template <> struct jsonkit::EnumTexts<ProductCategory>
{
    static constexpr std::array<std::pair<ProductCategory, const char *>, 6> values { {
        { ProductCategory::framed, "Framed" },
        { ProductCategory::print, "Print" },
        { ProductCategory::canvas, "Canvas" },
        { ProductCategory::artPanel, "Wall Art" },
        { ProductCategory::album, "Album" },
        { ProductCategory::digital, "Digital" },
    } };
};
