#pragma once
// The built in-level pictures and layouts behind every lookup, on the program's frame loop.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "game/AssetLib.h"
#include "game/gui/ScreenSources.h"
#include "game/mobile/Config.h"
#include "tests/game/gui/LoopScreenFixture.h"
#include "vexel/assets/AssetManager.h"

namespace nestora::test {

/// Loads the SD in-level atlases and layouts of the build into the asset library; a test may
/// hide a layout (`hidden`) or put its own in front of the built one (`overrides`).
class BuiltIngameFixture : public LoopScreenFixture {
protected:
    void SetUp() override {
        LoopScreenFixture::SetUp();
        const std::filesystem::path assets = std::filesystem::path(NESTORA_BINARY_DIR) / "assets";
        AssetLib::reset();
        Config::assetScaleFactor = 1;
        AssetLib::assets = std::make_shared<vexel::AssetManager>(1.0);
        for (const char* folder : {"textures/SD/ingame", "anim_mob/ingame"})
            AssetLib::assets->enqueue(assets / folder);
        // The pointing hand lives in the start-up content, which a level has too.
        for (const char* file : {"textures/SD/gui_mob/GUI_2_SD.png", "textures/SD/gui_mob/GUI_2_SD.xml",
                                 "anim_mob/gui/LEFT_HAND_V.json", "anim_mob/gui/LEFT_HAND_H.json"})
            AssetLib::assets->enqueue(assets / file);
        // So do the pet birds' clips and their body parts, which the rescued birds play.
        for (const char* file : {"textures/SD/gui_mob/GUI_13_SD.png", "textures/SD/gui_mob/GUI_13_SD.xml"})
            AssetLib::assets->enqueue(assets / file);
        for (const auto& entry : std::filesystem::directory_iterator(assets / "anim_mob/gui"))
            if (entry.path().filename().string().rfind("BIRD_SMALL_", 0) == 0)
                AssetLib::assets->enqueue(entry.path());
        AssetLib::assets->loadQueue(nullptr);
        while (AssetLib::assets->step()) {
        }
        AssetLib::updateAtlasCounts();
        auto addSingleExecFunc = ScreenSources::get().addSingleExecFunc;
        ScreenSources::reset();
        ScreenSources::get().addSingleExecFunc = addSingleExecFunc;
        auto built = ScreenSources::get().getObject;
        ScreenSources::get().getObject = [this,
                                          built](const std::string& name) -> std::shared_ptr<const Json> {
            if (hidden.count(name)) return nullptr;
            if (auto it = overrides.find(name); it != overrides.end()) return it->second;
            return built ? built(name) : nullptr;
        };
        Config::vexelStage = stage;
    }

    void TearDown() override {
        Config::vexelStage.reset();
        LoopScreenFixture::TearDown();
        AssetLib::reset();
    }

    /// Puts a node on the stage at a cell's centre.
    template <class T>
    std::shared_ptr<T> onStageAt(std::shared_ptr<T> node, double x = 384, double y = 512) {
        node->setPosition(x, y);
        stage->addChild(node);
        return node;
    }

    std::set<std::string> hidden;
    std::map<std::string, std::shared_ptr<const Json>> overrides;
};

}  // namespace nestora::test
