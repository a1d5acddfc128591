#pragma once

#include "model/JsonKit.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A strictly read record: full is a valid object; each required key, when
// missing, null or of the wrong type, fails the read; each optional key may
// be missing or null but not of the wrong type.
struct StrictCase
{
    const char *name;
    Json full;
    std::vector<std::string> required;
    std::vector<std::string> optional;
    std::function<void(const Json &)> read;
};

inline void expectStrictReading(const StrictCase &c)
{
    SCOPED_TRACE(c.name);
    EXPECT_NO_THROW(c.read(c.full));
    const auto with = [&c](const std::string &key, const Json *value) {
        Json j = c.full;
        if (value)
            j[key] = *value;
        else
            j.erase(key);
        return j;
    };
    const Json null = nullptr;
    const Json list = Json::array({ nullptr }); // wrong for every field type, lists too
    const Json flag = true;
    for (const auto &key : c.required) {
        SCOPED_TRACE(key);
        EXPECT_THROW(c.read(with(key, nullptr)), JsonReadError);
        EXPECT_THROW(c.read(with(key, &null)), JsonReadError);
        EXPECT_THROW(c.read(with(key, &list)), JsonReadError);
    }
    for (const auto &key : c.optional) {
        SCOPED_TRACE(key);
        EXPECT_NO_THROW(c.read(with(key, nullptr)));
        EXPECT_NO_THROW(c.read(with(key, &null)));
        EXPECT_THROW(c.read(with(key, &flag)), JsonReadError);
    }
}
