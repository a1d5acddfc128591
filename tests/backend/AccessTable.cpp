/*
 * Loads the shared access table from the JSON file named by KSV_ACCESS_TABLE, checks every case's
 * shape and runs the cases against an AccessBackend under gtest. accessTableUsers reads only the
 * user names, so callers can create those users and get their ids first. loadAccessTable then
 * rereads the file, replaces each "{name}" in every string with that user's id, and builds seed
 * rows and cases, throwing std::runtime_error when the file is malformed. runAccessTable compares
 * each outcome with the expectation, and for marked writes and uploads it also inspects what the
 * backend stored.
 */
#include "AccessTable.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <tuple>

#include <gtest/gtest.h>

namespace ksvtest {

namespace {

using Json = nlohmann::json;

Json readTableFile()
{
    // The file is reread on every call. KSV_ACCESS_TABLE is a string literal, pasted into the
    // error text below.
    std::ifstream in(KSV_ACCESS_TABLE);
    if (!in)
        throw std::runtime_error("cannot read " KSV_ACCESS_TABLE);
    // nlohmann's parse throws its own exception on invalid JSON.
    return Json::parse(in);
}

void replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    // The search resumes after the inserted text, so an id that contains the pattern is not
    // expanded again. For example, "{a}/x" with a→"u1" becomes "u1/x".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Walks arrays and objects recursively and rewrites only string values. Object keys, numbers,
// booleans and null stay as they are.
Json withIds(const Json &value, const std::map<std::string, std::string> &ids)
{
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        for (const auto &[name, id] : ids)
            replaceAll(text, "{" + name + "}", id);
        return text;
    }
    if (value.is_structured()) {
        Json out = value;
        for (auto &element : out)
            element = withIds(element, ids);
        return out;
    }
    return value;
}

// "bucket/key/with/folders" split at its first slash.
std::pair<std::string, std::string> objectPath(const std::string &path)
{
    const size_t slash = path.find('/');
    // A path without a slash is rejected. "b/k/f.png" gives bucket "b" and key "k/f.png".
    if (slash == std::string::npos)
        throw std::runtime_error("object path without a bucket: " + path);
    return { path.substr(0, slash), path.substr(slash + 1) };
}

AccessCase readCase(const Json &j, const std::vector<std::string> &users)
{
    AccessCase c;
    c.name = j.at("name").get<std::string>();
    // Captures c by reference, so errors name the case whose name was just read.
    const auto fail = [&c](const std::string &why) { return std::runtime_error("access case \"" + c.name + "\": " + why); };
    c.as = j.at("as").get<std::string>();
    if (c.as != "anon" && std::find(users.begin(), users.end(), c.as) == users.end())
        throw fail("unknown caller " + c.as);
    const std::string expect = j.at("expect").get<std::string>();
    if (expect != "allowed" && expect != "refused")
        throw fail("expect is neither allowed nor refused");
    c.allowed = expect == "allowed";
    // mark and stored are optional and default to empty.
    c.mark = j.value("mark", "");
    c.stored = j.value("stored", Json::object());

    // Each operation branch overwrites op and table, so counting the branches taken is what
    // rejects a case that names two operations.
    int ops = 0;
    if (j.contains("read")) {
        ++ops;
        c.op = AccessCase::Op::read;
        c.table = j.at("read").get<std::string>();
        c.id = j.at("id").get<std::string>();
        c.select = j.at("select").get<std::string>();
    }
    for (const auto &[field, op] :
        { std::pair { "insert", AccessCase::Op::insert }, std::pair { "upsert", AccessCase::Op::upsert } }) {
        // An operation counts only when its key holds a string. An upload's boolean "upsert" flag
        // is therefore not taken for a row upsert.
        if (j.contains(field) && j.at(field).is_string()) {
            ++ops;
            c.op = op;
            c.table = j.at(field).get<std::string>();
            c.row = j.at("row");
            if (!c.row.is_object())
                throw fail("row is not an object");
        }
    }
    if (j.contains("upload")) {
        ++ops;
        c.op = AccessCase::Op::upload;
        std::tie(c.bucket, c.key) = objectPath(j.at("upload").get<std::string>());
        c.upsert = j.at("upsert").get<bool>();
        c.contentType = j.at("type").get<std::string>();
        c.body = j.at("body").get<std::string>();
    }
    if (j.contains("download")) {
        ++ops;
        c.op = AccessCase::Op::download;
        std::tie(c.bucket, c.key) = objectPath(j.at("download").get<std::string>());
    }
    if (ops != 1)
        throw fail("needs exactly one of read, insert, upsert, upload, download");
    // Without a mark a refused write could land unnoticed.
    if (c.writesRow() && !c.allowed && c.mark.empty())
        throw fail("a refused write needs a mark");
    // The mark must appear in the row's serialized text, because runAccessTable finds the stored
    // row by searching serialized rows for it.
    if (!c.mark.empty() && (!c.writesRow() || c.row.dump().find(c.mark) == std::string::npos))
        throw fail("the mark is not in the written row");
    // Stored columns are checked on the single row found by its mark, so they need an allowed,
    // marked write.
    if (!c.stored.empty() && (c.mark.empty() || !c.allowed))
        throw fail("stored needs an allowed write with a mark");
    return c;
}

} // namespace

std::vector<std::string> accessTableUsers()
{
    return readTableFile().at("users").get<std::vector<std::string>>();
}

AccessTable loadAccessTable(const std::map<std::string, std::string> &userIds)
{
    // Ids are substituted before the cases are read, so seeds and cases see real ids.
    const Json file = withIds(readTableFile(), userIds);
    AccessTable table;
    table.users = file.at("users").get<std::vector<std::string>>();
    // A user without an id would leave its placeholders unreplaced.
    for (const auto &user : table.users)
        if (!userIds.count(user))
            throw std::runtime_error("no id for the user " + user);
    // "seed" is an object from table name to an array of rows. nlohmann's default object type
    // sorts keys, so rows are seeded table by table in name order.
    for (const auto &[name, rows] : file.at("seed").items())
        for (const Json &row : rows)
            table.seedRows.emplace_back(name, row);
    for (const Json &c : file.at("cases"))
        table.cases.push_back(readCase(c, table.users));
    return table;
}

void runAccessTable(const AccessTable &table, AccessBackend &backend)
{
    for (const AccessCase &c : table.cases) {
        SCOPED_TRACE(c.name);
        const AccessOutcome outcome = backend.perform(c);
        // A broken request fails the case and skips its remaining checks.
        if (outcome.kind == AccessOutcome::Kind::broken) {
            ADD_FAILURE() << "the request failed for another reason than access: " << outcome.detail;
            continue;
        }
        EXPECT_EQ(outcome.kind == AccessOutcome::Kind::allowed, c.allowed)
            << "expected " << (c.allowed ? "allowed" : "refused") << ", the backend gave: " << outcome.detail;

        if (c.writesRow() && !c.mark.empty()) {
            std::vector<Json> carrying;
            for (const Json &row : backend.storedRows(c.table))
                if (row.dump().find(c.mark) != std::string::npos)
                    carrying.push_back(row);
            if (!c.allowed) {
                EXPECT_TRUE(carrying.empty()) << "a refused write was stored: " << carrying.front().dump();
            } else if (carrying.size() != 1) {
                ADD_FAILURE() << carrying.size() << " stored rows carry the mark";
            } else {
                for (const auto &[column, value] : c.stored.items()) {
                    // A column missing from the stored row compares as null.
                    EXPECT_EQ(carrying.front().value(column, Json()), value) << column;
                }
            }
        }
        if (c.op == AccessCase::Op::upload) {
            // After an upload the object holds the body exactly when the upload was allowed.
            EXPECT_EQ(backend.objectHolds(c.bucket, c.key, c.body), c.allowed) << "the object's bytes";
        }
    }
}

} // namespace ksvtest
