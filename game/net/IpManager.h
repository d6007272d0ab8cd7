#pragma once
// Server addresses, as far as the bug-report upload uses them.

#include <string>

namespace nestora {

/// Static list of the servers' addresses. Only the mob server's bug-report addresses are here
/// so far; the game-server protocol adds the rest and the downloaded address list.
class IpManager final {
public:
    IpManager() = delete;

    /// Scheme and host of the mob server (a setting of the build).
    static inline std::string mobServer = "https://mob.nestora.game";

    /// The upload page of bug reports.
    static std::string getBugReportPHP() { return mobServer + "/bugreports/backend/upload.php"; }
    /// The public folder of uploaded logs, ending in "/".
    static std::string logDir() { return mobServer + "/bugreports/backend/logs/"; }
};

}  // namespace nestora
