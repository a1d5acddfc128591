/*
 * Stores and serves objects in two known buckets. The bytes go to files named by the SHA-256 of
 * bucket and key, and the objects table maps each key to its file. Each request first resolves the
 * bucket, checks the key and checks access by role and owner folder. An upload writes a temporary
 * file without the lock, then under the database lock checks for an existing object, renames the
 * file into place and records it. A download looks up the file under the lock and reads it after
 * releasing the lock.
 */
#include "ObjectStorage.h"

#include "Crypto.h"
#include "Database.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace ksvbackend {

namespace {

enum class Bucket { userAssets, incomingOrders, unknown };

Bucket bucketOf(const std::string &name)
{
    if (name == "kestovaviewer-assets")
        return Bucket::userAssets;
    if (name == "incoming-orders")
        return Bucket::incomingOrders;
    return Bucket::unknown;
}

Reply storageError(int status, const std::string &error, const std::string &message)
{
    // statusCode is sent as text, for example "404", not as a number.
    return jsonReply(status, Json { { "statusCode", std::to_string(status) }, { "error", error }, { "message", message } });
}

// Whether the key lies in a folder named after the signed-in caller: a key
// that is only the caller's id is no folder.
bool inOwnFolder(const Caller &c, const std::string &key)
{
    // Only the first path segment is compared, so it must equal the id exactly: for id "u1",
    // "u1/a.png" passes, "u12/a.png" fails, and "u1" alone has no slash and fails.
    const size_t slash = key.find('/');
    return c.role == Caller::Role::user && slash != std::string::npos && key.compare(0, slash, c.userId) == 0;
}

enum class Access { read, create, replace };

// Studio files live under "<user id>/..." and belong to that user. Order PDFs
// live under "<user id>/..." too: only that user drops them off, and only the
// service reads or replaces them.
bool allowed(Bucket b, const Caller &c, const std::string &key, Access access)
{
    if (c.role == Caller::Role::service)
        return true;
    // In the orders bucket a user may only create; reads and replacements need the service role.
    if (b == Bucket::incomingOrders)
        return access == Access::create && inOwnFolder(c, key);
    return b == Bucket::userAssets && inOwnFolder(c, key);
}

// The checks every request starts with; an answer when they refuse it.
std::optional<Reply> refusedTarget(Bucket b, const std::string &key)
{
    // The bucket is checked before the key, so an unknown bucket gives 404 even when the key is
    // also invalid.
    if (b == Bucket::unknown)
        return storageError(404, "Bucket not found", "Bucket not found");
    if (!ObjectStorage::validKey(key))
        return storageError(400, "InvalidKey", "Invalid key: " + key);
    return std::nullopt;
}

// Writes and flushes the bytes to a new file beside the target; its path, or
// empty. Renamed over the target afterwards, so a reader never sees half a file.
std::string writeBeside(const std::filesystem::path &target, const std::string &bytes)
{
    // mkstemp replaces the Xs and creates a new file exclusively, in the target's own folder, so
    // the later rename stays on one filesystem.
    std::string tmpl = target.string() + ".XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return {};
    size_t done = 0;
    // write may store fewer bytes than asked, so the loop resumes at the offset reached; a zero or
    // negative result stops it and removes the file. Empty input skips the loop and leaves an
    // empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmpl.c_str());
            return {};
        }
        done += static_cast<size_t>(n);
    }
    // fsync makes the bytes durable before the rename makes them visible under the target name.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmpl.c_str());
        return {};
    }
    return tmpl;
}

} // namespace

ObjectStorage::ObjectStorage(Database &db, std::filesystem::path folder, Clock clock, std::size_t maxObjectBytes)
    : m_db(db)
    , m_folder(std::move(folder))
    , m_clock(std::move(clock))
    , m_maxObjectBytes(maxObjectBytes)
{
}

bool ObjectStorage::validKey(const std::string &key)
{
    // Empty keys and keys longer than 1024 bytes are refused before any segment is examined.
    if (key.empty() || key.size() > 1024)
        return false;
    size_t start = 0;
    while (true) {
        const size_t end = key.find('/', start);
        // Takes the text up to the next slash; "a//b" yields an empty middle segment and "a/" an
        // empty last one, and both are refused.
        const std::string part = key.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        for (unsigned char c : part)
            if (c < 0x20 || c == 0x7f || c == '\\')
                return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

Reply ObjectStorage::upload(const std::string &bucket, const std::string &key, const std::string &bytes,
    const std::string &contentType, bool upsert, const Caller &caller)
{
    const Bucket b = bucketOf(bucket);
    if (auto refusal = refusedTarget(b, key))
        return *refusal;
    if (!allowed(b, caller, key, Access::create))
        return storageError(403, "Unauthorized", "new row violates row-level security policy");
    // A limit of 0 disables the size check.
    if (m_maxObjectBytes > 0 && bytes.size() > m_maxObjectBytes)
        return storageError(413, "Payload too large", "The object exceeded the maximum allowed size");

    // The newline separates bucket from key; valid keys hold no control characters, so each pair
    // gives distinct input.
    const std::string file = crypto::sha256Hex(bucket + '\n' + key);
    const std::filesystem::path target = m_folder / file;
    // Written and flushed before the lock is taken: nobody waits for this disk write.
    const std::string pending = writeBeside(target, bytes);
    if (pending.empty())
        return storageError(500, "InternalError", "Could not store the object");
    // Every refusal after the temporary file exists must go through this lambda so the file is
    // removed.
    const auto refuse = [&pending](const Reply &reply) {
        ::unlink(pending.c_str());
        return reply;
    };

    // The lock covers the existence check, the rename and the insert, so two uploads of one key
    // cannot both find it absent.
    auto guard = m_db.lock();
    bool exists = false;
    {
        auto q = m_db.prepare("SELECT 1 FROM objects WHERE bucket = ?1 AND key = ?2");
        q.bind(1, bucket).bind(2, key);
        exists = q.step();
    }
    // A duplicate without upsert answers 409 before the replace permission is checked.
    if (exists && !upsert)
        return refuse(storageError(409, "Duplicate", "The resource already exists"));
    // An orders-bucket user may create but not replace, so an upsert over an existing order PDF
    // gets 403 here.
    if (exists && !allowed(b, caller, key, Access::replace))
        return refuse(storageError(403, "Unauthorized", "new row violates row-level security policy"));
    // The file name depends only on bucket and key, so the rename replaces any earlier content in
    // one step.
    if (std::rename(pending.c_str(), target.c_str()) != 0)
        return refuse(storageError(500, "InternalError", "Could not store the object"));
    m_db.prepare("INSERT INTO objects(bucket, key, file, content_type, size, updated_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
                 "ON CONFLICT(bucket, key) DO UPDATE SET file = excluded.file, content_type = excluded.content_type, "
                 "size = excluded.size, updated_at = excluded.updated_at")
        .bind(1, bucket)
        .bind(2, key)
        .bind(3, file)
        .bind(4, contentType.empty() ? std::string("application/octet-stream") : contentType)
        .bind(5, static_cast<std::int64_t>(bytes.size()))
        .bind(6, unixSeconds(m_clock()))
        .run();
    // Id is a new UUID for each reply and is not stored anywhere.
    return jsonReply(200, Json { { "Key", bucket + "/" + key }, { "Id", crypto::newUuid() } });
}

Reply ObjectStorage::download(const std::string &bucket, const std::string &key, const Caller &caller)
{
    const Bucket b = bucketOf(bucket);
    if (auto refusal = refusedTarget(b, key))
        return *refusal;
    // Objects the caller may not read look exactly like missing ones.
    if (!allowed(b, caller, key, Access::read))
        return storageError(404, "not_found", "Object not found");

    std::string file;
    std::string contentType;
    {
        // The lock guards only the lookup; the file is read after it is released.
        auto guard = m_db.lock();
        auto q = m_db.prepare("SELECT file, content_type FROM objects WHERE bucket = ?1 AND key = ?2");
        q.bind(1, bucket).bind(2, key);
        if (!q.step())
            return storageError(404, "not_found", "Object not found");
        file = q.text(0);
        contentType = q.text(1);
    }
    std::ifstream in(m_folder / file, std::ios::binary);
    // A row whose file cannot be opened also answers 404.
    if (!in)
        return storageError(404, "not_found", "Object not found");
    // Reads the whole object into memory for the reply body.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Reply { 200, std::move(bytes), contentType };
}

} // namespace ksvbackend
