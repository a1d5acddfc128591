#pragma once

#include "BackendTypes.h"

#include "model/JsonNesting.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace ksvbackend {

// The program's own bound and depth count (see JsonNesting.h).
using ::kMaxJsonDepth;
using jsonnesting::jsonNestingDepth;

// The one way a request body becomes JSON: none when it is not JSON or nests
// deeper than kMaxJsonDepth. Each service answers that with its own 400.
std::optional<Json> parseJsonBody(std::string_view body);

} // namespace ksvbackend
