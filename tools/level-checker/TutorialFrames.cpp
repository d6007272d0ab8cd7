#include "tools/level-checker/TutorialFrames.h"

#include <algorithm>
#include <cctype>

#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"
#include "tools/level-checker/LevelGame.h"

namespace nestora::levelcheck {

namespace {

TutorialFrame frame(int32_t level, std::string lesson) {
    TutorialFrame f;
    f.level = level;
    f.lesson = std::move(lesson);
    return f;
}

std::vector<TutorialFrame> makeFrames() {
    std::vector<TutorialFrame> all;
    auto add = [&all](TutorialFrame f) { all.push_back(std::move(f)); };
    {
        auto f = frame(1, "first play: a green group of exactly 14");
        f.type = "green";
        f.groups = {{"GREEN", 14, 1}};
        add(f);
    }
    {
        auto f = frame(2, "the green goal, try a click: a yellow group of exactly 16");
        f.type = "green";
        f.groups = {{"YELLOW", 16, 1}};
        add(f);
    }
    {
        auto f = frame(3, "the pink goal, save the pets: a green group of 4 and a 3rd nestling");
        f.type = "pink";
        f.groups = {{"GREEN", 4, 1}};
        f.blockType = "nestling";
        f.blockOrdinal = 3;
        add(f);
    }
    {
        auto f = frame(4, "doubled stones: a red group of exactly 6 holding 3 red stones");
        f.groups = {{"RED", 6, 3}};
        add(f);
    }
    {
        auto f = frame(5, "the cloud: a blue group of exactly 15, the rocket on");
        f.groups = {{"BLUE", 15, 1}};
        f.rocket = true;
        add(f);
    }
    {
        auto f = frame(8, "the blue goal (moves panel)");
        f.type = "blue";
        add(f);
    }
    {
        auto f = frame(9, "the spoon booster on a green stone");
        f.groups = {{"GREEN", 1, 1}};
        f.booster = "pick";
        add(f);
    }
    {
        auto f = frame(12, "the bomb: a red pair (5th red stone in pairs) and a 3rd bomb");
        f.groups = {{"RED", 2, 5}};
        f.blockType = "bomb";
        f.blockOrdinal = 3;
        add(f);
    }
    {
        auto f = frame(14, "the ball block");
        f.blockType = "ball";
        f.blockOrdinal = 1;
        add(f);
    }
    {
        auto f = frame(16, "the sugar net: 5 blocks under a grid");
        f.grids = 5;
        add(f);
    }
    {
        auto f = frame(19, "the ball booster on the 12th red stone");
        f.groups = {{"RED", 1, 12}};
        f.booster = "ball";
        add(f);
    }
    {
        auto f = frame(22, "the nippers on 5 grids");
        f.grids = 5;
        f.booster = "nippers";
        add(f);
    }
    {
        auto f = frame(24, "the egg: a 2nd egg and 5 grids");
        f.blockType = "egg";
        f.blockOrdinal = 2;
        f.grids = 5;
        add(f);
    }
    {
        auto f = frame(27, "the cloud booster");
        f.booster = "petard";
        add(f);
    }
    {
        auto f = frame(31, "the key block");
        f.blockType = "key";
        f.blockOrdinal = 1;
        add(f);
    }
    {
        auto f = frame(36, "the key booster on a 5th chain");
        f.blockType = "chain";
        f.blockOrdinal = 5;
        f.booster = "key";
        add(f);
    }
    {
        auto f = frame(39, "the yellow goal (rising rows)");
        f.type = "yellow";
        add(f);
    }
    {
        auto f = frame(40, "the spring: a 4th spring");
        f.blockType = "spring";
        f.blockOrdinal = 4;
        add(f);
    }
    {
        auto f = frame(43, "the golden frog: a 3rd frog block");
        f.type = "golden";
        f.blockType = "iron";
        f.blockOrdinal = 3;
        add(f);
    }
    {
        auto f = frame(48, "the spring booster");
        f.booster = "spring";
        add(f);
    }
    {
        auto f = frame(53, "the step back: a red pair");
        f.groups = {{"RED", 2, 1}};
        f.booster = "stepCancel";
        add(f);
    }
    {
        auto f = frame(63, "the rainbow booster");
        f.booster = "rainbow";
        add(f);
    }
    {
        auto f = frame(76, "the upright spring: a 2nd spring");
        f.blockType = "spring";
        f.blockOrdinal = 2;
        add(f);
    }
    {
        auto f = frame(91, "the many-colour group: a green group of exactly 33");
        f.groups = {{"GREEN", 33, 1}};
        add(f);
    }
    {
        auto f = frame(121, "doubled stones under grids: yellow and blue groups of 5, 15 grids");
        f.groups = {{"YELLOW", 5, 1}, {"BLUE", 5, 1}};
        f.grids = 15;
        add(f);
    }
    {
        auto f = frame(151, "the mould: 3 moulds");
        f.blockType = "chestnut";
        f.blockOrdinal = 3;
        add(f);
    }
    {
        auto f = frame(166, "the paint: a 2nd paint");
        f.blockType = "paint";
        f.blockOrdinal = 2;
        add(f);
    }
    return all;
}

int32_t gridsInRecord(const nlohmann::json& record) {
    int32_t n = 0;
    if (!record.contains("fieldData") || !record["fieldData"].is_array()) return 0;
    for (const auto& cell : record["fieldData"])
        if (cell.is_object() && cell.contains("states") && cell["states"].is_array())
            for (const auto& s : cell["states"])
                if (s == "grid") ++n;
    return n;
}

std::string lowered(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool hasBooster(const nlohmann::json& record, const std::string& booster) {
    if (!record.contains("boosters") || !record["boosters"].is_array()) return false;
    const auto& list = record["boosters"];
    return std::find(list.begin(), list.end(), booster) != list.end();
}

}  // namespace

const std::vector<TutorialFrame>& tutorialFrames() {
    static const std::vector<TutorialFrame> frames = makeFrames();
    return frames;
}

const TutorialFrame* tutorialFrameOf(int32_t level) {
    for (const auto& f : tutorialFrames())
        if (f.level == level) return &f;
    return nullptr;
}

bool blockTypeBuilt(const std::string& type) {
    auto block = BlockFactory::create(nlohmann::json{{"type", type}, {"color", "red"}}, 0, false);
    return block && !dynamic_cast<PlaceholderBlock*>(block.get());
}

FrameCheck checkTutorialFrame(const TutorialFrame& frame, const nlohmann::json& record, LevelGame& game) {
    FrameCheck out;
    if (!frame.type.empty() && record.value("type", "") != frame.type)
        out.missing.push_back("the tutorial needs a " + frame.type + " level");
    for (const auto& g : frame.groups) {
        auto framed =
            game.field().getMaskBlockForTutorial("stone", std::vector<std::string>{g.colour}, g.size, g.k);
        if (!framed || framed->empty())
            out.missing.push_back("the tutorial frames stone " + std::to_string(g.k) + " of the " +
                                  lowered(g.colour) + " groups of exactly " + std::to_string(g.size) +
                                  ", which the field lacks");
    }
    if (!frame.blockType.empty()) {
        if (!blockTypeBuilt(frame.blockType)) {
            out.pending.push_back(frame.blockType + " " + std::to_string(frame.blockOrdinal) +
                                  " (the block is not built yet)");
        } else {
            auto framed =
                game.field().getMaskBlockForTutorial(frame.blockType, std::nullopt, 0, frame.blockOrdinal);
            if (!framed || framed->empty())
                out.missing.push_back("the tutorial frames " + frame.blockType + " " +
                                      std::to_string(frame.blockOrdinal) + ", which the field lacks");
        }
    }
    if (frame.grids > 0 && gridsInRecord(record) < frame.grids)
        out.pending.push_back(std::to_string(frame.grids) + " grids (the overlay is not built yet)");
    if (frame.rocket && !record.value("hasRocket", false))
        out.missing.push_back("the tutorial frames the cloud: \"hasRocket\" must be true");
    if (!frame.booster.empty() && !hasBooster(record, frame.booster))
        out.missing.push_back("the tutorial teaches the booster \"" + frame.booster +
                              "\", absent from \"boosters\"");
    return out;
}

}  // namespace nestora::levelcheck
