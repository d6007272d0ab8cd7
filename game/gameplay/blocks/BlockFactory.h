#pragma once
// Turns block records into blocks, and draws the level's random special blocks.

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

namespace nestora {

class Block;

/// Builds the block a record names at a cell: colours normalised (upper case, "ORANGE" read as
/// "YELLOW", "colors" from "color"), overlay states applied, "addBlock" announced for every
/// countable block. A record the field cannot build (a type outside the table or not text, a
/// colour no stone shows) is logged once and built as a plain stone, or with a colour of the
/// level in place of the bad one, so a bad level file never leaves a hole.
class BlockFactory final {
public:
    BlockFactory() = delete;

    /// `record` is changed in place by the normalisation; null gives a stone of a
    /// neighbour-aware random colour.
    static std::shared_ptr<Block> create(nlohmann::json* record, int32_t index, bool notify = true);
    static std::shared_ptr<Block> create(nlohmann::json record, int32_t index, bool notify = true) {
        return create(&record, index, notify);
    }
    /// An index of the running level's random special blocks drawn by weight, or -1.
    static int32_t getRandomBlockIndex();
    /// The same draw over a given list of entries.
    static int32_t getRandomBlockIndex(const nlohmann::json& entries);
    /// A deep copy of entry i (of its "data" when it has that key); -1 gives a red stone.
    static nlohmann::json getRandomBlocObjectInIndex(int32_t i);

private:
    static std::shared_ptr<Block> byType(const std::string& type, const nlohmann::json& record,
                                         int32_t index);
    static void normaliseColours(nlohmann::json& record);
    static void applyStates(Block& block, const nlohmann::json& record);
};

}  // namespace nestora
