#pragma once
// Command-line options of nestora-server.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nestora::server {

/// What the operator asked for on the command line.
struct ServerOptions {
    std::string host = "127.0.0.1";  // loopback unless told otherwise
    int port = 8707;                 // 0 picks a free port
    std::filesystem::path dataDir;   // storage of the server (created at start)
    std::filesystem::path contentDir;
    std::filesystem::path configFile;
    /// A PostgreSQL address ("postgresql://..."): the store of several instances. Empty: the
    /// settings' "database", else the SQLite file in the data folder.
    std::string database;
    /// A PostgreSQL address to copy the SQLite store of the data folder into, then exit.
    std::string migrateTo;
    bool help = false;
    bool version = false;
};

/// The options, or the reason the command line was refused.
struct ParsedOptions {
    std::optional<ServerOptions> options;
    std::string error;
};

/// Reads an environment variable (nullptr when unset); tests pass their own.
using EnvLookup = std::function<const char*(const char*)>;

/// Parses the arguments after the program name. Accepts "--name value" and "--name=value".
ParsedOptions parseServerOptions(const std::vector<std::string>& args, const EnvLookup& env);
/// The data folder used when --data-dir is not given: $XDG_DATA_HOME/nestora/server, else
/// ~/.local/share/nestora/server, else ./nestora-server-data.
std::filesystem::path defaultDataDir(const EnvLookup& env);
/// True for the libpq addresses the store takes ("postgresql://...", "postgres://...").
bool isPostgresqlAddress(std::string_view text);
/// The text --help prints.
std::string serverUsage();

}  // namespace nestora::server
