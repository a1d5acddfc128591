// The one parser every request body goes through, and its nesting bound.
#include "localbackend/JsonBody.h"

#include <gtest/gtest.h>

using namespace ksvbackend;

TEST(JsonBody, NestingDepthCountsBracketsOutsideStrings)
{
    struct Case
    {
        std::string text;
        size_t depth;
    };
    // Depth is the highest count of open brackets. Brackets inside strings do not count, and an
    // escaped quote does not end a string: the case with an escaped quote and a backslash counts
    // only the trailing [[]] inside the outer array, giving 3. In "]]][" the closers at depth zero
    // do not go negative, so the last bracket reaches 1.
    const std::vector<Case> cases {
        { "", 0 },
        { "42", 0 },
        { "{}", 1 },
        { "[[1],[2,[3]]]", 3 },
        { R"({"a":[{"b":{}}]})", 4 },
        { R"(["[[[{{{"])", 1 },
        { R"(["\"[[", "\\", [[]]])", 3 },
        { "]]][", 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(jsonnesting::jsonNestingDepth(c.text), c.depth);
    }
    // It stops as soon as the limit is passed.
    EXPECT_EQ(jsonnesting::jsonNestingDepth(std::string(100'000, '['), 5), 6u);
}

TEST(JsonBody, ParsesUpToTheBoundAndNoFurther)
{
    const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // At exactly kMaxJsonDepth the body parses. One level more, a cut-off object or an empty body
    // each give a false result instead of a value.
    const auto atBound = parseJsonBody(nested(kMaxJsonDepth));
    ASSERT_TRUE(atBound);
    EXPECT_TRUE(atBound->is_array());
    EXPECT_FALSE(parseJsonBody(nested(kMaxJsonDepth + 1)));
    EXPECT_FALSE(parseJsonBody(nested(100'000)));
    EXPECT_FALSE(parseJsonBody(R"({"a":)"));
    EXPECT_FALSE(parseJsonBody(""));
    // Brackets inside a string value add no depth, and the value comes back unchanged.
    EXPECT_EQ(parseJsonBody(R"({"a":"[[["})")->at("a"), "[[[");
}
