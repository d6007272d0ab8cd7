#pragma once
// The schema of the server's stores, as one ordered list of steps, each written for SQLite and
// for PostgreSQL.

#include <span>
#include <string_view>

namespace nestora::server {

/// Migration scripts in order: script i takes the schema from version i to version i + 1.
/// Scripts are only ever appended; a released script never changes.
std::span<const std::string_view> sqliteMigrations();
/// The same steps for PostgreSQL (a step that needs nothing there is empty).
std::span<const std::string_view> postgresqlMigrations();

}  // namespace nestora::server
