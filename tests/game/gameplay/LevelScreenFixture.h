#pragma once
// A level played on the dialog manager's test stage: the level object made as the manager
// makes it, the in-level group counted as loaded, and the field and screen statics reset.

#include <memory>

#include "game/AssetLib.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/levels/ISaveEgg.h"
#include "game/figures/levels/IStepsLimited.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gui/dialogs/MenuNotEnough.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/utils/GameRandom.h"
#include "tests/game/gui/DialogsFixture.h"

namespace nestora::test {

class LevelScreenFixture : public DialogsFixture {
protected:
    void SetUp() override {
        DialogsFixture::SetUp();
        resetLevel();
        GameRandom::setRunSeed(7);
        UserAmuletes::setDataAmulet({{"c", {{"id", 3}, {"name", "prosperity"}, {"price", 1}, {"need", 1}}},
                                     {"d", {{"id", 4}, {"name", "visibility"}, {"price", 1}, {"need", 1}}}});
        AssetLib::INGAME_ASSETS_LOADED = true;
        // Each level screen computes its field's scale once both panels have shown (tests of
        // their own); readers meanwhile take 1.
        FieldContainer::activeScale = 1;
    }
    void TearDown() override {
        resetLevel();
        DialogsFixture::TearDown();
    }
    static void resetLevel() {
        IngameWindow::resetForTests();
        Field::resetForTests();
        LevelCompleteSystem::resetForTests();
        AssetLib::INGAME_ASSETS_LOADED = false;
        Config::gameIsOver = true;
    }

    /// A level record of nine rows of random stones.
    static nlohmann::json levelRecord(const std::string& type, int32_t height = 9) {
        nlohmann::json r{
            {"type", type}, {"height", height}, {"loc", 1}, {"level", 4}, {"starPoints", {3000, 2000, 500}}};
        if (type == "blue") r["steps"] = 7;
        if (type == "blue") r["eggsCount"] = 3;
        return r;
    }
    /// Starts the level as the dialog manager does, with the level data given.
    PlayWindow& play(const nlohmann::json& record) {
        Config::iam->setLastLocaton(1);
        Config::iam->setLastLevl(4);
        Config::isIngame = true;  // as the way into a level sets it before the level screen is made
        DisplayManager::getInstance().createPlayWindow(record);
        auto& window = DisplayManager::getInstance().playWindow;
        EXPECT_TRUE(window);
        return *window;
    }
    LevelInfo& rules() { return *DisplayManager::getInstance().playWindow->levelInfo(); }

    /// The result banner on screen, or null.
    std::shared_ptr<MenuNotEnough> banner() const {
        for (const auto& e : DisplayManager::addedDIalogs())
            if (auto b = std::dynamic_pointer_cast<MenuNotEnough>(e.window)) return b;
        return nullptr;
    }
    bool listed(const std::string& key) const {
        for (const auto& k : listedKeys())
            if (k == key) return true;
        return false;
    }
    void end(const std::string& reason, bool needCheckWin = true) {
        send(EngineEvents::LOOSE_GAME_END, {{"reason", reason}, {"needCheckWin", needCheckWin}});
    }
    void addPoints(nlohmann::json colors, bool booster = false) {
        send(EngineEvents::ADD_POINTS, {{"colors", std::move(colors)},
                                        {"isBomb", false},
                                        {"isBooster", booster},
                                        {"isRuby", false},
                                        {"irons", 0},
                                        {"blocksCount", 1},
                                        {"blocks", nlohmann::json::array()}});
    }
    /// The score as the HUD shows it.
    int32_t shownScore() {
        return rules().realPoints + rules().eggsSaveCount() * 1000 - rules().minusForOutCombination;
    }
};

}  // namespace nestora::test
