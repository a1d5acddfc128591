#pragma once

#include "BackendTypes.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace ksvbackend {

class Database;

// The storage part of the protocol ("/storage/v1/object/<bucket>/<key>").
// Object keys come from the request and are never used as paths: each object
// is written to the objects folder under the SHA-256 of its bucket and key, and
// the database maps keys to those files.
class ObjectStorage
{
public:
    // maxObjectBytes: the largest object an upload may store; 0 for no limit.
    ObjectStorage(Database &db, std::filesystem::path folder, Clock clock, std::size_t maxObjectBytes = 0);

    Reply upload(const std::string &bucket, const std::string &key, const std::string &bytes, const std::string &contentType,
        bool upsert, const Caller &caller);
    Reply download(const std::string &bucket, const std::string &key, const Caller &caller);

    // A key is one or more "/"-separated parts, none empty, "." or "..", and
    // without control characters or backslashes.
    static bool validKey(const std::string &key);

private:
    Database &m_db;
    std::filesystem::path m_folder;
    Clock m_clock;
    std::size_t m_maxObjectBytes = 0;
};

} // namespace ksvbackend
