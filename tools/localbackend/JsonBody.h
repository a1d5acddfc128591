#pragma once

#include "BackendTypes.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace ksvbackend {

// Arrays and objects nested deeper than this are refused: copying, dumping and
// freeing a document recurse once per level, and a few hundred kilobytes of
// brackets would otherwise run a request thread out of stack.
constexpr std::size_t kMaxJsonDepth = 256;

// The deepest nesting of arrays and objects in the text (brackets inside
// strings do not count), stopping early once it passes limit.
std::size_t jsonNestingDepth(std::string_view text, std::size_t limit = kMaxJsonDepth);

// The one way a request body becomes JSON: none when it is not JSON or nests
// deeper than kMaxJsonDepth. Each service answers that with its own 400.
std::optional<Json> parseJsonBody(std::string_view body);

} // namespace ksvbackend
