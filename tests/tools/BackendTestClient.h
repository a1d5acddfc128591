#pragma once

#include "localbackend/testing/LocalBackendProcess.h"

#include <QUrl>

#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

// Plain HTTP calls against a LocalBackendProcess, for the backend's own tests.
class BackendTestClient
{
public:
    using Json = nlohmann::json;

    struct Session
    {
        std::string accessToken;
        std::string refreshToken;
        std::string userId;
    };

    explicit BackendTestClient(const ksvtest::LocalBackendProcess &backend)
        : m_key(backend.publishableKey().toStdString())
        , m_client("127.0.0.1", QUrl(backend.origin()).port())
    {
        // Password hashing is deliberately slow; on a loaded machine an answer
        // can take longer than the client's 5-second default.
        m_client.set_read_timeout(60, 0);
        m_client.set_write_timeout(60, 0);
    }

    const std::string &key() const { return m_key; }

    // Headers with the publishable key, and the bearer (the key itself when empty).
    httplib::Headers headers(const std::string &bearer = {}, httplib::Headers extra = {}) const
    {
        extra.emplace("apikey", m_key);
        extra.emplace("Authorization", "Bearer " + (bearer.empty() ? m_key : bearer));
        return extra;
    }

    httplib::Result get(const std::string &path, const httplib::Headers &h) { return m_client.Get(path, h); }

    httplib::Result post(const std::string &path, const httplib::Headers &h, const std::string &body,
        const std::string &contentType = "application/json")
    {
        return m_client.Post(path, h, body, contentType);
    }

    // An authentication request: only `apikey`, no Authorization header.
    httplib::Result auth(const std::string &endpoint, const Json &body)
    {
        return m_client.Post("/auth/v1/" + endpoint, httplib::Headers { { "apikey", m_key } }, body.dump(), "application/json");
    }

    // Signs up and returns the session of the answer (empty fields when it failed).
    Session signUp(const std::string &email, const std::string &password = "correct horse")
    {
        const auto res = auth("signup",
            Json { { "email", email }, { "password", password },
                { "data", { { "first_name", "Ada" }, { "last_name", "Lux" }, { "company", "Studio" } } } });
        return res && res->status == 200 ? sessionOf(res->body) : Session {};
    }

    static Session sessionOf(const std::string &body)
    {
        const Json j = Json::parse(body, nullptr, false);
        if (!j.is_object() || !j.contains("access_token") || !j.contains("refresh_token") || !j.contains("user"))
            return {};
        return { j["access_token"].get<std::string>(), j["refresh_token"].get<std::string>(),
            j["user"]["id"].get<std::string>() };
    }

    static Json parse(const httplib::Result &res) { return res ? Json::parse(res->body, nullptr, false) : Json(); }

private:
    std::string m_key;
    httplib::Client m_client;
};
