/*
 * Checks pieces of level data against the block types and stone colours the game knows, and gives
 * back a usable value for each. LevelInfo's constructor passes its height, colours and random
 * blocks through here. The calls share one static set of log lines already written, so reading the
 * same record again repeats the repair but not the message.
 */
#include "game/figures/levels/LevelDataRepair.h"

#include <algorithm>
#include <set>

#include "game/config/BlockType.h"
#include "game/config/StoneColor.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

const std::vector<std::string>& stoneColours() {
    // The five playable colours, the grey stone (it has its pictures) and orange, read as yellow.
    static const std::vector<std::string> colours{StoneColor::RED,   StoneColor::BLUE,  StoneColor::YELLOW,
                                                  StoneColor::PINK,  StoneColor::GREEN, StoneColor::GREY,
                                                  StoneColor::ORANGE};
    return colours;
}

// A record without a colour passes, but one without a type does not; a colour that is present must
// be a known one, so null fails.
bool sound(const nlohmann::json& record) {
    if (!record.is_object()) return false;
    const auto type = record.find("type");
    if (type == record.end() || !type->is_string() || !LevelDataRepair::isBlockType(type->get<std::string>()))
        return false;
    if (const auto colour = record.find("color");
        colour != record.end() && !LevelDataRepair::isStoneColour(*colour))
        return false;
    return true;
}

// The start dialog and the level screen both read a level's record: a repair of the record is
// told once, not at each reading.
std::set<std::string>& told() {
    static std::set<std::string> lines;
    return lines;
}

void tellOnce(const std::string& line) {
    // Bounds the memory used by the set: when it holds 1000 lines it is emptied, after which an
    // old line can be logged once more.
    constexpr size_t MAX_TOLD = 1000;
    if (told().size() >= MAX_TOLD) told().clear();
    // insert reports whether the line was new, so the lookup and the storing are one step.
    if (told().insert(line).second) Log::add(line);
}

const vexel::TestReset resetsTold{vexel::ResetStage::Services, &LevelDataRepair::resetForTests};

}  // namespace

void LevelDataRepair::resetForTests() {
    told().clear();
}

// Non-ASCII characters and line breaks come out as escapes, which keeps the text on one line and
// lets it be cut at any byte without splitting a character. Invalid UTF-8 is replaced; by default
// dump would throw on it.
std::string LevelDataRepair::shown(const nlohmann::json& value) {
    // Outside text in a log line: bounded, one line.
    std::string text = value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    // 57 characters plus three dots make exactly 60.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// The comparison is exact, so letter case matters here, unlike for colours. The list is built on
// the first call and kept.
bool LevelDataRepair::isBlockType(const std::string& type) {
    // Ground, block and none are words of the rules, not cells.
    static const std::vector<std::string> cells = [] {
        auto all = BlockType::all();
        std::erase_if(all, [](const std::string& t) {
            return t == BlockType::GROUND || t == BlockType::BLOCK || t == BlockType::NONE;
        });
        return all;
    }();
    return std::find(cells.begin(), cells.end(), type) != cells.end();
}

bool LevelDataRepair::isStoneColour(const nlohmann::json& colour) {
    if (!colour.is_string()) return false;
    const auto& known = stoneColours();
    return std::find(known.begin(), known.end(), GameUtils::upperCase(colour.get<std::string>())) !=
           known.end();
}

// A height of 150 gives 100 and a log line; -3 gives 0 without one.
int32_t LevelDataRepair::height(int32_t height) {
    if (height > MAX_HEIGHT) {
        tellOnce("[LevelInfo] level height " + std::to_string(height) + " cut to " +
                 std::to_string(MAX_HEIGHT));
        return MAX_HEIGHT;
    }
    return std::max(0, height);
}

// Expects upper-case names, which LevelInfo prepares, because ORANGE is compared exactly. RED,
// ORANGE and an unknown name give RED and YELLOW, with one reported as left out. Order and
// duplicates are kept.
std::optional<std::vector<std::string>> LevelDataRepair::colours(const std::vector<std::string>& colours) {
    std::vector<std::string> kept;
    for (const auto& c : colours)
        if (isStoneColour(c)) kept.push_back(c == StoneColor::ORANGE ? StoneColor::YELLOW : c);
    if (kept.size() != colours.size())
        tellOnce("[LevelInfo] " + std::to_string(colours.size() - kept.size()) +
                 " level colours are none of the stones' colours: left out");
    // A result that is present therefore has at least one colour, which LevelInfo relies on when
    // it takes the front one.
    if (kept.empty()) return std::nullopt;
    return kept;
}

// The output has as many entries as the input, in the same order. An entry is either a block
// record itself or a wrapper with the record under "data", and sound entries pass unchanged in
// either form.
nlohmann::json LevelDataRepair::randomBlocks(const nlohmann::json& entries, const std::string& colour) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& entry : entries) {
        const bool wrapped = entry.is_object() && entry.contains("data");
        const nlohmann::json& record = wrapped ? entry["data"] : entry;
        if (sound(record)) {
            out.push_back(entry);
            continue;
        }
        tellOnce("[LevelInfo] random block " + shown(record) +
                 " is no block the field can build: a stone in its place");
        const nlohmann::json stone{{"type", BlockType::STONE}, {"color", colour}};
        // The entry's weight stays, so the other entries keep their chances.
        if (wrapped || (entry.is_object() && entry.contains("chance"))) {
            // Copying the entry keeps its other keys: a wrapper with an unknown type and a chance
            // of 5 becomes a stone with a chance of 5. An entry with a chance but no "data" gains
            // one.
            nlohmann::json kept = entry;
            kept["data"] = stone;
            out.push_back(kept);
        } else {
            out.push_back(stone);
        }
    }
    return out;
}

}  // namespace nestora
