#pragma once
// What a level's data may hold that no field can build, and what stands in for it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

/// Level data is outside input: a height beyond the field's limit, colours no stone shows and
/// random special blocks of no known type each cost one log line and are replaced by what
/// keeps the level playable (the limit, the stones' own colours, a plain stone).
class LevelDataRepair final {
public:
    LevelDataRepair() = delete;

    /// The most rows a level builds.
    static constexpr int32_t MAX_HEIGHT = 100;

    /// Whether a cell may name this block type.
    static bool isBlockType(const std::string& type);
    /// Whether a stone can show this colour (any letter case; "ORANGE" is read as yellow).
    static bool isStoneColour(const nlohmann::json& colour);
    /// The height cut to 0..MAX_HEIGHT.
    static int32_t height(int32_t height);
    /// The level's colours without those no stone shows; none left gives none (the default palette).
    static std::optional<std::vector<std::string>> colours(const std::vector<std::string>& colours);
    /// A value of the data as a log line shows it: one line, at most 60 characters.
    static std::string shown(const nlohmann::json& value);
    /// The random special blocks with each entry of an unknown type (or bad colour) replaced by
    /// a plain stone of `colour`, its weight kept.
    static nlohmann::json randomBlocks(const nlohmann::json& entries, const std::string& colour);
    /// Forgets which repairs were told (each is told once a run).
    static void resetForTests();
};

}  // namespace nestora
