#pragma once
// The shop's dialogs on their built layouts: the egg shop, the booster purchase dialog and the
// no-lives dialog, with the shipped catalogues, egg packs and Russian texts.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "game/config/PriceBuyEgg.h"
#include "game/figures/BalanceData.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "tests/game/gui/FlowDialogsFixture.h"
#include "vexel/services/NativeAlert.h"

namespace nestora::test {

class ShopDialogsFixture : public FlowDialogsFixture {
protected:
    void SetUp() override {
        FlowDialogsFixture::SetUp();
        auto& s = ScreenSources::get();
        s.getObject = [this](const std::string& name) -> std::shared_ptr<const Json> {
            if (auto it = layouts.find(name); it != layouts.end()) return it->second;
            if (auto built = builtLayout(name)) return built;
            return levelFlowLayout(name);
        };
        texts = shippedTexts();
        // Every picture stands as a quad, the egg piles as a clip of their six frames.
        s.getDialogElement = [](const std::string& name) -> ScreenSources::NodePtr {
            if (name.find("TEXT_") != std::string::npos) return nullptr;
            if (name == "SHOP_EGGS") return clip(6);
            return std::make_shared<vexel::ColorQuad>(40, 20, 0x336699);
        };
        UserBoosters::setDataBoosters(shipped("boosters"));
        UserAmuletes::setDataAmulet(shipped("amuletes"));
        BalanceData::life_cost = 90;
        Config::priceUserBuyEgg = std::make_shared<PriceBuyEgg>();
        Config::priceUserBuyEgg->setPrice(shipped("cointPrice"));
        Config::iam->setMoney(300);
    }

    static Json shipped(const std::string& name) {
        std::ifstream in(std::string(NESTORA_SOURCE_DIR) + "/content/data/figures/" + name + ".json");
        return Json::parse(in);
    }

    /// The built frame-clip layout of that name, or null.
    static std::shared_ptr<const Json> builtLayout(const std::string& name) {
        static std::map<std::string, std::shared_ptr<const Json>> cache;
        if (auto it = cache.find(name); it != cache.end()) return it->second;
        const auto file =
            std::filesystem::path(NESTORA_BINARY_DIR) / "assets/anim_mob/gui" / (name + ".json");
        std::shared_ptr<const Json> layout;
        if (std::ifstream in(file); in) layout = std::make_shared<const Json>(Json::parse(in));
        return cache[name] = layout;
    }

    /// The Russian column of the content's texts.
    static std::map<std::string, std::string> shippedTexts() {
        std::map<std::string, std::string> out;
        std::ifstream in(std::string(NESTORA_SOURCE_DIR) + "/content/texts/texts.tsv");
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream row(line);
            std::string key, ru;
            std::getline(row, key, '\t');
            std::getline(row, ru, '\t');
            out[key] = ru;
        }
        return out;
    }

    /// The label text of a part of a nested element (a part of `dialog` holding a player).
    template <class T>
    static std::shared_ptr<T> element(const BaseConstructor& dialog, const std::string& partName) {
        auto p = dialog.part(partName);
        return p ? std::dynamic_pointer_cast<T>(p->object()) : nullptr;
    }

    /// A tap on a part's own object, as the display list delivers it (it bubbles up through
    /// every player that holds it).
    void tapPart(const BaseConstructor& dialog, const std::string& partName) {
        auto p = dialog.part(partName);
        ASSERT_TRUE(p) << partName;
        auto object = p->object();
        ASSERT_TRUE(object) << partName;
        const vexel::Rect r = object->getBounds(stage.get());
        tap(r.x + r.width / 2, r.y + r.height / 2);
    }
};

}  // namespace nestora::test
