#pragma once
// A headless script that opens a level file in the bare field of the real client, against a
// local server, and what the run left: its exit, output and the game's log.

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/ClientRun.h"
#include "tests/e2e/LocalServer.h"
#include "tests/support/TempDir.h"

namespace nestora::test {

/// The client's exit and output, and the game's log (written at the deactivation).
struct FieldRun {
    ClientRun client;
    std::string log;
};

/// Writes the level record, then runs the client with a script that waits for the start-up,
/// opens the level in `field-fixture`, waits for "[field-fixture] ready" and runs `steps`; a
/// "deactivate" ends the script unless the steps have one.
inline FieldRun runFieldScript(const TempDir& dir, const LocalServer& server, const nlohmann::json& record,
                               const std::string& steps) {
    std::ofstream(dir / "level.json") << record.dump();
    const auto script = dir / "field.txt";
    std::ofstream(script) << "wait-for \"First lunch assets load in \" 180000\n"
                             "wait-for \"Preloader remove\" 60000\n"
                             "field-fixture "
                          << (dir / "level.json").string()
                          << "\n"
                             "wait-for \"[field-fixture] ready\" 30000\n"
                          << steps << (steps.find("deactivate") == std::string::npos ? "deactivate\n" : "");
    FieldRun run;
    run.client = runClient("--headless --data-dir " + (dir / "data").string() +
                           " --server http://127.0.0.1:" + std::to_string(server.port()) + " --script " +
                           script.string());
    run.log = readFile(dir / "data" / "documents" / "NestoraLog.txt");
    return run;
}

/// The level settled and logged first, then the steps.
inline FieldRun runSettledField(const TempDir& dir, const LocalServer& server, const nlohmann::json& record,
                                const std::string& steps) {
    return runFieldScript(dir, server, record, "wait-settled 3000\nlog-field\n" + steps);
}

/// Every "[field] " line's JSON in the log, in order.
inline std::vector<nlohmann::json> fieldLines(const std::string& log) {
    std::vector<nlohmann::json> out;
    for (size_t at = log.find("[field] {"); at != std::string::npos; at = log.find("[field] {", at + 1)) {
        const auto end = log.find('\n', at);
        out.push_back(nlohmann::json::parse(log.substr(at + 8, end - at - 8), nullptr, false));
    }
    return out;
}

/// Stones of four colours on diagonals, so that no two neighbours match: the colour of cell
/// (row, column) as level data names it, and as `log-field` shows it.
inline const char* pairlessColour(int row, int column) {
    static const char* const names[] = {"red", "blue", "yellow", "green"};
    return names[(row % 2 == 0 ? row + column : row + column + 2) % 4];
}
inline std::string pairlessCode(int row, int column) {
    return std::string(
        1, static_cast<char>(std::toupper(static_cast<unsigned char>(*pairlessColour(row, column)))));
}

}  // namespace nestora::test
