#pragma once
// Copies the SQLite store of a data folder into an empty PostgreSQL database.

#include <filesystem>
#include <functional>
#include <string>

namespace nestora::server {

/// Copies every table of the SQLite store in `dataDir` into the PostgreSQL database at `url`
/// (its schema made or brought up to date first), in one transaction, then checks the copy:
/// the rows of every table counted on both sides, and the states of a sample of players read
/// back through both stores and compared. Refuses a database that holds players already.
/// Each step is reported to `log`; true when the copy is whole.
bool copySqliteToPostgresql(const std::filesystem::path& dataDir, const std::string& url,
                            const std::function<void(const std::string&)>& log);

}  // namespace nestora::server
