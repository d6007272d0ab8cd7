#pragma once
// The wheel's, the prize's and the daily bonus's dialogs on their built layouts, online with the
// game server answered by a fake, the shipped wheel and a record of what they open.

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/AssetObjects.h"
#include "game/utils/LangData.h"
#include "game/wheel/WheelController.h"
#include "game/wheel/WheelLinks.h"
#include "tests/game/gui/ShopDialogsFixture.h"
#include "tests/game/net/NetFixture.h"

namespace nestora::test {

class WheelDialogsFixture : public ShopDialogsFixture {
protected:
    void SetUp() override {
        ShopDialogsFixture::SetUp();
        // Ids are counted in memory: the project store stays untouched.
        goOnlineWithAFakeGameServer(http, pump);
        auto& links = WheelLinks::get();
        links.openDialog = [this](const std::string& key) { opened.push_back(key); };
        links.showNextStartupDialog = [this] { ++nextStartup; };
        links.hasMapClip = [this](const std::string& name) {
            return std::find(mapClips.begin(), mapClips.end(), name) != mapClips.end();
        };
        WheelController::getInstance().setData(shipped("wheel"));
        // The check box is a clip of two frames (not ticked, ticked); the rest stand as quads.
        ScreenSources::get().getDialogElement = [](const std::string& name) -> ScreenSources::NodePtr {
            if (name.find("TEXT_") != std::string::npos) return nullptr;
            if (name == "BTN_SELECT") return clip(2);
            return std::make_shared<vexel::ColorQuad>(40, 20, 0x336699);
        };
        // The language texts of the built content, for the texts the dialogs fill in themselves.
        AssetObjects::getLocalizationXml = [](const std::string& lang) {
            auto doc = std::make_shared<pugi::xml_document>();
            doc->load_file(
                (std::string(NESTORA_BINARY_DIR) + "/assets/localization/" + lang + ".xml").c_str());
            return doc;
        };
        LangData::switchLangTo("ru");
    }

    /// The text of a dialog's title plate.
    static std::string titleOf(const BaseConstructor& dialog) {
        auto plate = element<BaseConstructor>(dialog, "JEL_TITLE_SUBSTRATE");
        return plate ? labelText(*plate, "TEXT_TITLES") : "<none>";
    }

    void TearDown() override {
        pump.reset();
        ShopDialogsFixture::TearDown();
    }

    /// Display frames, with the game's clock for the command queue.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
            vexel::FrameLoop::instance().advance(1000 / 30);
        }
    }

    /// The game-server commands sent so far, oldest first.
    std::vector<std::string> acts() const {
        std::vector<std::string> out;
        for (const auto& sent : http->sent())
            if (sent.request.url == ServerLoader::addresses().index())
                out.push_back(commandOf(sent.request).value("act", "?"));
        return out;
    }
    std::vector<nlohmann::json> commands(const std::string& act) const {
        std::vector<nlohmann::json> out;
        for (const auto& sent : http->sent())
            if (sent.request.url == ServerLoader::addresses().index() &&
                commandOf(sent.request).value("act", "") == act)
                out.push_back(commandOf(sent.request));
        return out;
    }

    std::shared_ptr<vexel::FakeHttpClient> http;
    vexel::Subscription pump;
    std::vector<std::string> opened;
    int nextStartup = 0;
    std::vector<std::string> mapClips;
};

}  // namespace nestora::test
