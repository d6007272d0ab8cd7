#pragma once
// A level-data file of a playable blue level, for scripts that play a level through its screen.

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora::test {

/// A blue level of `moves` moves: a red group of 20 stones at the bottom (rows 7 and 8, and
/// row 6 in columns 0 and 1), a blue group of 8 above it in columns 2 to 8 (row 3, and row 2 in
/// column 2), which falls as one when the red group goes; the rest a chequer of yellow and green.
inline nlohmann::json blueLevel(int moves = 7) {
    nlohmann::json cells = nlohmann::json::array();
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            std::string colour = (r + c) % 2 == 0 ? "yellow" : "green";
            if (r >= 7 || (r == 6 && c < 2)) colour = "red";
            if ((r == 3 && c >= 2) || (r == 2 && c == 2)) colour = "blue";
            cells.push_back({{"type", "stone"}, {"color", colour}});
        }
    return {{"type", "blue"},
            {"height", 9},
            {"steps", moves},
            {"eggsCount", 0},
            {"starPoints", {4500, 3000, 1000}},
            {"fieldData", cells}};
}

/// Writes `blueLevel(moves)` to `path` and gives the path back as text.
inline std::string writeBlueLevel(const std::filesystem::path& path, int moves = 7) {
    std::ofstream(path) << blueLevel(moves).dump();
    return path.string();
}

}  // namespace nestora::test
