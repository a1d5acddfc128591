#pragma once

#include <optional>
#include <string>

// Thin layer over libsodium for the few secrets the backend handles.
namespace ksvbackend::crypto {

// Must succeed once before anything else here is used.
bool init();

// 32 random bytes as URL-safe base64 without padding.
std::string randomToken();

// What is stored in place of a token: a BLAKE2b digest in hex, so a
// copied database file holds no usable session.
std::string tokenDigest(const std::string &token);

// Lower-case hex SHA-256.
std::string sha256Hex(const std::string &data);

// A random (version 4) UUID in lower case.
std::string newUuid();

// Salted, memory-hard password hash (Argon2id string form); none when out of memory.
std::optional<std::string> hashPassword(const std::string &password);
bool verifyPassword(const std::string &hash, const std::string &password);

// Comparison whose time does not depend on where the texts differ.
bool sameSecret(const std::string &a, const std::string &b);

} // namespace ksvbackend::crypto
