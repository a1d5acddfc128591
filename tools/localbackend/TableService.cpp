#include "TableService.h"

#include "Crypto.h"
#include "Database.h"
#include "JsonBody.h"

#include <algorithm>
#include <sstream>

namespace ksvbackend {

namespace {

// Who may touch a row.
enum class Policy {
    ownedById, // the row's id is its owner's user id: only that user reads or writes it
    publicRead, // anyone reads; only the service writes
    insertOnly, // anyone inserts new rows; only the service reads or changes them
    ownedInsert, // signed-in users insert rows stamped with their id in owner_id; only the service reads or changes them
};

struct TableDef
{
    const char *name;
    Policy policy;
    bool generatedId; // a missing id becomes a new UUID
    bool createdAt; // created_at defaults to the insert time
    std::vector<std::string> columns;
};

const std::vector<TableDef> &tables()
{
    static const std::vector<TableDef> defs = {
        { "profiles", Policy::ownedById, false, true, { "id", "first_name", "last_name", "email", "company", "created_at" } },
        { "kestovaviewer_settings", Policy::ownedById, false, false, { "id", "data", "updated_at", "updated_by" } },
        { "app_releases", Policy::publicRead, false, false,
            { "id", "latest_version", "min_version", "beta_enabled", "download_url", "message" } },
        { "app_errors", Policy::insertOnly, true, true,
            { "id", "created_at", "kind", "message", "context", "app_version", "os_version", "device" } },
        { "app_feedback", Policy::insertOnly, true, true, { "id", "created_at", "name", "email", "message", "app_version" } },
        { "incoming_orders", Policy::ownedInsert, true, true,
            { "id", "created_at", "owner_id", "customer_name", "customer_email", "items", "totals", "notes", "price_adjustment",
                "lightblue_xml", "status", "pdf_path" } },
    };
    return defs;
}

const TableDef *findTable(const std::string &name)
{
    for (const auto &t : tables())
        if (name == t.name)
            return &t;
    return nullptr;
}

bool hasColumn(const TableDef &t, const std::string &column)
{
    return std::find(t.columns.begin(), t.columns.end(), column) != t.columns.end();
}

Reply pgError(int status, const std::string &code, const std::string &message, const Json &details = nullptr)
{
    return jsonReply(status, Json { { "code", code }, { "details", details }, { "hint", nullptr }, { "message", message } });
}

// The anonymous role is told 401, a signed-in user 403, as the platform does.
Reply refused(const TableDef &t, const Caller &caller)
{
    return pgError(caller.role == Caller::Role::anonymous ? 401 : 403, "42501",
        std::string("new row violates row-level security policy for table \"") + t.name + "\"");
}

enum class Access { read, insert, update };

bool allowed(const TableDef &t, const Caller &c, const std::string &rowId, Access access)
{
    if (c.role == Caller::Role::service)
        return true;
    switch (t.policy) {
    case Policy::ownedById:
        return c.role == Caller::Role::user && c.userId == rowId;
    case Policy::publicRead:
        return access == Access::read;
    case Policy::insertOnly:
        return access == Access::insert;
    case Policy::ownedInsert:
        return access == Access::insert && c.role == Caller::Role::user;
    }
    return false;
}

std::vector<std::string> splitList(const std::string &text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        out.push_back(part);
    return out;
}

// The text an "eq." filter compares with: strings as they are, other values as JSON.
std::string filterText(const Json &value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// A row's id as text; none for a value that cannot be an id.
std::optional<std::string> idText(const Json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return value.dump();
    return std::nullopt;
}

// PostgreSQL's text and jsonb types cannot hold U+0000.
bool holdsNul(const Json &value)
{
    if (value.is_string())
        return value.get_ref<const std::string &>().find('\0') != std::string::npos;
    if (value.is_object()) {
        for (const auto &item : value.items()) {
            if (item.key().find('\0') != std::string::npos || holdsNul(item.value()))
                return true;
        }
        return false;
    }
    if (value.is_array())
        return std::any_of(value.begin(), value.end(), [](const Json &e) { return holdsNul(e); });
    return false;
}

// What a sender may put in an order: the status "pending" (given when left
// out) and, when there is a PDF, one file of the sender's own folder of
// "incoming-orders", the only folder the sender can drop a PDF into. The
// order service takes both at their word.
bool orderFromItsSender(Json &row, const Caller &caller)
{
    auto status = row.find("status");
    if (status == row.end())
        row["status"] = "pending";
    else if (!(status->is_string() && status->get<std::string>() == "pending"))
        return false;

    auto pdfPath = row.find("pdf_path");
    if (pdfPath == row.end() || pdfPath->is_null())
        return true;
    if (!pdfPath->is_string())
        return false;
    const std::string folder = "incoming-orders/" + caller.userId + "/";
    const std::string &path = pdfPath->get_ref<const std::string &>();
    if (path.compare(0, folder.size(), folder) != 0)
        return false;
    const std::string name = path.substr(folder.size());
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

struct Filter
{
    std::string column;
    std::string value;
};

} // namespace

TableService::TableService(Database &db, Clock clock)
    : m_db(db)
    , m_clock(std::move(clock))
{
}

Reply TableService::select(const std::string &table, const Params &params, const Caller &caller)
{
    const TableDef *t = findTable(table);
    if (!t)
        return pgError(404, "PGRST205", "Could not find the table 'public." + table + "' in the schema cache");

    std::vector<std::string> columns = t->columns;
    std::vector<Filter> filters;
    for (const auto &[key, value] : params) {
        if (key == "select") {
            if (value.empty() || value == "*")
                continue;
            columns = splitList(value);
            for (const auto &c : columns)
                if (!hasColumn(*t, c))
                    return pgError(400, "42703", "column " + table + "." + c + " does not exist");
            continue;
        }
        if (!hasColumn(*t, key))
            return pgError(400, "42703", "column " + table + "." + key + " does not exist");
        if (value.rfind("eq.", 0) != 0)
            return pgError(400, "PGRST100", "\"failed to parse filter (" + value + ")\" (line 1, column 1)");
        filters.push_back({ key, value.substr(3) });
    }

    Json out = Json::array();
    auto guard = m_db.lock();
    auto q = m_db.prepare("SELECT id, json FROM rows WHERE tbl = ?1 ORDER BY rowid");
    q.bind(1, table);
    while (q.step()) {
        const std::string id = q.text(0);
        if (!allowed(*t, caller, id, Access::read))
            continue;
        const Json row = Json::parse(q.text(1), nullptr, false);
        if (!row.is_object())
            continue;
        const bool match = std::all_of(filters.begin(), filters.end(), [&](const Filter &f) {
            auto it = row.find(f.column);
            return it != row.end() && !it->is_null() && filterText(*it) == f.value;
        });
        if (!match)
            continue;
        Json picked = Json::object();
        for (const auto &c : columns) {
            auto it = row.find(c);
            picked[c] = it != row.end() ? *it : Json(nullptr);
        }
        out.push_back(std::move(picked));
    }
    return jsonReply(200, out);
}

Reply TableService::insert(const std::string &table, const std::string &body, const std::string &prefer, const Caller &caller)
{
    const TableDef *t = findTable(table);
    if (!t)
        return pgError(404, "PGRST205", "Could not find the table 'public." + table + "' in the schema cache");

    auto document = parseJsonBody(body);
    if (!document || !(document->is_object() || document->is_array()))
        return pgError(400, "PGRST102", "Empty or invalid json");
    Json parsed = std::move(*document);
    std::vector<Json> incoming;
    if (parsed.is_object())
        incoming.push_back(std::move(parsed));
    else
        for (auto &r : parsed) {
            if (!r.is_object())
                return pgError(400, "PGRST102", "All object keys must match");
            incoming.push_back(std::move(r));
        }

    bool upsert = false;
    for (auto token : splitList(prefer)) {
        token.erase(std::remove(token.begin(), token.end(), ' '), token.end());
        if (token == "resolution=merge-duplicates")
            upsert = true;
    }

    // Check every row before writing any: a request is stored whole or not at all.
    for (auto &row : incoming) {
        for (const auto &item : row.items())
            if (!hasColumn(*t, item.key()))
                return pgError(
                    400, "PGRST204", "Could not find the '" + item.key() + "' column of '" + table + "' in the schema cache");
        if (holdsNul(row))
            return pgError(400, "22P05", "unsupported Unicode escape sequence", "\\u0000 cannot be converted to text.");
        if (t->policy == Policy::ownedInsert && caller.role != Caller::Role::service) {
            // The owner is whoever sends the row; naming somebody else is refused.
            auto owner = row.find("owner_id");
            if (owner != row.end() && !(owner->is_string() && owner->get<std::string>() == caller.userId))
                return refused(*t, caller);
            row["owner_id"] = caller.userId;
            // incoming_orders is the one table with this policy.
            if (!orderFromItsSender(row, caller))
                return refused(*t, caller);
        }
        auto id = row.find("id");
        if (id == row.end() || id->is_null()) {
            if (!t->generatedId)
                return pgError(
                    400, "23502", "null value in column \"id\" of relation \"" + table + "\" violates not-null constraint");
            row["id"] = crypto::newUuid();
        } else if (!idText(*id)) {
            return pgError(400, "22P02", "invalid input syntax for column \"id\"");
        }
    }

    auto guard = m_db.lock();
    Database::Transaction tx(m_db);
    for (const auto &row : incoming) {
        const std::string id = *idText(row["id"]);
        std::optional<Json> existing;
        {
            auto q = m_db.prepare("SELECT json FROM rows WHERE tbl = ?1 AND id = ?2");
            q.bind(1, table).bind(2, id);
            if (q.step())
                existing = Json::parse(q.text(0), nullptr, false);
        }
        if (!allowed(*t, caller, id, Access::insert))
            return refused(*t, caller);
        Json stored;
        if (existing) {
            if (!upsert)
                return pgError(409, "23505",
                    std::string("duplicate key value violates unique constraint \"") + t->name + "_pkey\"",
                    "Key (id)=(" + id + ") already exists.");
            if (!allowed(*t, caller, id, Access::update))
                return refused(*t, caller);
            // Like an upsert on the platform: the columns sent replace theirs, the others stay.
            stored = existing->is_object() ? *existing : Json::object();
            for (const auto &item : row.items())
                stored[item.key()] = item.value();
        } else {
            stored = row;
            if (t->createdAt && !stored.contains("created_at"))
                stored["created_at"] = isoTime(m_clock());
        }
        m_db.prepare("INSERT INTO rows(tbl, id, json) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(tbl, id) DO UPDATE SET json = excluded.json")
            .bind(1, table)
            .bind(2, id)
            .bind(3, stored.dump())
            .run();
    }
    tx.commit();
    return emptyReply(201);
}

} // namespace ksvbackend
