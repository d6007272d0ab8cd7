#pragma once
// The client's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexel {

/// What the command line asked for. Absent options keep their defaults.
struct AppOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool demo = false;
    std::string dataDir;
    std::string documentsDir;
    std::string serverUrl;
    int32_t width = 0;  ///< 0: the default size
    int32_t height = 0;
    std::optional<uint64_t> seed;
    std::optional<int64_t> epochSeconds;
    std::string scriptFile;
    std::string frameReportFile;
    /// Test runs only: the text the device id is made from, in place of the machine's own.
    std::string deviceIdSource;
    /// Test runs only: "CODE:USER_ID", a social identity reported by a test back end.
    std::string testSocial;
};

/// The options, or the reason the command line was refused.
struct AppOptionsResult {
    AppOptions options;
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Parses the arguments after the program name. Values follow their option as the next
/// argument or after "=" (--seed=7). Unknown options, missing and bad values are errors.
AppOptionsResult parseAppOptions(const std::vector<std::string>& args);
/// The --help text.
std::string appUsage(const std::string& program);

}  // namespace vexel
