#pragma once
// The level start and result dialogs' tests: the dialog manager's fixture with layouts that
// hold the parts a test names, texts, pictures, goal clips and a record of the sounds.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/figures/Userlevels.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gui/ScreenSources.h"
#include "tests/game/gui/DialogsFixture.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/FrameClip.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {

/// One level's goal as the goal parts of a dialog tell it.
struct GoalCase {
    const char* name;
    nlohmann::json level;
    int starsBefore;  // 0: never won
    const char* goal;
    const char* points;
    int goalIcon;
};

/// The goal texts `goalCases` reads its goals in.
inline std::map<std::string, std::string> goalTexts() {
    return {{"TEXT_SAVE_PETS_6", "Score {0}"},
            {"TEXT_SAVE_PETS_7", "Save {0} chicks"},
            {"TEXT_SAVE_PETS_7_ONE", "Save {0} chick"},
            {"TEXT_SAVE_PETS_8", "Clear {0}%"},
            {"TEXT_TARGET__1", "own goal"}};
}

/// The goal of each level kind and the points of the next star (thresholds 3000, 2000, 1000).
inline std::vector<GoalCase> goalCases() {
    return {
        {"never won", {{"type", "blue"}, {"eggsCount", 3}}, 0, "Save 3 chicks", "1 000", 1},
        {"won with one star", {{"type", "blue"}, {"eggsCount", 3}}, 1, "Save 3 chicks", "2 000", 1},
        {"won with three stars", {{"type", "blue"}, {"eggsCount", 3}}, 3, "Save 3 chicks", "3 000", 1},
        {"one egg", {{"type", "blue"}, {"eggsCount", 1}}, 0, "Save 1 chick", "1 000", 1},
        {"percent", {{"type", "green"}, {"blocksPercent", 60}}, 0, "Clear 60 %", "1 000", 0},
        {"golden", {{"type", "golden"}}, 0, "own goal", "1 000", 0},
    };
}

class FlowDialogsFixture : public DialogsFixture {
protected:
    using Json = nlohmann::json;

    void SetUp() override {
        DialogsFixture::SetUp();
        auto& s = ScreenSources::get();
        s.getObject = [this](const std::string& name) -> std::shared_ptr<const Json> {
            auto it = layouts.find(name);
            return it != layouts.end() ? it->second : levelFlowLayout(name);
        };
        s.langGet = [this](const std::string& key) {
            auto it = texts.find(key);
            return it == texts.end() ? key : it->second;
        };
        s.playSound = [this](const std::string& name) { played.push_back(name); };
        s.playSoundPausingMusic = [this](const std::string& name) {
            played.push_back(name + " (music paused)");
        };
        s.getDialogElement = [](const std::string& name) -> ScreenSources::NodePtr {
            if (name == "ICON_TARGET") return clip(3);
            if (name.find("TEXT_") != std::string::npos) return nullptr;
            if (name.find("BTN") != std::string::npos || name.find("BODY") != std::string::npos ||
                name.find("POPUP") != std::string::npos || name.find("STAR") != std::string::npos)
                return std::make_shared<vexel::ColorQuad>(40, 20, 0x336699);
            return nullptr;
        };
        s.getGameElement = [](const std::string& name) -> ScreenSources::NodePtr {
            return name == "BUBBLE_FX8_BODY" ? clip(5) : nullptr;
        };
    }

    static std::shared_ptr<vexel::FrameClip> clip(int frames) {
        std::vector<std::shared_ptr<vexel::Texture>> textures;
        for (int i = 0; i < frames; ++i)
            textures.push_back(vexel::Texture::fromPixels(vexel::PixelBuffer(8, 8), "f" + std::to_string(i)));
        return std::make_shared<vexel::FrameClip>(textures, 30);
    }

    /// The key's layout (both orientations): `frames` frames listing these parts at the centre,
    /// with "pause" at 2 and "finish" at 3 unless other labels are given.
    void layoutWith(const std::string& key, const std::vector<std::string>& parts, int frames = 4,
                    Json states = Json{{"pause", 2}, {"finish", 3}}) {
        Json data = Json::object();
        for (int f = 1; f <= frames; ++f) {
            Json list = Json::array();
            for (const auto& p : parts)
                list.push_back(Json{{p, {{"X", 0}, {"Y", 0}, {"XS", 100}, {"YS", 100}, {"R", 0}}}});
            data[std::to_string(f)] = list;
        }
        auto layout = std::make_shared<const Json>(
            Json{{"info", {{"totalF", frames}, {"states", Json::array({states})}}}, {"data", data}});
        layouts[key + "_V"] = layouts[key + "_H"] = layout;
    }

    /// A tap at a stage point.
    void tap(double x, double y) {
        stage->touchProcessor().touchBegan(1, x, y);
        stage->touchProcessor().advanceTime(100);
        stage->touchProcessor().touchEnded(1, x, y);
    }

    /// The text of a label part, or "<none>".
    static std::string labelText(const BaseConstructor& dialog, const std::string& partName) {
        auto p = dialog.part(partName);
        auto label = p ? std::dynamic_pointer_cast<vexel::TextLabel>(p->object()) : nullptr;
        return label ? label->text() : "<none>";
    }
    /// The frame a clip part shows, or -1.
    static int clipFrame(const BaseConstructor& dialog, const std::string& partName) {
        auto p = dialog.part(partName);
        auto c = p ? std::dynamic_pointer_cast<vexel::FrameClip>(p->object()) : nullptr;
        return c ? c->currentFrame() : -1;
    }

    /// The stored data of level (location, level), with three star thresholds.
    static void defineLevel(int32_t location, int32_t level, Json record) {
        record["loc"] = location;
        record["level"] = level;
        if (!record.contains("starPoints")) record["starPoints"] = Json::array({3000, 2000, 1000});
        if (!record.contains("height")) record["height"] = 9;
        if (!record.contains("steps")) record["steps"] = 20;
        Userlevels::setDataLevels({{std::to_string(location), {{std::to_string(level), record}}}});
    }
    /// The player won the level before with these stars.
    static void wonBefore(int32_t location, int32_t level, int32_t stars) {
        Userlevels::setLevels(
            Json::array({{{"loc", location}, {"level", level}, {"score", 1500}, {"star", stars}}}));
    }

    /// The listed dialog of that class, or null.
    template <class T>
    std::shared_ptr<T> listed() const {
        for (const auto& e : DisplayManager::addedDIalogs())
            if (auto d = std::dynamic_pointer_cast<T>(e.window)) return d;
        return nullptr;
    }
    /// The stage child of that class, or null.
    template <class T>
    std::shared_ptr<T> onStage() const {
        for (const auto& c : stage->children())
            if (auto d = std::dynamic_pointer_cast<T>(c)) return d;
        return nullptr;
    }

    std::map<std::string, std::shared_ptr<const Json>> layouts;
    std::map<std::string, std::string> texts;
    std::vector<std::string> played;
};

}  // namespace nestora::test
