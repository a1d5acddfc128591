/*
 * Rejects bodies nested too deeply before parsing them, then parses without exceptions; either
 * failure yields none.
 */
#include "JsonBody.h"

namespace ksvbackend {

std::optional<Json> parseJsonBody(std::string_view body)
{
    if (jsonnesting::jsonNestingDepth(body) > kMaxJsonDepth)
        return std::nullopt;
    Json j = Json::parse(body.begin(), body.end(), nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

} // namespace ksvbackend
