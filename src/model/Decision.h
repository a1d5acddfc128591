#pragma once

#include "JsonKit.h"

// Review bucket of an image; written as its text.
enum class Decision { undecided, yes, maybe, no };

template <> struct jsonkit::EnumTexts<Decision>
{
    static constexpr std::array<std::pair<Decision, const char *>, 4> values { {
        { Decision::undecided, "undecided" },
        { Decision::yes, "yes" },
        { Decision::maybe, "maybe" },
        { Decision::no, "no" },
    } };
};
