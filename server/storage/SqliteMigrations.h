#pragma once
// The schema of the server's SQLite store, as the ordered list of scripts that build it.

#include <span>
#include <string_view>

namespace nestora::server {

/// Migration scripts in order: script i takes the schema from version i to version i + 1.
/// Scripts are only ever appended; a released script never changes.
std::span<const std::string_view> sqliteMigrations();

}  // namespace nestora::server
