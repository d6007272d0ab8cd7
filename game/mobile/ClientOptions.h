#pragma once
// The client's command line.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vexel/app/RunOptions.h"

namespace nestora {

/// What the command line asked for: how the engine runs (the platform's part) and the
/// client's own choices. Absent options keep their defaults.
struct ClientOptions : vexel::RunOptions {
    bool help = false;
    bool version = false;
    std::string dataDir;
    std::string documentsDir;
    std::string serverUrl;
    /// A JSON file of social host role -> base address (every build, like the server address).
    std::string socialHostsFile;
    /// The addresses read from it (filled by readCommandLine).
    std::map<std::string, std::string> socialHosts;
    std::optional<uint64_t> seed;
    std::optional<int64_t> epochSeconds;
    /// Test runs only: the text the device id is made from, in place of the machine's own.
    std::string deviceIdSource;
    /// Test runs only: "CODE:USER_ID", a social identity reported by a test back end.
    std::string testSocial;
    /// Test runs only: a file with "APP_ID:SECRET", the network application that lets the test
    /// back end prove its identity to the game server.
    std::string testSocialApp;
    /// Test builds: the analytics endpoints and key (a JSON file), standing for a phone's key.
    std::string analyticsFile;
};

/// The options, or the reason the command line was refused.
struct ClientOptionsResult {
    ClientOptions options;
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Parses the arguments after the program name. Values follow their option as the next
/// argument or after "=" (--seed=7). Unknown options, missing and bad values are errors.
ClientOptionsResult parseClientOptions(const std::vector<std::string>& args);
/// The --help text.
std::string clientUsage(const std::string& program);

}  // namespace nestora
