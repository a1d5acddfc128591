#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace ksvbackend {

using Json = nlohmann::ordered_json;

// Wall clock, replaceable so that token expiry can be tested.
using Clock = std::function<std::chrono::system_clock::time_point()>;

// Who is asking: the publishable key alone, a signed-in user's access token,
// or the service key that bypasses the access rules.
struct Caller
{
    enum class Role { anonymous, user, service };
    Role role = Role::anonymous;
    std::string userId;
};

// One HTTP answer as the services produce it; the server copies it out.
struct Reply
{
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

Reply jsonReply(int status, const Json &body);
Reply emptyReply(int status);

// "2026-03-01T09:30:05.123456+00:00", the way the platform writes timestamps.
std::string isoTime(std::chrono::system_clock::time_point t);
std::int64_t unixSeconds(std::chrono::system_clock::time_point t);

} // namespace ksvbackend
