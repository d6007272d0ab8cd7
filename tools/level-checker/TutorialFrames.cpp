/*
 * Holds what the tutorial points at on certain levels and checks that a level can show it. The
 * table is built once and looked up by level number; the check then compares one entry with the
 * level's record and with the field of a running game. What the level lacks is reported as
 * missing, while a block type the factory cannot make is reported as pending.
 */
#include "tools/level-checker/TutorialFrames.h"

#include <algorithm>
#include <cctype>

#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "tools/level-checker/LevelGame.h"

namespace nestora::levelcheck {

namespace {

// The tutorial's framings, level by level (the step's own script holds the holes and tips).
std::vector<TutorialFrame> makeFrames() {
    // Fields left out of an entry keep their defaults, and the check skips a demand that is empty,
    // zero or false. A group reads as colour, exact size, and which stone of such groups is
    // framed: {"RED", 6, 3} asks for stone 3 among red groups of exactly 6. Designators must
    // follow the order in which the struct declares its members. Since lookup takes the first
    // entry with a matching level, a second entry for the same level would go unused.
    return {
        {.level = 1,
         .lesson = "first play: a green group of exactly 14",
         .type = "green",
         .groups = {{"GREEN", 14, 1}}},
        {.level = 2,
         .lesson = "the green goal, try a click: a yellow group of exactly 16",
         .type = "green",
         .groups = {{"YELLOW", 16, 1}}},
        {.level = 3,
         .lesson = "the pink goal, save the pets: a green group of 4 and a 3rd nestling",
         .type = "pink",
         .groups = {{"GREEN", 4, 1}},
         .blockType = "nestling",
         .blockOrdinal = 3},
        {.level = 4,
         .lesson = "doubled stones: a red group of exactly 6 holding 3 red stones",
         .groups = {{"RED", 6, 3}}},
        {.level = 5,
         .lesson = "the cloud: a blue group of exactly 15, the rocket on",
         .groups = {{"BLUE", 15, 1}},
         .rocket = true},
        {.level = 8, .lesson = "the blue goal (moves panel)", .type = "blue"},
        {.level = 9,
         .lesson = "the spoon booster on a green stone",
         .groups = {{"GREEN", 1, 1}},
         .booster = "pick"},
        {.level = 12,
         .lesson = "the bomb: a red pair (5th red stone in pairs) and a 3rd bomb",
         .groups = {{"RED", 2, 5}},
         .blockType = "bomb",
         .blockOrdinal = 3},
        {.level = 14, .lesson = "the ball block", .blockType = "ball", .blockOrdinal = 1},
        {.level = 16,
         .lesson = "the sugar net: window blocks 38 to 42 and 5 blocks under a grid",
         .grids = 5,
         .windowBlocks = {38, 39, 40, 41, 42}},
        {.level = 19,
         .lesson = "the ball booster on the 12th red stone",
         .groups = {{"RED", 1, 12}},
         .booster = "ball"},
        {.level = 22, .lesson = "the nippers on 5 grids", .grids = 5, .booster = "nippers"},
        {.level = 24,
         .lesson = "the egg: a 2nd egg and 5 grids",
         .blockType = "egg",
         .blockOrdinal = 2,
         .grids = 5},
        {.level = 27, .lesson = "the cloud booster", .booster = "petard"},
        {.level = 31,
         .lesson = "the key block: window blocks 66 to 69 and a 1st key",
         .blockType = "key",
         .blockOrdinal = 1,
         .windowBlocks = {66, 67, 68, 69}},
        {.level = 36,
         .lesson = "the key booster on a 5th chain",
         .blockType = "chain",
         .blockOrdinal = 5,
         .booster = "key"},
        {.level = 39, .lesson = "the yellow goal (rising rows)", .type = "yellow"},
        {.level = 40, .lesson = "the spring: a 4th spring", .blockType = "spring", .blockOrdinal = 4},
        {.level = 43,
         .lesson = "the golden frog: a 3rd frog block",
         .type = "golden",
         .blockType = "iron",
         .blockOrdinal = 3},
        {.level = 48, .lesson = "the spring booster", .booster = "spring"},
        {.level = 53,
         .lesson = "the step back: a red pair",
         .groups = {{"RED", 2, 1}},
         .booster = "stepCancel"},
        {.level = 58,
         .lesson = "the lotus on rising rows: window blocks 48, 56 and 57, a 1st lotus",
         .type = "yellow",
         .blockType = "ruby",
         .blockOrdinal = 1,
         .windowBlocks = {48, 56, 57}},
        {.level = 63,
         .lesson = "the rainbow booster on window block 49",
         .windowBlocks = {49},
         .booster = "rainbow"},
        {.level = 76, .lesson = "the upright spring: a 2nd spring", .blockType = "spring", .blockOrdinal = 2},
        {.level = 91,
         .lesson = "the many-colour group: a green group of exactly 33",
         .groups = {{"GREEN", 33, 1}}},
        {.level = 121,
         .lesson = "doubled stones under grids: yellow and blue groups of 5, 15 grids",
         .groups = {{"YELLOW", 5, 1}, {"BLUE", 5, 1}},
         .grids = 15},
        {.level = 151, .lesson = "the mould: 3 moulds", .blockType = "chestnut", .blockOrdinal = 3},
        {.level = 166, .lesson = "the paint: a 2nd paint", .blockType = "paint", .blockOrdinal = 2},
    };
}

// Blocks of the scan window under a grid, as the tutorial's grid mask counts them.
int32_t gridsInWindow(Field& field) {
    // Counts the entries of the mask whose own type is "grid", so it depends on the mask returning
    // the grid and not the block beneath it.
    int32_t n = 0;
    for (const auto& block : field.fullFieldMaskForTutorial())
        if (block->type() == "grid") ++n;
    return n;
}

std::string lowered(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool hasBooster(const nlohmann::json& record, const std::string& booster) {
    // A record without a booster list, or with something else under that key, has no boosters; it
    // is not an error here.
    if (!record.contains("boosters") || !record["boosters"].is_array()) return false;
    const auto& list = record["boosters"];
    return std::find(list.begin(), list.end(), booster) != list.end();
}

}  // namespace

const std::vector<TutorialFrame>& tutorialFrames() {
    // Built on the first call and kept until the program ends, which is why tutorialFrameOf can
    // hand out pointers into it. The vector must stay unchanged for those pointers to remain
    // valid.
    static const std::vector<TutorialFrame> frames = makeFrames();
    return frames;
}

// Gives null for a level the tutorial does not frame, so callers must test the result before
// passing it on.
const TutorialFrame* tutorialFrameOf(int32_t level) {
    for (const auto& f : tutorialFrames())
        if (f.level == level) return &f;
    return nullptr;
}

// Asks the factory itself instead of keeping a list of known types, so a type counts as built as
// soon as the factory returns a block for it.
bool blockTypeBuilt(const std::string& type) {
    auto block = BlockFactory::create(nlohmann::json{{"type", type}, {"color", "red"}}, 0, false);
    return block != nullptr;
}

// The checks do not stop at the first failure, so one call reports everything the level lacks. The
// field is read as it stands, so the answer holds for the dealt level only if no move has been
// played on the game. The record must be a JSON object, since value throws on other kinds.
FrameCheck checkTutorialFrame(const TutorialFrame& frame, const nlohmann::json& record, LevelGame& game) {
    FrameCheck out;
    // An entry without a type accepts whatever the record holds. A record without one reads as an
    // empty string and fails an entry that names a type.
    if (!frame.type.empty() && record.value("type", "") != frame.type)
        out.missing.push_back("the tutorial needs a " + frame.type + " level");
    for (const auto& g : frame.groups) {
        auto framed =
            game.field().getMaskBlockForTutorial("stone", std::vector<std::string>{g.colour}, g.size, g.k);
        // No result and an empty result both mean that the field has no such stone. For {"RED", 6,
        // 3} the message names stone 3 of the red groups of exactly 6.
        if (!framed || framed->empty())
            out.missing.push_back("the tutorial frames stone " + std::to_string(g.k) + " of the " +
                                  lowered(g.colour) + " groups of exactly " + std::to_string(g.size) +
                                  ", which the field lacks");
    }
    if (!frame.blockType.empty()) {
        // Asked before the field is searched, because a field cannot hold a block that the factory
        // cannot make. Without this step such a level would be blamed for lacking the block, when
        // it only has to wait for it.
        if (!blockTypeBuilt(frame.blockType)) {
            out.pending.push_back(frame.blockType + " " + std::to_string(frame.blockOrdinal) +
                                  " (the block is not built yet)");
        } else {
            // Frames by block type carry just an ordinal, so no colours and a size of 0 are
            // passed.
            auto framed =
                game.field().getMaskBlockForTutorial(frame.blockType, std::nullopt, 0, frame.blockOrdinal);
            if (!framed || framed->empty())
                out.missing.push_back("the tutorial frames " + frame.blockType + " " +
                                      std::to_string(frame.blockOrdinal) + ", which the field lacks");
        }
    }
    // The number is a minimum: with 5 asked for, a field with 4 is reported and one with 7 passes.
    if (frame.grids > 0)
        if (const int32_t grids = gridsInWindow(game.field()); grids < frame.grids)
            out.missing.push_back("the tutorial frames " + std::to_string(frame.grids) +
                                  " blocks under a grid, the field has " + std::to_string(grids));
    if (!frame.windowBlocks.empty()) {
        const auto window = game.field().fullFieldMaskForTutorial();
        // Positions count from 0, so window block 42 needs a window of at least 43 blocks. Each
        // position out of range gets its own message.
        for (int32_t position : frame.windowBlocks)
            if (position >= static_cast<int32_t>(window.size()))
                out.missing.push_back("the tutorial frames window block " + std::to_string(position) +
                                      ", the window holds " + std::to_string(window.size()));
    }
    // A record without the key counts as having no rocket.
    if (frame.rocket && !record.value("hasRocket", false))
        out.missing.push_back("the tutorial frames the cloud: \"hasRocket\" must be true");
    if (!frame.booster.empty() && !hasBooster(record, frame.booster))
        out.missing.push_back("the tutorial teaches the booster \"" + frame.booster +
                              "\", absent from \"boosters\"");
    return out;
}

}  // namespace nestora::levelcheck
