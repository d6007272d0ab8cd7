/*
 * Turns a json record into a block ready for its cell. create repairs the record, may swap a
 * random stone for one of the running level's special blocks, normalises the colours, lets byType
 * pick the class and then sets cell, overlay states and old index. Each record that fails along
 * the way ends as a stone, so create returns a block for every input. The special blocks come from
 * a weighted draw on the gameplay random generator, which can also be run on its own.
 */
#include "game/gameplay/blocks/BlockFactory.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/config/BlockType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/LevelDataRepair.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Ball.h"
#include "game/gameplay/blocks/Bomb.h"
#include "game/gameplay/blocks/Cage.h"
#include "game/gameplay/blocks/Chain.h"
#include "game/gameplay/blocks/Egg.h"
#include "game/gameplay/blocks/Frog.h"
#include "game/gameplay/blocks/Key.h"
#include "game/gameplay/blocks/Locked.h"
#include "game/gameplay/blocks/Mould.h"
#include "game/gameplay/blocks/Nestling.h"
#include "game/gameplay/blocks/Paint.h"
#include "game/gameplay/blocks/Ruby.h"
#include "game/gameplay/blocks/Spring.h"
#include "game/gameplay/blocks/Static.h"
#include "game/gameplay/blocks/Stone.h"
#include "game/gameplay/blocks/StoneManyColor.h"
#include "game/gameplay/data/BlockInfo.h"
#include "game/gameplay/states/StateBase.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {

const nlohmann::json RED_STONE = {{"color", "red"}, {"type", "stone"}};

std::shared_ptr<LevelInfo> runningLevel() {
    auto field = Field::instance();
    return field ? field->levelInfo() : nullptr;
}

nlohmann::json randomStone(int32_t index) {
    const std::string c = GameUtils::getRandomColorForBlock(index);
    return {{"type", "stone"}, {"color", c}, {"colors", {c}}};
}

// A level's random special block in place of a "random_color_stone" cell, when it gives one.
std::optional<nlohmann::json> specialInsteadOfStone(int32_t index) {
    // Without a running level, or when the level's own conditions say no, the cell keeps its plain
    // random stone.
    auto level = runningLevel();
    if (!level || !level->validCalculateSpecialBlock() || !level->useSpecialBlock) return std::nullopt;
    // The percentage is the chance of going on: with 30, a roll below 70 leaves the stone, so
    // about 30 in 100 cells reach the draw. At 0 or less this gate is skipped and the draw alone
    // decides.
    if (level->pracentSpecialBlock > 0 &&
        GameRandom::gameplay().unit() * 100 < 100 - static_cast<double>(level->pracentSpecialBlock))
        return std::nullopt;
    const int32_t i = BlockFactory::getRandomBlockIndex();
    // A draw of -1 gives the red stone here, not an empty result. Any other index is within the
    // list, because the draw returns -1 for a missing or empty one. The entry is a copy, so
    // colouring it leaves the level's list unchanged.
    nlohmann::json entry = i == -1 ? RED_STONE : (*level->randomBlock)[static_cast<size_t>(i)];
    BlockInfo::setRandomColorAsSmart(entry, index);
    if (entry.is_object() && entry.contains("data")) return entry["data"];
    return entry;
}

// The record's type when it is text, else none.
std::string typeOf(const nlohmann::json& record) {
    const auto type = record.find("type");
    return type != record.end() && type->is_string() ? type->get<std::string>() : std::string();
}

// A record the field cannot build (a type that is no text or no block, a colour no stone shows)
// is made playable in place: a plain stone of the level's colours, or the colour replaced.
// One log line per cell.
void repair(nlohmann::json& record, int32_t index) {
    // The type is judged first, because an unknown one replaces the whole record, including its
    // states and old index, and leaves no colours to check.
    const std::string type = typeOf(record);
    if (!LevelDataRepair::isBlockType(type)) {
        const auto given = record.find("type");
        Log::add("[BlockFactory] cell " + std::to_string(index) + ": block type " +
                 (given == record.end() ? std::string("missing") : LevelDataRepair::shown(*given)) +
                 " is unknown: a stone in its place");
        record = randomStone(index);
        return;
    }
    std::vector<std::string> bad;
    if (const auto colour = record.find("color");
        colour != record.end() && !LevelDataRepair::isStoneColour(*colour)) {
        bad.push_back(LevelDataRepair::shown(*colour));
        *colour = GameUtils::getRandomColorForBlock(index);
    }
    if (const auto colours = record.find("colors"); colours != record.end()) {
        if (!colours->is_array()) {
            bad.push_back(LevelDataRepair::shown(*colours));
            // With the unusable list gone, normaliseColours can build a new one from "color" when
            // the record has it.
            record.erase(colours);
        } else {
            for (auto& c : *colours)
                if (!LevelDataRepair::isStoneColour(c)) {
                    bad.push_back(LevelDataRepair::shown(c));
                    c = GameUtils::getRandomColorForBlock(index);
                }
        }
    }
    if (bad.empty()) return;
    std::string list;
    for (const auto& b : bad) list += (list.empty() ? "" : ", ") + b;
    Log::add("[BlockFactory] cell " + std::to_string(index) + ": colour " + list +
             " is none of the stones' colours: a colour of the level in its place");
}

}  // namespace

// Runs before byType, so the block constructors see the normalised names. For example, "orange"
// becomes "YELLOW", and a record without "colors" then gets the list ["YELLOW"]. An existing list
// is kept and only put in upper case.
void BlockFactory::normaliseColours(nlohmann::json& record) {
    if (record.contains("colors") && record["colors"].is_array())
        for (auto& c : record["colors"])
            if (c.is_string()) c = GameUtils::upperCase(c.get<std::string>());
    if (record.contains("color") && record["color"].is_string()) {
        std::string c = GameUtils::upperCase(record["color"].get<std::string>());
        if (c == "ORANGE") c = "YELLOW";
        record["color"] = c;
        if (!record.contains("colors")) record["colors"] = nlohmann::json::array({c});
    }
}

// Gives null for a type outside the table, which create turns into a stone. A random colour stone
// ignores its record and takes a fresh colour for the cell.
std::shared_ptr<Block> BlockFactory::byType(const std::string& type, const nlohmann::json& r, int32_t index) {
    if (type == BlockType::EGG) return std::make_shared<Egg>(r);
    if (type == BlockType::BALL) return std::make_shared<Ball>(r);
    if (type == BlockType::BOMB) return std::make_shared<Bomb>(r);
    if (type == BlockType::CHAIN) return std::make_shared<Chain>(r);
    if (type == BlockType::MOULD) return std::make_shared<Mould>(r);
    if (type == BlockType::NESTLING) return std::make_shared<Nestling>(r);
    if (type == BlockType::EMPTY_BOX) return std::make_shared<Cage>(r);
    if (type == BlockType::IRON) return std::make_shared<Frog>(r);
    if (type == BlockType::KEY) return std::make_shared<Key>(r);
    if (type == BlockType::RUBY) return std::make_shared<Ruby>(r);
    if (type == BlockType::SPRING) return std::make_shared<Spring>(r);
    if (type == BlockType::STONE) return std::make_shared<Stone>(r);
    if (type == BlockType::STATIC) return std::make_shared<Static>(r);
    if (type == BlockType::LOCKED) return std::make_shared<Locked>(r);
    if (type == BlockType::PAINT) return std::make_shared<Paint>(r);
    if (type == BlockType::RANDOM_COLOR_STONE) return std::make_shared<Stone>(randomStone(index));
    if (type == BlockType::STONE_MANY_COLORS) return std::make_shared<StoneManyColor>(r);
    return nullptr;
}

void BlockFactory::applyStates(Block& block, const nlohmann::json& record) {
    const auto states = record.find("states");
    const bool hasStates = states != record.end() && states->is_array();
    // "currentState" marks a saved block: its states are put straight into the stack and the top
    // place, without going through addState. Names that createState does not know are skipped.
    if (auto current = record.find("currentState"); current != record.end() && current->is_string()) {
        // A snapshot: fresh states of the kinds it holds, the stacked ones first.
        if (hasStates)
            for (const auto& s : *states)
                if (s.is_string())
                    if (auto state = Block::createState(s.get<std::string>()))
                        block.stackForFill().push_back(state);
        if (auto state = Block::createState(current->get<std::string>())) block.setCurrentState(state);
        return;
    }
    // A level record lists only overlays, which addState puts on one by one in the order of the
    // list.
    if (hasStates)
        for (const auto& s : *states)
            if (s.is_string()) block.addState(s.get<std::string>());
}

std::shared_ptr<Block> BlockFactory::create(nlohmann::json* given, int32_t index, bool notify) {
    std::shared_ptr<Block> block;
    nlohmann::json fallback;
    // Anything but an object is treated like null and ends as a random stone.
    nlohmann::json* record = given && given->is_object() ? given : nullptr;
    if (record) {
        repair(*record, index);
        if (typeOf(*record) == BlockType::RANDOM_COLOR_STONE)
            if (auto special = specialInsteadOfStone(index)) {
                // From here on the work is done on a copy, so the special block's data is not
                // written into the caller's record.
                fallback = *special;
                // The cell's overlays and old index survive the swap, unless the special entry
                // brings its own.
                for (const char* key : {"states", "oldIndex"})
                    if (record->contains(key) && !fallback.contains(key)) fallback[key] = (*record)[key];
                record = &fallback;
                // The entry comes from the level's list and has not been through the first repair.
                // If it is itself a random colour stone, there is no second draw: byType makes it
                // a stone.
                if (fallback.is_object()) repair(fallback, index);
            }
        if (!record->is_object()) {
            fallback = randomStone(index);
            record = &fallback;
        }
        normaliseColours(*record);
        block = byType(typeOf(*record), *record, index);
        if (!block) {  // repair() leaves only the table's types; a stone all the same
            fallback = randomStone(index);
            record = &fallback;
            block = std::make_shared<Stone>(fallback);
        }
    } else {
        fallback = randomStone(index);
        record = &fallback;
        block = std::make_shared<Stone>(fallback);
    }
    // gotoXYasIndex takes no argument, so the cell must be stored first.
    block->setIndex(index);
    block->gotoXYasIndex();
    applyStates(*block, *record);
    // Zero counts as no old index, and the block's own value is then left alone.
    if (auto old = record->find("oldIndex"); old != record->end() && old->is_number_integer() && *old != 0)
        block->setOldIndex(old->get<int32_t>());
    if (notify && !GameUtils::typeIsStatic(block->realType()))
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ADD_BLOCK, false,
                                                                 nlohmann::json{{"type", block->realType()}});
    block->setDefaultHeight(static_cast<int32_t>(block->height()));
    block->setDefaultWidth(static_cast<int32_t>(block->width()));
    // Read after applyStates, so a block under an overlay does not get the jelly permission here.
    if (!block->currentState()) block->mayPlayJelly = true;
    return block;
}

int32_t BlockFactory::getRandomBlockIndex() {
    auto level = runningLevel();
    if (!level || !level->randomBlock) return -1;
    return getRandomBlockIndex(*level->randomBlock);
}

// Each entry rolls a random share of its chance and the highest roll wins, unless the roll for
// "none" is higher. With chances 30 and 50 and random values 0.5, 0.4 and 0.9, the rolls are 15
// and 20, and the rest of 20 gives 18 for "none": index 1 wins. Chances that add up to 100 or more
// leave "none" no way to win.
int32_t BlockFactory::getRandomBlockIndex(const nlohmann::json& entries) {
    if (!entries.is_array() || entries.empty()) return -1;
    auto chanceOf = [](const nlohmann::json& e) -> std::optional<double> {
        if (!e.is_object() || !e.contains("chance") || !e["chance"].is_number()) return std::nullopt;
        return e["chance"].get<double>();
    };
    auto& random = GameRandom::gameplay();
    // The first entry decides the mode: without a numeric chance there, all entries are equally
    // likely. Three entries and a value of 0.7 give floor(2.1), index 2. The upper bound keeps the
    // index in the list should the value reach 1.
    if (!chanceOf(entries[0]))
        return std::min(
            static_cast<int32_t>(entries.size()) - 1,
            static_cast<int32_t>(std::floor(random.unit() * static_cast<double>(entries.size()))));
    int32_t best = 0;
    double bestRoll = 0;
    int64_t sum = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // In a weighted list an entry without a chance rolls 0 and cannot beat another roll.
        const double chance = chanceOf(entries[i]).value_or(0);
        const double roll = random.unit() * chance;
        sum += static_cast<int64_t>(std::trunc(chance));
        if (roll > bestRoll) {
            bestRoll = roll;
            best = static_cast<int32_t>(i);
        }
    }
    // The comparison is strict, so a tie goes to the entry. If all chances are 0, "none" wins
    // unless its roll truncates to 0, which leaves index 0.
    const double noneRoll = std::trunc(random.unit() * static_cast<double>(100 - sum));
    return noneRoll > bestRoll ? -1 : best;
}

nlohmann::json BlockFactory::getRandomBlocObjectInIndex(int32_t i) {
    auto level = runningLevel();
    // The bounds are checked here as well, so an index that does not fit the running level's list
    // gives the red stone.
    if (i == -1 || !level || !level->randomBlock || i < 0 ||
        i >= static_cast<int32_t>(level->randomBlock->size()))
        return RED_STONE;
    const auto& entry = (*level->randomBlock)[static_cast<size_t>(i)];
    return entry.is_object() && entry.contains("data") ? entry["data"] : entry;
}

}  // namespace nestora
