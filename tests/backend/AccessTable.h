#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace ksvtest {

// One request of the shared access table (backend/access-cases.json), with
// the users' ids filled in. The file's "about" says what each field means.
struct AccessCase
{
    enum class Op { read, insert, upsert, upload, download };

    std::string name;
    std::string as; // "anon" or one of the table's users
    Op op = Op::read;
    std::string table; // read, insert, upsert
    std::string id; // read: the id the "eq." filter names
    std::string select; // read: the columns
    nlohmann::json row; // insert, upsert
    std::string bucket; // upload, download
    std::string key;
    bool upsert = false; // upload: x-upsert
    std::string contentType;
    std::string body;
    bool allowed = false;
    std::string mark; // a text the written row carries
    nlohmann::json stored; // columns the stored row must have after an allowed write

    bool writesRow() const { return op == Op::insert || op == Op::upsert; }
    bool anonymous() const { return as == "anon"; }
};

struct AccessTable
{
    std::vector<std::string> users;
    // Rows written with the service role before the first case: table, row.
    std::vector<std::pair<std::string, nlohmann::json>> seedRows;
    std::vector<AccessCase> cases;
};

// The user names of the table, to be signed up before it is loaded.
std::vector<std::string> accessTableUsers();
// The table with "{<user>}" replaced by that user's id everywhere. Throws
// std::runtime_error naming the case when the file is malformed.
AccessTable loadAccessTable(const std::map<std::string, std::string> &userIds);

struct AccessOutcome
{
    enum class Kind { allowed, refused, broken };
    Kind kind = Kind::broken;
    // The status or error the backend gave, for failure messages.
    std::string detail;
};

// A backend the table runs against. A refusal is an access refusal (a
// forbidden status, a duplicate, a row that is not shown); anything else that
// fails, such as a malformed request, is broken and fails the case.
class AccessBackend
{
public:
    virtual ~AccessBackend() = default;
    virtual AccessOutcome perform(const AccessCase &c) = 0;
    // Every row of the table as stored, past every access rule.
    virtual std::vector<nlohmann::json> storedRows(const std::string &table) = 0;
    // Whether the stored object holds exactly these bytes.
    virtual bool objectHolds(const std::string &bucket, const std::string &key, const std::string &body) = 0;
};

// Runs the cases in order, each with its own trace: the outcome must be the
// expected one, a refused write leaves no trace, an allowed write stores its row.
void runAccessTable(const AccessTable &table, AccessBackend &backend);

} // namespace ksvtest
