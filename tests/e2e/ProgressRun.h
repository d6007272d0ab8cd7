#pragma once
// One run of the real client against a local server, its script ending in a deactivation that
// saves the game's log, and the local-progress record that `log-progress` wrote into it.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/ClientRun.h"
#include "tests/e2e/LocalServer.h"

namespace nestora::test {

/// What a run printed, the game's log it saved and the last progress record in that log.
struct ProgressRun {
    ClientRun run;
    std::string log;

    bool has(const std::string& text) const { return log.find(text) != std::string::npos; }
    /// The rest of the last log line that starts (after its time stamp) with `prefix`.
    std::string lastLineAfter(const std::string& prefix) const {
        const std::string marker = "] " + prefix;
        const auto at = log.rfind(marker);
        if (at == std::string::npos) return {};
        const auto from = at + marker.size();
        return log.substr(from, log.find('\n', from) - from);
    }
    /// The JSON record at the end of the last such line; null when there is none.
    nlohmann::json lastRecordAfter(const std::string& prefix) const {
        const std::string rest = lastLineAfter(prefix);
        const auto brace = rest.find('{');
        if (brace == std::string::npos) return nullptr;
        return nlohmann::json::parse(rest.substr(brace), nullptr, false);
    }
    /// The record the script's last `log-progress` wrote.
    nlohmann::json progress() const { return lastRecordAfter("[progress] "); }
    /// The hashed device id the run used.
    std::string deviceId() const {
        std::string rest = lastLineAfter("UDID(hashed): ");
        return rest.substr(0, rest.find(' '));
    }
};

/// Runs the client headless on `data` against `server` with the script text and more
/// options; the script must end in `deactivate` for the log to be saved.
inline ProgressRun runScript(const std::filesystem::path& data, const LocalServer& server,
                             const std::string& script, const std::string& options) {
    const auto scriptFile = data.parent_path() / (data.filename().string() + "-script.txt");
    std::ofstream(scriptFile) << script;
    ProgressRun result;
    result.run = runClient("--headless --data-dir " + data.string() +
                           " --server http://127.0.0.1:" + std::to_string(server.port()) + " --script " +
                           scriptFile.string() + " " + options);
    result.log = readFile(data / "documents" / "NestoraLog.txt");
    return result;
}

/// The won-level record of (location, level) in a progress record's "l", or null.
inline nlohmann::json wonLevel(const nlohmann::json& progress, int location, int level) {
    if (!progress.is_object() || !progress.contains("l")) return nullptr;
    for (const auto& r : progress["l"])
        if (r.value("loc", 0) == location && r.value("level", 0) == level) return r;
    return nullptr;
}

/// Every JSON record the log holds after `prefix`, oldest first; a plain line under the same
/// prefix is skipped.
inline std::vector<nlohmann::json> loggedRecords(const std::string& log, const std::string& prefix) {
    std::vector<nlohmann::json> out;
    for (auto at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
        const auto from = at + prefix.size();
        if (from >= log.size() || log[from] != '{') continue;
        out.push_back(nlohmann::json::parse(log.substr(from, log.find('\n', from) - from), nullptr, false));
    }
    return out;
}

/// How many of booster `id` a progress record's "b" holds (0 when it holds none).
inline int boosterCount(const nlohmann::json& progress, const std::string& id) {
    const auto& b = progress.value("b", nlohmann::json::object());
    return b.contains(id) ? b[id].get<int>() : 0;
}

}  // namespace nestora::test
