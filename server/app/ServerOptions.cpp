/*
 * Turns the command line into a ServerOptions in one pass, stopping at the first argument it
 * refuses. Each argument is split into name and value, the name is checked against the known
 * options, and the value is then checked and stored. A repeated option keeps its last value. The
 * environment is consulted only at the end, when no data folder was given.
 */
#include "server/app/ServerOptions.h"

#include <charconv>

namespace nestora::server {

namespace fs = std::filesystem;

fs::path defaultDataDir(const EnvLookup& env) {
    const char* xdg = env ? env("XDG_DATA_HOME") : nullptr;
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask; otherwise the data's place would
    // depend on the folder the server is started from.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "nestora" / "server";
    const char* home = env ? env("HOME") : nullptr;
    if (home && *home) return fs::path(home) / ".local" / "share" / "nestora" / "server";
    return fs::path("nestora-server-data");
}

std::string serverUsage() {
    return "Usage: nestora-server [options]\n"
           "  --port N         port to listen on (default 8707; 0 picks a free port)\n"
           "  --host ADDR      address to listen on (default 127.0.0.1)\n"
           "  --data-dir DIR   storage folder (default $XDG_DATA_HOME/nestora/server)\n"
           "  --content DIR    folder of the content packs to serve\n"
           "  --config FILE    settings file\n"
           "  --database URL   keep the data in this PostgreSQL database (postgresql://...),\n"
           "                   shared by several instances; default the SQLite file in --data-dir\n"
           "  --migrate-to URL copy the SQLite data of --data-dir into this PostgreSQL database\n"
           "                   and exit\n"
           "  --help           show this text\n"
           "  --version        show the version\n";
}

namespace {

// The whole text must be a number from 0 to 65535. "80x" is refused because from_chars stops at
// the x, before the end of the text; "70000" parses but is out of range.
std::optional<int> parsePort(const std::string& text) {
    int value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535)
        return std::nullopt;
    return value;
}

ParsedOptions refuse(std::string error) {
    return {std::nullopt, std::move(error)};
}

}  // namespace

bool isPostgresqlAddress(std::string_view text) {
    return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
}

ParsedOptions parseServerOptions(const std::vector<std::string>& args, const EnvLookup& env) {
    ServerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--help" || name == "-h") {
            // Parsing goes on, so a bad option after --help still refuses the command line.
            options.help = true;
            continue;
        }
        if (name == "--version") {
            options.version = true;
            continue;
        }
        // Checked before a value is looked for, so a mistyped last option is reported as unknown
        // and not as lacking a value.
        if (name != "--port" && name != "--host" && name != "--data-dir" && name != "--content" &&
            name != "--config" && name != "--database" && name != "--migrate-to")
            return refuse("unknown option: " + args[i]);
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // Steps past the value so that the loop does not read it as the next option.
            value = args[++i];
        } else {
            return refuse(name + " needs a value");
        }
        // Catches "--port=" as well as an empty argument of its own.
        if (value.empty()) return refuse(name + " needs a value");
        if (name == "--port") {
            auto port = parsePort(value);
            if (!port) return refuse("bad port: " + value);
            options.port = *port;
        } else if (name == "--host") {
            options.host = value;
        } else if (name == "--data-dir") {
            options.dataDir = value;
        } else if (name == "--content") {
            options.contentDir = value;
        } else if (name == "--database" || name == "--migrate-to") {
            if (!isPostgresqlAddress(value)) return refuse(name + " needs a postgresql:// address");
            (name == "--database" ? options.database : options.migrateTo) = value;
        } else {
            options.configFile = value;
        }
    }
    if (options.dataDir.empty()) options.dataDir = defaultDataDir(env);
    return {options, {}};
}

}  // namespace nestora::server
