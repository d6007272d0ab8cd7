/*
 * Produces keyed JSON records from typed values or from a live block, and recolours such records
 * in place. Optional values that are unset, and a multiplier of 0, are left out rather than
 * written as null, so a reader has to test for those keys.
 */
#include "game/gameplay/data/BlockInfo.h"

#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gameplay/states/StateBase.h"
#include "game/utils/GameUtils.h"

namespace nestora {

BlockInfo::BlockInfo(std::string type, std::optional<std::string> color,
                     std::optional<std::vector<std::string>> states, int32_t multiply,
                     std::optional<std::string> currentState, std::optional<std::vector<std::string>> colors)
    : type(std::move(type)),
      color(std::move(color)),
      states(std::move(states)),
      multiply(multiply),
      currentState(std::move(currentState)),
      colors(std::move(colors)) {}

nlohmann::json BlockInfo::toRecord() const {
    nlohmann::json r = {{"type", type}};
    if (color) r["color"] = *color;
    if (states) r["states"] = *states;
    if (multiply != 0) r["multiply"] = multiply;
    if (currentState) r["currentState"] = *currentState;
    if (colors) r["colors"] = *colors;
    if (oldIndex_ != 0) r["oldIndex"] = oldIndex_;
    return r;
}

nlohmann::json BlockInfo::createFromBlock(const Block& block) {
    nlohmann::json r = nlohmann::json::object();
    // Colours are reached through the interface, so a block that does not implement it gets
    // neither colour key.
    if (const auto* coloured = dynamic_cast<const IActivatingByColor*>(&block)) {
        if (!coloured->colors().empty()) r["colors"] = coloured->colors();
        // color() is called twice, and on a many-colour stone each call makes its own random pick.
        // Taking a record of one therefore uses two draws and stores the second.
        if (!coloured->color().empty()) r["color"] = coloured->color();
    }
    if (!block.realType().empty()) r["type"] = block.realType();
    if (block.states()) {
        nlohmann::json kinds = nlohmann::json::array();
        for (const auto& s : *block.states()) kinds.push_back(s->type());
        r["states"] = kinds;
    }
    if (block.multiplyValue() != 0) r["multiply"] = block.multiplyValue();
    if (block.currentState()) r["currentState"] = block.currentState()->type();
    r["index"] = block.index();
    r["oldIndex"] = block.oldIndex();
    return r;
}

nlohmann::json& BlockInfo::setRandomColorAsSmart(nlohmann::json& record, int32_t cell) {
    if (!record.is_object()) return record;
    // The presence of "colors" decides the branch: even if it is not an array, "color" stays
    // untouched.
    if (record.contains("colors")) {
        if (record["colors"].is_array())
            for (auto& c : record["colors"]) c = GameUtils::getRandomColorForBlock(cell);
    } else if (record.contains("color")) {
        // For cell 4 a lone colour is drawn with 5, while list entries are each drawn with 4.
        record["color"] = GameUtils::getRandomColorForBlock(cell + 1);
    }
    return record;
}

}  // namespace nestora
