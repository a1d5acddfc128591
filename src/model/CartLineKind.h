#pragma once

#include "JsonKit.h"

// What a cart line is; written as its text.
enum class CartLineKind { product, collection, custom, digital };

template <> struct jsonkit::EnumTexts<CartLineKind>
{
    static constexpr std::array<std::pair<CartLineKind, const char *>, 4> values { {
        { CartLineKind::product, "product" },
        { CartLineKind::collection, "collection" },
        { CartLineKind::custom, "custom" },
        { CartLineKind::digital, "digital" },
    } };
};
