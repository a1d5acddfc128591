/*
 * Measures bracket nesting in raw JSON text in one pass without allocating, so input that is too
 * deep can be refused before parsing.
 */
#include "JsonNesting.h"

namespace jsonnesting {

std::size_t jsonNestingDepth(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // Inside a string only escapes and the closing quote matter. A backslash makes the next
        // character count as text, so \" does not end the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    return deepest;
            }
            break;
        case ']':
        case '}':
            // Unmatched closers are ignored, so depth never wraps below zero.
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return deepest;
}

} // namespace jsonnesting
