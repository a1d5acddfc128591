#pragma once

#include "JsonKit.h"

#include <optional>
#include <string>

// The kinds of designable product; also the kind a custom layout is made for.
enum class ProductKind { single, collage, cluster, print, canvas, artPanel };

template <> struct jsonkit::EnumTexts<ProductKind>
{
    static constexpr std::array<std::pair<ProductKind, const char *>, 6> values { {
        { ProductKind::single, "Single" },
        { ProductKind::collage, "Collage" },
        { ProductKind::cluster, "Cluster" },
        { ProductKind::print, "Print" },
        { ProductKind::canvas, "Canvas" },
        { ProductKind::artPanel, "Wall Art" },
    } };
};

namespace productkind {

// One of the six texts (exact, case-sensitive), or "Art Panel", the earlier
// name of Wall Art.
std::optional<ProductKind> productKindFromText(const std::string &text);

} // namespace productkind

// Reads the earlier name as well; any other text fails with
// "Unknown ProductKind <text>". Always writes the current text.
template <> struct jsonkit::Codec<ProductKind>
{
    static ProductKind read(const Json &j, const std::string &path);
    static Json write(ProductKind v) { return enumText(v); }
};
