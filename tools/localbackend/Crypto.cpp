/*
 * Wraps libsodium for the backend's secrets: random tokens and UUIDs, hex digests for stored
 * tokens and object file names, Argon2id password hashes, and a comparison of secrets. The
 * functions share no state of their own; init() must succeed before any of them is called.
 */
#include "Crypto.h"

#include <cstdio>

#include <sodium.h>

namespace ksvbackend::crypto {

namespace {

std::string toHex(const unsigned char *data, size_t size)
{
    // sodium_bin2hex also writes a terminating NUL, so the buffer holds one extra byte, which
    // resize then drops: 16 bytes give 33 characters, trimmed to 32.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), data, size);
    out.resize(size * 2);
    return out;
}

} // namespace

bool init()
{
    return sodium_init() >= 0;
}

std::string randomToken()
{
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // For 32 bytes the unpadded text is 43 characters; the computed length also counts a
    // terminating NUL, which the resize below trims off.
    const size_t len = sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    std::string out(len, '\0');
    sodium_bin2base64(out.data(), out.size(), bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

std::string tokenDigest(const std::string &token)
{
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char *>(token.data()), token.size(), nullptr, 0);
    return toHex(digest, sizeof digest);
}

std::string sha256Hex(const std::string &data)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char *>(data.data()), data.size());
    return toHex(digest, sizeof digest);
}

std::string newUuid()
{
    unsigned char b[16];
    randombytes_buf(b, sizeof b);
    // Sets the high nibble of byte 6 to 4 (the version) and the top two bits of byte 8 to binary
    // 10 (the variant); the other bits stay random.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    const std::string hex = toHex(b, sizeof b);
    // Groups the 32 hex digits as 8-4-4-4-12.
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-'
        + hex.substr(20, 12);
}

std::optional<std::string> hashPassword(const std::string &password)
{
    char out[crypto_pwhash_STRBYTES];
    // A nonzero result means no hash could be made, and the caller gets none instead of a string.
    if (crypto_pwhash_str(
            out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return std::nullopt;
    return std::string(out);
}

bool verifyPassword(const std::string &hash, const std::string &password)
{
    // The salt and cost parameters are read from the stored string itself, so it must be the whole
    // text that hashPassword returned.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool sameSecret(const std::string &a, const std::string &b)
{
    // Compare digests so that lengths need not match and leak nothing either.
    unsigned char da[crypto_generichash_BYTES];
    unsigned char db[crypto_generichash_BYTES];
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char *>(a.data()), a.size(), nullptr, 0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char *>(b.data()), b.size(), nullptr, 0);
    // Both digests always have the same size, so the comparison always covers the same number of
    // bytes.
    return sodium_memcmp(da, db, sizeof da) == 0;
}

} // namespace ksvbackend::crypto
