#pragma once
// The headless script command "log-counters".

#include <string>

namespace nestora {

/// "log-counters" logs "[counters] " and the achievements counters as JSON; it fails while the
/// manager has not loaded them yet.
class LogCountersCommand {
public:
    static void registerCommand();
    static std::string logCounters(const std::string& arguments);
};

}  // namespace nestora
