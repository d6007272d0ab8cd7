#pragma once
// The nursery's screens on the built layouts: a player with a pet on the real profile stores,
// the game-server commands answered by a fake client, a display stage driven by the game's
// frames, every picture a small quad, and a record of what the screens ask of the others.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/gui/ScreenSources.h"
#include "game/gui/fabrics/ElementsCreator.h"
#include "game/tamagotchi/view/IPetScreens.h"
#include "tests/game/gui/ScreenFixture.h"
#include "tests/game/net/CommandsFixture.h"
#include "tests/game/tamagotchi/PetFixture.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/FrameLoop.h"

namespace nestora::test {

/// What the nursery asked of the other screens, in order ("open showPetsname", "hideMap", ...).
class RecordingPetScreens : public IPetScreens {
public:
    void openDialog(const std::string& key, Callback onClosed) override {
        calls.push_back("open " + key);
        closers[key] = std::move(onClosed);
    }
    void hideDialog(const std::string& name) override { calls.push_back("hideDialog " + name); }
    void hideMap(Callback done) override {
        calls.push_back("hideMap");
        if (done) done();
    }
    void showMap() override { calls.push_back("showMap"); }
    void addTutorial(int level, int step, std::shared_ptr<vexel::DisplayNode>) override {
        calls.push_back("tutorial " + std::to_string(level) + "," + std::to_string(step));
    }
    void showInviteWindow() override { calls.push_back("invite"); }
    void trackPayment(int price, const std::string& item) override {
        calls.push_back("payment " + std::to_string(price) + " " + item);
    }
    std::vector<std::string> calls;
    std::map<std::string, Callback> closers;
};

class NurseryFixture : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        PetFixture::installPetCatalogues();
        Config::stageWidth = 768;
        Config::stageHeight = 1024;
        Config::isPortrait = true;
        Config::isMobile = true;
        Config::my_dialog_scale = 1;
        Config::scaleFactor = 1;
        stage = std::make_shared<vexel::Stage>(768, 1024);
        Config::vexelStage = stage;
        stageFrames =
            vexel::FrameLoop::instance().addFrameHandler([this](double ms) { stage->advanceTime(ms); });
        auto& s = ScreenSources::get();
        s.getObject = [this](const std::string& name) -> std::shared_ptr<const Json> {
            if (auto it = objects.find(name); it != objects.end()) return it->second;
            const auto path =
                std::filesystem::path(NESTORA_BINARY_DIR) / "assets/anim_mob/gui" / (name + ".json");
            if (!std::filesystem::exists(path)) return nullptr;
            return objects[name] = std::make_shared<Json>(builtLayout(path));
        };
        s.getGameElement = [](const std::string& name) -> std::shared_ptr<vexel::DisplayNode> {
            if (name.find("TEXT_") != std::string::npos) return nullptr;  // labels
            return std::make_shared<vexel::ColorQuad>(40, 20, 0x336699);
        };
        s.getDialogElement = s.getGameElement;
        s.langGet = [this](const std::string& key) {
            auto it = texts.find(key);
            return it == texts.end() ? key : it->second;
        };
        s.elementsCreatorGet = [](const std::string& name, const std::string& state) {
            return ElementsCreator::get(name, state);
        };
        s.addSingleExecFunc = [](std::function<void()> fn) { fn(); };
        screens = std::make_shared<RecordingPetScreens>();
        IPetScreens::install(screens);
    }

    void TearDown() override {
        IPetScreens::install(nullptr);
        stage->removeChildren(0, -1, true);
        stageFrames.reset();
        stage.reset();
        CommandsFixture::TearDown();
    }

    /// The text of a label part, or "<no label>".
    static std::string textOf(const BaseConstructor& player, const std::string& partName) {
        auto part = player.part(partName);
        auto label = part ? std::dynamic_pointer_cast<vexel::TextLabel>(part->object()) : nullptr;
        return label ? label->text() : "<no label>";
    }
    TamagotchiModel& pet() { return Config::iam->tamagotchiModel(); }
    void givePet(const std::string& species = "OWL", const std::string& name = "Kesha") {
        nlohmann::json record = {
            {"pet_id", 9}, {"pet_species", species}, {"hunger", 100}, {"happiness", 100}};
        if (!name.empty()) record["name"] = name;
        pet().initPet(nlohmann::json::array({record}));
    }
    /// Display frames of 1/30 s through the game's loop.
    void frames(int count) { advance(static_cast<int64_t>(count) * 1000 / 30 + 1); }

    std::shared_ptr<vexel::Stage> stage;
    vexel::Subscription stageFrames;
    std::map<std::string, std::shared_ptr<const Json>> objects;
    std::shared_ptr<RecordingPetScreens> screens;
    std::map<std::string, std::string> texts;
};

}  // namespace nestora::test
