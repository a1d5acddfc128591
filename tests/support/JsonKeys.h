#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Keys of a JSON object in the order they stand.
inline std::vector<std::string> jsonKeys(const nlohmann::ordered_json &j)
{
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    return keys;
}
