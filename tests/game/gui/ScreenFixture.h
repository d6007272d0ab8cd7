#pragma once
// A stage, pictures and layouts for the layout players' tests, and the record of what they asked for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/BaseConstructor.h"
#include "game/gui/dialogs/fonts/FontManager.h"
#include "game/gui/dialogs/fonts/RasterText.h"
#include "game/gui/vexel/VexelGuiEffects.h"
#include "game/mobile/Config.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/GameRandom.h"
#include "game/utils/Log.h"
#include "tests/game/gui/DisplayFrames.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/FrameClip.h"
#include "vexel/display/Stage.h"
#include "vexel/display/TextLabel.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {

using Json = nlohmann::json;

/// Builds a frame-clip layout: frames of entries {name, X, Y[, extra values]}.
inline Json layoutOf(int totalF, const std::vector<std::vector<Json>>& frames, Json states = nullptr) {
    Json out;
    out["info"]["totalF"] = totalF;
    if (!states.is_null()) out["info"]["states"] = Json::array({states});
    out["data"] = Json::object();
    for (int f = 1; f <= totalF; ++f) {
        Json list = Json::array();
        if (f - 1 < static_cast<int>(frames.size()))
            for (const auto& e : frames[static_cast<size_t>(f - 1)]) list.push_back(e);
        out["data"][std::to_string(f)] = list;
    }
    return out;
}

/// One entry: the part at (x, y), scale 100, no rotation, plus any extra values.
inline Json at(const std::string& name, double x = 0, double y = 0, Json extra = Json::object()) {
    Json v = {{"X", x}, {"Y", y}, {"XS", 100}, {"YS", 100}, {"R", 0}};
    for (auto& [k, val] : extra.items()) v[k] = val;
    return Json{{name, v}};
}

/// A layout as the content build wrote it, by its path under the build folder.
inline Json builtLayout(const std::filesystem::path& relative) {
    std::ifstream in(std::filesystem::path(NESTORA_BINARY_DIR) / relative);
    EXPECT_TRUE(in) << relative;
    return in ? Json::parse(in) : Json();
}

/// Every frame lists the same entries.
inline std::vector<std::vector<Json>> same(int totalF, std::vector<Json> entries) {
    return std::vector<std::vector<Json>>(static_cast<size_t>(totalF), entries);
}

class ScreenFixture : public ::testing::Test {
protected:
    /// The text of a player's label part, or "<no label>" where the part is missing or no label.
    static std::string textOf(const BaseConstructor& player, const std::string& partName) {
        auto part = player.part(partName);
        auto label = part ? std::dynamic_pointer_cast<vexel::TextLabel>(part->object()) : nullptr;
        return label ? label->text() : "<no label>";
    }

    void SetUp() override {
        Config::stageWidth = 768;
        Config::stageHeight = 1024;
        Config::isPortrait = true;
        Config::isMobile = true;
        Config::my_dialog_scale = 1;
        Config::scaleFactor = 1;
        GameRandom::setRunSeed(7);
        stage = std::make_shared<vexel::Stage>(768, 1024);
        auto& s = ScreenSources::get();
        // The players' own rules are tested over parts the tests make; the factory has its own tests.
        s.elementsCreatorGet = nullptr;
        s.getObject = [this](const std::string& name) -> std::shared_ptr<const Json> {
            auto it = objects.find(name);
            return it == objects.end() ? nullptr : it->second;
        };
        s.getDialogElement = [this](const std::string& name) { return picture(name, "gui"); };
        s.getGameElement = [this](const std::string& name) { return picture(name, "game"); };
        s.getMovieInAllAtlas = [this](const std::string& name) { return picture(name, "any"); };
        s.getBird = [this](const std::string& name) -> std::shared_ptr<vexel::DisplayNode> {
            auto it = birdClips.find(name);
            if (it == birdClips.end()) return nullptr;
            return clip(it->second);
        };
        s.langGet = [this](const std::string& key) {
            auto it = texts.find(key);
            return it == texts.end() ? key : it->second;
        };
        s.currentLang = [this] { return language; };
        s.playSound = [this](const std::string& name) { sounds.push_back(name); };
        s.addSingleExecFunc = [this](std::function<void()> fn) { frameQueue.push_back(std::move(fn)); };
        s.addEffect = [this](BaseConstructor&, const std::vector<ScreenSources::NodePtr>& objects,
                             const std::string& effect) {
            std::string entry = effect + ":";
            for (auto& o : objects) entry += " " + o->name();
            effects.push_back(entry);
        };
    }

    void TearDown() override {
        stage->removeChildren(0, -1, true);
        stage.reset();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }

    void addLayout(const std::string& name, const Json& layout) {
        objects[name] = std::make_shared<Json>(layout);
    }

    /// A 40 x 20 quad for a known picture name (the lookup is recorded).
    std::shared_ptr<vexel::DisplayNode> picture(const std::string& name, const std::string& atlas) {
        lookups.push_back(atlas + ":" + name);
        auto it = pictures.find(name);
        if (it == pictures.end() || it->second != atlas) return nullptr;
        if (clipFrames.count(name)) return clip(clipFrames[name]);
        return std::make_shared<vexel::ColorQuad>(40, 20, 0x336699);
    }

    std::shared_ptr<vexel::FrameClip> clip(int frames) {
        std::vector<std::shared_ptr<vexel::Texture>> textures;
        for (int i = 0; i < frames; ++i)
            textures.push_back(
                vexel::Texture::fromPixels(vexel::PixelBuffer(40, 20), "f" + std::to_string(i)));
        return std::make_shared<vexel::FrameClip>(textures, 30);
    }

    /// One display frame of 1/30 s (the one-shot queue runs its first call first).
    void frame(int count = 1) { runDisplayFrames(*stage, frameQueue, count); }

    /// A tap at a stage point lasting `ms`.
    void tap(double x, double y, double ms = 100, int id = 1) {
        stage->touchProcessor().touchBegan(id, x, y);
        stage->touchProcessor().advanceTime(ms);
        stage->touchProcessor().touchEnded(id, x, y);
    }

    template <class T>
    std::shared_ptr<T> onStage(std::shared_ptr<T> node) {
        stage->addChild(node);
        return node;
    }

    std::shared_ptr<vexel::Stage> stage;
    std::map<std::string, std::shared_ptr<const Json>> objects;
    std::map<std::string, std::string> pictures;  // name -> atlas kind ("gui", "game", "any")
    std::map<std::string, int> clipFrames;        // pictures that are clips of n frames
    std::map<std::string, int> birdClips;         // small-bird clips of n frames
    std::map<std::string, std::string> texts;
    std::string language = "ru";
    std::vector<std::string> sounds;
    std::vector<std::string> lookups;
    std::vector<std::string> effects;
    std::vector<std::function<void()>> frameQueue;
};

}  // namespace nestora::test
