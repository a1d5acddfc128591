/*
 * Reads a ProductKind from text: first through the enum's own table of six current texts, then by
 * accepting the earlier "Art Panel" name. The JSON codec builds on this and fails on any other
 * text.
 */
#include "ProductKind.h"

namespace productkind {

std::optional<ProductKind> productKindFromText(const std::string &text)
{
    if (const auto kind = jsonkit::enumFromText<ProductKind>(text))
        return kind;
    if (text == "Art Panel")
        return ProductKind::artPanel;
    return std::nullopt;
}

} // namespace productkind

ProductKind jsonkit::Codec<ProductKind>::read(const Json &j, const std::string &path)
{
    if (!j.is_string())
        fail(path, "expected a text, found " + typeName(j));
    const auto &text = j.get_ref<const std::string &>();
    const auto kind = productkind::productKindFromText(text);
    if (!kind)
        fail(path, "Unknown ProductKind " + text);
    return *kind;
}
