#pragma once
// A block description the factory builds blocks from, and the helpers over such records.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

class Block;

/// The typed form of a block record ("type", "color", "states", "multiply", "currentState",
/// "colors", "oldIndex"). The keyed JSON form is what level data and snapshots use.
class BlockInfo {
public:
    explicit BlockInfo(std::string type, std::optional<std::string> color = std::nullopt,
                       std::optional<std::vector<std::string>> states = std::nullopt, int32_t multiply = 0,
                       std::optional<std::string> currentState = std::nullopt,
                       std::optional<std::vector<std::string>> colors = std::nullopt);

    /// The keyed record of these values.
    nlohmann::json toRecord() const;
    BlockInfo clone() const { return *this; }
    int32_t oldIndex() const { return oldIndex_; }

    /// A record of a live block. "states" and "currentState" hold the state kinds (plain
    /// JSON, never the live state objects), so a later peel of the block cannot change it.
    static nlohmann::json createFromBlock(const Block& block);
    /// New neighbour-aware colours for a record about to be built at `cell`: every entry of
    /// "colors", else "color" drawn for the cell to the right. Changes the record in place.
    static nlohmann::json& setRandomColorAsSmart(nlohmann::json& record, int32_t cell);

    std::string type;
    std::optional<std::string> color;
    std::optional<std::vector<std::string>> states;
    int32_t multiply = 0;
    std::optional<std::string> currentState;
    std::optional<std::vector<std::string>> colors;

private:
    int32_t oldIndex_ = 0;
};

}  // namespace nestora
