#pragma once

#include <cstddef>
#include <string_view>

// Arrays and objects nested deeper than this are refused wherever outside JSON
// is read, by the program and by the local backend alike: copying, dumping and
// freeing a document recurse once per level, and a few hundred kilobytes of
// brackets would otherwise run a thread out of stack.
inline constexpr std::size_t kMaxJsonDepth = 256;

namespace jsonnesting {

// The deepest nesting of arrays and objects in the text (brackets inside
// strings do not count), stopping early once it passes limit.
std::size_t jsonNestingDepth(std::string_view text, std::size_t limit = kMaxJsonDepth);

} // namespace jsonnesting
