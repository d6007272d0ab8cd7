#pragma once
// A running field on a stage with the dialog manager, the hand's and the tip's built layouts,
// and a player at level 1, so tutorials are asked for, drawn and closed as in play.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/MenuTips.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/gui/tutorial/TutorialStep.h"
#include "game/utils/LangData.h"
#include "tests/game/gameplay/BoosterFixture.h"
#include "vexel/display/ImageNode.h"

namespace nestora::test {

/// A level record from rows of codes: R Y B G P stones, r y b g p stones under a grid, n
/// nestling, o bomb, k key, c chain, i iron, m mould, a ball, e egg, s spring, t paint (the
/// last four red), S static, "." empty.
inline nlohmann::json tutorialLevel(const std::vector<std::string>& rows, const std::string& type = "green") {
    static const std::map<char, nlohmann::json> codes = [] {
        std::map<char, nlohmann::json> m;
        const std::map<char, std::string> colours = {
            {'R', "red"}, {'Y', "yellow"}, {'B', "blue"}, {'G', "green"}, {'P', "pink"}};
        for (const auto& [code, colour] : colours) {
            m[code] = {{"type", "stone"}, {"color", colour}};
            m[static_cast<char>(code - 'A' + 'a')] = {
                {"type", "stone"}, {"color", colour}, {"states", nlohmann::json::array({"grid"})}};
        }
        m['n'] = {{"type", "nestling"}};
        m['o'] = {{"type", "bomb"}};
        m['k'] = {{"type", "key"}};
        m['c'] = {{"type", "chain"}};
        m['i'] = {{"type", "iron"}};
        m['m'] = {{"type", "chestnut"}};
        m['a'] = {{"type", "ball"}, {"color", "red"}};
        m['e'] = {{"type", "egg"}, {"color", "red"}};
        m['s'] = {{"type", "spring"}, {"color", "red"}};
        m['t'] = {{"type", "paint"}, {"color", "red"}};
        m['S'] = {{"type", "static"}};
        return m;
    }();
    nlohmann::json data = nlohmann::json::array();
    for (const auto& row : rows)
        for (size_t c = 0; c < 9; ++c) {
            auto it = c < row.size() ? codes.find(row[c]) : codes.end();
            data.push_back(it == codes.end() ? nlohmann::json(nullptr) : it->second);
        }
    nlohmann::json record{
        {"type", type}, {"height", rows.size()}, {"starPoints", {100, 200, 300}}, {"fieldData", data}};
    if (type == "blue") record["steps"] = 20;
    return record;
}

class TutorialTest : public BoosterTest {
protected:
    void SetUp() override {
        BoosterTest::SetUp();
        Config::my_scale = 1;
        Config::iam->setLevel(1);
        auto built = ScreenSources::get().getObject;
        ScreenSources::get().getObject =
            [built](const std::string& name) -> std::shared_ptr<const nlohmann::json> {
            if (auto own = builtLayout(name)) return own;
            return built ? built(name) : nullptr;
        };
    }
    void TearDown() override {
        TutorialBase::abortAny();
        Config::my_scale = 0;
        BoosterTest::TearDown();
    }

    /// The built layouts of the hand, the tip, the cloud widget and the booster panel (read once).
    static std::shared_ptr<const nlohmann::json> builtLayout(const std::string& name) {
        static const auto layouts = [] {
            std::map<std::string, std::shared_ptr<const nlohmann::json>> out;
            const std::filesystem::path assets =
                std::filesystem::path(NESTORA_BINARY_DIR) / "assets" / "anim_mob";
            for (const char* key : {"LEFT_HAND_V", "LEFT_HAND_H"}) out[key] = read(assets / "gui" / key);
            for (const char* key : {"MENU_TIPS_V", "MENU_TIPS_H"}) out[key] = read(assets / "gui" / key);
            for (const char* key : {"MENU_YES_NO_V", "MENU_YES_NO_H"}) out[key] = read(assets / "gui" / key);
            for (const char* key : {"TUCHA_INACTIVE", "TUCHA_FUNNY", "TUCHA_ANGRY"})
                out[key] = read(assets / "ingame" / key);
            return out;
        }();
        auto it = layouts.find(name);
        return it == layouts.end() ? nullptr : it->second;
    }
    static std::shared_ptr<const nlohmann::json> read(const std::filesystem::path& base) {
        std::ifstream in(base.string() + ".json");
        auto parsed = nlohmann::json::parse(in, nullptr, false);
        return parsed.is_discarded() ? nullptr : std::make_shared<const nlohmann::json>(std::move(parsed));
    }

    static bool hasPair(const std::vector<std::string>& rows) {
        auto stone = [](char c) { return std::string("RYBGP").find(c) != std::string::npos; };
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const char k = rows[r][c];
                if (!stone(k)) continue;
                if (c + 1 < rows[r].size() && rows[r][c + 1] == k) return true;
                if (r + 1 < rows.size() && c < rows[r + 1].size() && rows[r + 1][c] == k) return true;
            }
        return false;
    }
    /// A started field of the rows.
    std::shared_ptr<Field> field(std::vector<std::string> rows, const std::string& type = "green") {
        // A field without a pair ends the level at its start: the top right cell then takes
        // its neighbour's colour.
        if (!hasPair(rows) && !rows.empty() && rows[0].size() == 9) rows[0][8] = rows[0][7];
        auto f = fieldOf(tutorialLevel(rows, type));
        f->container()->setPosition(FIELD_X, FIELD_Y - f->currentBeginRow() * 70.0);
        stage->addChild(f->container());
        layer = std::make_shared<vexel::DisplayGroup>();
        layer->setPosition(FIELD_X, FIELD_Y);
        stage->addChild(layer);
        IngameWindow::setAnimationLayer(layer);
        IngameWindow::setGameContainer(hud);
        f->start();
        return f;
    }

    /// Asks for a tutorial as its place in the game does; the overlay on the stage, or null.
    std::shared_ptr<TutorialBase> ask(int32_t level, int32_t step,
                                      std::shared_ptr<vexel::DisplayNode> obj = nullptr) {
        DisplayManager::addTutorial(level, step, nullptr, std::move(obj));
        return std::dynamic_pointer_cast<TutorialBase>(stage->getChildByName("tutorial"));
    }
    /// Ends sub-steps until `sub` is drawn (0.5 s after each close).
    void reach(const std::shared_ptr<TutorialBase>& overlay, int32_t sub) {
        while (overlay && !overlay->finished() && overlay->langDataStep() < sub) {
            ASSERT_TRUE(TutorialBase::instance) << "sub-step " << overlay->langDataStep();
            TutorialBase::instance->closeTutorial();
            advanceMs(TutorialBase::NEXT_STEP_DELAY_MS + 20);
        }
    }

    /// The cells of the blocks a sub-step frames.
    static std::vector<int32_t> cellsOf(const std::vector<std::shared_ptr<Block>>& blocks) {
        std::vector<int32_t> out;
        for (const auto& b : blocks) out.push_back(b ? b->index() : -1);
        return out;
    }
    /// Alpha of the shade bitmap at a stage point.
    static int shadeAlphaAt(const TutorialBase& overlay, double x, double y) {
        const auto& bitmap = overlay.bmDataBG();
        if (!bitmap) return -1;
        return bitmap->pixels().at(static_cast<int>(x * TutorialBase::_H_SCALE),
                                   static_cast<int>(y * TutorialBase::_H_SCALE))[3];
    }
    bool logged(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

}  // namespace nestora::test
