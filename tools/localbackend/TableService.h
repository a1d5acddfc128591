#pragma once

#include "BackendTypes.h"

#include <map>
#include <string>
#include <vector>

namespace ksvbackend {

class Database;

// The tables part of the protocol ("/rest/v1/<table>"): reads with "eq."
// filters and a "select" column list, inserts and upserts of JSON rows.
// Each row is kept as one JSON text keyed by table and id. Access follows
// per-table rules (see TableService.cpp); the service caller passes them all.
class TableService
{
public:
    using Params = std::multimap<std::string, std::string>;

    TableService(Database &db, Clock clock);

    Reply select(const std::string &table, const Params &params, const Caller &caller);
    // prefer: the request's Prefer header ("resolution=merge-duplicates" makes it an upsert).
    Reply insert(const std::string &table, const std::string &body, const std::string &prefer, const Caller &caller);

private:
    Database &m_db;
    Clock m_clock;
};

} // namespace ksvbackend
