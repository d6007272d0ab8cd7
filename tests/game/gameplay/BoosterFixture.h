#pragma once
// A running field on a stage with the dialog manager, so boosters arm, aim and act as in play.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/AssetLib.h"
#include "game/config/AmuletType.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/BaseConstructor.h"
#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/gui/game/boosters/BoosterAnimation.h"
#include "game/gui/game/boosters/BoosterEffectClip.h"
#include "game/mobile/Config.h"
#include "game/net/version/VersionGame.h"
#include "tests/game/gameplay/MoveFixture.h"
#include "vexel/assets/AssetManager.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {

/// Every booster of the catalogue with its unlock level.
inline nlohmann::json boosterCatalogue() {
    return nlohmann::json::parse(R"({
        "1": {"id": "1", "name": "pick", "need": 4}, "2": {"id": "2", "name": "ball", "need": 12},
        "3": {"id": "3", "name": "nippers", "need": 1}, "4": {"id": "4", "name": "petard", "need": 1},
        "5": {"id": "5", "name": "key", "need": 1}, "6": {"id": "6", "name": "spring", "need": 1},
        "7": {"id": "7", "name": "stepCancel", "need": 1}, "8": {"id": "8", "name": "rainbow", "need": 1},
        "9": {"id": "9", "name": "rocket", "need": 1}})");
}

class BoosterTest : public MoveTest {
protected:
    void SetUp() override {
        MoveTest::SetUp();
        VersionGame::MOBILE = true;
        Config::isPortrait = true;
        Config::isIngame = true;
        Config::gameIsOver = false;
        Config::my_dialog_scale = 1;
        Config::scaleFactor = 1;
        FieldContainer::activeScale = 1;
        stage = std::make_shared<vexel::Stage>(768, 1024);
        Config::vexelStage = stage;
        hud = std::make_shared<vexel::DisplayGroup>();
        stage->addChild(hud);
        IngameWindow::setGameContainer(hud);
        layer = std::make_shared<vexel::DisplayGroup>();
        layer->setPosition(FIELD_X, FIELD_Y);
        auto& sources = ScreenSources::get();
        sources.getObject = [this](const std::string& name) -> std::shared_ptr<const nlohmann::json> {
            if (name.rfind("MENU_YES_NO", 0) == 0) return panelLayout();
            // The booster offer of a dead field only has to stand on the stage.
            if (name.rfind("MENU_PETS_LOST_OUTCOMBINATIONS", 0) == 0) return PlaceholderDialog::emptyLayout();
            if (hiddenLayouts.count(name)) return nullptr;
            const auto& clips = effectLayouts();
            auto it = clips.find(name);
            return it == clips.end() ? nullptr : it->second;
        };
        DisplayManager::getInstance();
        DisplayManager::neighbours().playSound = nullptr;
        UserBoosters::setDataBoosters(boosterCatalogue());
        UserAmuletes::setList(nlohmann::json::array());
        Config::iam = std::make_shared<User>();
        Config::iam->setLoc(1);
        Config::iam->setLevel(10);
        logged_ = vexel::addLogObserver([this](const std::string& line) { lines.push_back(line); });
    }

    void TearDown() override {
        logged_.reset();
        BoosterManager::resetForTests();
        if (stage) stage->removeChildren(0, -1, true);
        Config::vexelStage.reset();
        stage.reset();
        hud.reset();
        layer.reset();
        Config::iam.reset();
        Config::isIngame = false;
        Config::gameIsOver = true;
        vexel::resetEverything();
        MoveTest::TearDown();
        AssetLib::reset();
    }

    /// The built layouts of the booster effect clips (read once). Only these: the field's own
    /// clips stay without layouts, so the field settles on the animator alone as before.
    static const std::map<std::string, std::shared_ptr<const nlohmann::json>>& effectLayouts() {
        static const auto layouts = [] {
            std::map<std::string, std::shared_ptr<const nlohmann::json>> out;
            const std::filesystem::path folder =
                std::filesystem::path(NESTORA_BINARY_DIR) / "assets" / "anim_mob" / "ingame";
            for (const std::string key :
                 {"TUCHA_FX", "BLOCK_CUBE_GREY_DARK", "KEY_FX", "KISTOCHKA_ANIMATION",
                  "BUSTER_KISTOCHKA_ANIMATED", "LOJKA_ANIMATION", "PRUJINKA_ACTIVE", "TIME_FX", "BLOCK_FX5",
                  "TUCHA_ANGRY_INGAME", "BUSTER_ACTION_RAINBOW", "BUSTER_REVERSE_ACTION", "SPLASH_STARS2"})
                for (const char* suffix : {"_V", "_H"}) out[key + suffix] = nullptr;
            for (const std::string key : {"TUCHA_ANGRY", "BUBBLE_ACTIVATE", "RAINBOW_ANIMATION"})
                out[key] = nullptr;
            // The balloons the ball's effect holds.
            for (const std::string c : {"RED", "YELLOW", "BLUE", "GREEN", "PINK"})
                out["BUBBLE_" + c + "_STATIC"] = nullptr;
            for (auto& [key, layout] : out) {
                std::ifstream in(folder / (key + ".json"));
                auto parsed = nlohmann::json::parse(in, nullptr, false);
                if (!parsed.is_discarded())
                    layout = std::make_shared<const nlohmann::json>(std::move(parsed));
            }
            return out;
        }();
        return layouts;
    }

    /// Loads folders of the built SD asset tree (the effect clips' layouts, the in-level art).
    static void loadBuilt(const std::vector<std::string>& folders) {
        const std::filesystem::path assets = std::filesystem::path(NESTORA_BINARY_DIR) / "assets";
        if (!AssetLib::assets) {
            Config::assetScaleFactor = 1;
            AssetLib::assets = std::make_shared<vexel::AssetManager>(1.0);
        }
        for (const auto& folder : folders) AssetLib::assets->enqueue(assets / folder);
        AssetLib::assets->loadQueue(nullptr);
        while (AssetLib::assets->step()) {
        }
        AssetLib::updateAtlasCounts();
    }

    /// The panel's layout: its buttons and shadow in every frame, "pause" at frame 3 of 6.
    static std::shared_ptr<const nlohmann::json> panelLayout() {
        nlohmann::json data = nlohmann::json::object();
        for (int f = 1; f <= 6; ++f) {
            nlohmann::json list = nlohmann::json::array();
            for (const auto* p : {"BTN_BLUE", "BTN_BLUE__2", "GUI_BUSTER", "INGAME_PANEL_SHADOW_RIGHT"})
                list.push_back(
                    nlohmann::json{{p, {{"X", 0}, {"Y", -50}, {"XS", 100}, {"YS", 100}, {"R", 0}}}});
            data[std::to_string(f)] = list;
        }
        return std::make_shared<const nlohmann::json>(nlohmann::json{
            {"info", {{"totalF", 6}, {"states", nlohmann::json::array({{{"pause", 3}}})}}}, {"data", data}});
    }

    /// A started field of the rows, drawn on the stage under the animation layer.
    std::shared_ptr<Field> boosterField(const std::vector<std::string>& rows,
                                        const std::string& type = "green",
                                        nlohmann::json extra = nlohmann::json::object()) {
        // One pair in the bottom row keeps the field alive (a dead one ends the level at its start).
        std::vector<std::string> live = rows;
        if (!live.empty() && live.back().size() > 1 && live.back()[0] != '.') live.back()[1] = live.back()[0];
        auto record = levelOf(live, type);
        for (auto& [k, v] : extra.items()) record[k] = v;
        auto field = fieldOf(record);
        field->container()->setPosition(FIELD_X, FIELD_Y - field->currentBeginRow() * 70.0);
        stage->addChild(field->container());
        layer = std::make_shared<vexel::DisplayGroup>();
        layer->setPosition(FIELD_X, FIELD_Y);
        stage->addChild(layer);
        IngameWindow::setAnimationLayer(layer);
        IngameWindow::setGameContainer(hud);
        field->start();
        forgetSent();
        return field;
    }

    void own(const std::string& type, int32_t count) { UserBoosters::addBoosterByName(type, count); }
    int32_t stock(const std::string& type) { return UserBoosters::getCountByName(type); }
    /// The player owns the strengthening amulet.
    static void ownStrengthening() {
        UserAmuletes::setDataAmulet(nlohmann::json::parse(R"({"5": {"id": 5, "name": "strengthening"}})"));
        UserAmuletes::setList(nlohmann::json::array({{{"amulete_id", 5}}}));
        ASSERT_TRUE(UserAmuletes::ownsAmulet(AmuletType::STRENGTHENING));
    }

    /// One display frame: the frame queue, then the stage's frame (tweens, clips, dialogs).
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            EnterFramePlayer::onEnterFrame();
            stage->advanceTime(1000.0 / 30.0);
        }
    }

    /// The stage point of a cell's centre.
    vexel::Point centreOf(int32_t cell) {
        auto field = Field::instance();
        return field->container()->localToGlobal({(cell % 9) * 70.0 + 35, (cell / 9) * 70.0 + 35});
    }

    /// A touch of one phase on a block at a stage point, through the field's handler.
    void touchAt(int32_t cell, vexel::TouchPhase phase, vexel::Point at) {
        touch(Field::instance()->blockAt(cell), phase, at);
    }

    /// Arms a booster as its button would, with one in stock.
    void arm(const std::string& type) {
        if (stock(type) == 0) own(type, 1);
        BoosterManager::onBoosterTouch(type);
        ASSERT_TRUE(BoosterManager::activeBooster()) << type;
    }

    /// Aims the armed booster at a cell with a finger and applies it through the panel.
    void useAt(const std::string& type, int32_t cell) {
        arm(type);
        const vexel::Point at = centreOf(cell);
        touchAt(cell, vexel::TouchPhase::Began, at);
        touchAt(cell, vexel::TouchPhase::Ended, at);
        BoosterManager::activeBooster()->applyBoosterActionClicked();
    }

    /// Frames until the effect clips are gone and the field settled (at most 10 s).
    void playOut() {
        for (int i = 0; i < 300; ++i) {
            frame();
            if (Field::instance()->isSettled() && !onStage<BoosterEffectClip>()) return;
        }
        ADD_FAILURE() << "the booster never finished";
    }

    template <class T>
    bool onStage() const {
        std::function<bool(const vexel::DisplayNode&)> walk = [&](const vexel::DisplayNode& n) {
            if (dynamic_cast<const T*>(&n)) return true;
            if (const auto* g = dynamic_cast<const vexel::DisplayGroup*>(&n))
                for (const auto& c : g->children())
                    if (walk(*c)) return true;
            return false;
        };
        return walk(*stage);
    }

    static constexpr double FIELD_X = 69;
    static constexpr double FIELD_Y = 197;
    std::shared_ptr<vexel::Stage> stage;
    std::shared_ptr<vexel::DisplayGroup> hud;
    std::shared_ptr<vexel::DisplayGroup> layer;
    std::vector<std::string> lines;
    /// Layouts a test takes away, to see how the game copes without them.
    std::set<std::string> hiddenLayouts;

private:
    vexel::Subscription logged_;
};

}  // namespace nestora::test
