// A level whose window changes size mid-play: its field, the border around it and the booster
// carousel take the size a level opened in the new window has, also after a turn and back; the
// measure's report does not take away the curtain of a level that ends just after.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gui/dialogs/MenuInGame.h"
#include "game/gui/dialogs/boosterPanel/IngameBoosterPanel.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/gui/dialogs/elements/IngameBorder.h"
#include "game/utils/GameUtils.h"
#include "tests/game/gameplay/LevelScreenFixture.h"
#include "vexel/display/ColorQuad.h"

namespace nestora::test {
namespace {

struct Size {
    int width, height;
};

std::string text(const vexel::Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

/// What a player sees of the level screen, in stage pixels.
struct Look {
    double scale;
    vexel::Rect window;    // the field's clipped window
    vexel::Rect cells;     // its nine by nine cells
    vexel::Rect border;    // the border's nine pieces
    vexel::Rect carousel;  // the booster carousel
};

nlohmann::json part(double x, double y) {
    return {{"X", x}, {"Y", y}, {"XS", 100}, {"YS", 100}, {"R", 0}};
}

std::shared_ptr<const nlohmann::json> layout(const nlohmann::json& parts) {
    return std::make_shared<const nlohmann::json>(
        nlohmann::json{{"info", {{"totalF", 2}, {"states", nlohmann::json::array({{{"finish", 2}}})}}},
                       {"data", {{"1", parts}, {"2", parts}}}});
}

class LevelResizeTest : public LevelScreenFixture, public ::testing::WithParamInterface<std::vector<Size>> {
protected:
    void SetUp() override {
        LevelScreenFixture::SetUp();
        FieldContainer::activeScale = -1;
        auto& s = ScreenSources::get();
        // The in-level screen with its border; the border's top piece spans the field's width.
        s.getObject = [](const std::string& name) -> std::shared_ptr<const nlohmann::json> {
            // The mask gives the field its visible height: nine rows and a few pixels.
            nlohmann::json mask = part(0, 0);
            mask["YS"] = 4000;
            if (name == "MENU_INGAME_V")
                return layout(nlohmann::json::array({{{"GAME_FIELD", part(0, 0)}},
                                                     {{"INGAME_BOOSTER_PANEL_V", part(0, 437)}},
                                                     {{"INGAME_SHADOW_V", part(0, 0)}},
                                                     {{"REDMASK", mask}}}));
            if (name == "INGAME_SHADOW_V") {
                nlohmann::json pieces = nlohmann::json::array({{{"C2", part(0, -330)}}});
                for (int k : {1, 3, 4, 5, 6, 7, 8, 9})
                    pieces.push_back({{"C" + std::to_string(k), part(k % 3 == 0 ? 320 : -320, 0)}});
                return layout(pieces);
            }
            return levelFlowLayout(name);
        };
        s.getDialogElement = [](const std::string& name) -> ScreenSources::NodePtr {
            if (name == "REDMASK") return std::make_shared<vexel::ColorQuad>(16, 16, 0xFF0000);
            if (name == "C2") return std::make_shared<vexel::ColorQuad>(650, 10, 0x664422);
            if (name.size() == 2 && name[0] == 'C')
                return std::make_shared<vexel::ColorQuad>(10, 10, 0x664422);
            return nullptr;
        };
    }

    /// The window's size, and the scales of the screen at that size, as a resize sets them.
    void setWindow(Size size) {
        Config::stageWidth = size.width;
        Config::stageHeight = size.height;
        stage->setStageSize(size.width, size.height);
        Config::my_scale = GameUtils::searchScale();
        Config::my_dialog_scale = GameUtils::searchDialogScale();
    }
    /// A resize as the start-up objects deliver it: to every screen, then to the level screen.
    void resize(Size size) {
        setWindow(size);
        send(EngineEvents::STAGE_RESIZED);
        send(EngineEvents::INGAME_RESIZE);
        frame(2);
    }
    /// A nine-row level up to the moment both panels have shown and the field has its size.
    void openLevel() {
        play(levelRecord("green"));
        frame(3);
        send(EngineEvents::COMPLITE_SHOW_SCORE_BAR);
        frame(2);
        ASSERT_GT(FieldContainer::activeScale, 0);
    }
    void leaveLevel() {
        auto& window = DisplayManager::getInstance().playWindow;
        if (window) window->removeFromParent(true);
        resetLevel();
        window.reset();
        FieldContainer::activeScale = -1;
        AssetLib::INGAME_ASSETS_LOADED = true;
    }

    Look look() {
        auto hud = IngameWindow::menuInGame();
        EXPECT_TRUE(hud && hud->fContainer());
        if (!hud || !hud->fContainer()) return {};
        const auto& holder = hud->fContainer()->containerField();
        const vexel::Rect& clip = hud->fContainer()->rectangleField();
        const vexel::Point a = holder->localToGlobal({clip.x, clip.y});
        const vexel::Point b = holder->localToGlobal({clip.x + clip.width, clip.y + clip.height});
        const vexel::Point c = holder->localToGlobal({0, 0});
        const vexel::Point d = holder->localToGlobal({9 * 70, 9 * 70});
        Look seen{FieldContainer::activeScale,
                  {a.x, a.y, b.x - a.x, b.y - a.y},
                  {c.x, c.y, d.x - c.x, d.y - c.y},
                  {},
                  {}};
        if (auto border = hud->part("INGAME_SHADOW_V"))
            if (auto inside = std::dynamic_pointer_cast<IngameBorder>(border->object()))
                seen.border = inside->staticLayer()->getBounds(nullptr);
        if (auto carousel = hud->part("INGAME_BOOSTER_PANEL_V")) seen.carousel = carousel->getBounds(nullptr);
        return seen;
    }
};

class LevelResizeNearTheEnd : public LevelResizeTest {};

void expectNear(const vexel::Rect& a, const vexel::Rect& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.5) << what << " " << text(a) << " / " << text(b);
    EXPECT_NEAR(a.y, b.y, 0.5) << what << " " << text(a) << " / " << text(b);
    EXPECT_NEAR(a.width, b.width, 0.5) << what << " " << text(a) << " / " << text(b);
    EXPECT_NEAR(a.height, b.height, 0.5) << what << " " << text(a) << " / " << text(b);
}

TEST_P(LevelResizeTest, ALevelResizedMidPlayLooksLikeOneOpenedAtTheNewSize) {
    const std::vector<Size>& sizes = GetParam();
    const Size last = sizes.back();
    setWindow(last);
    openLevel();
    const Look fresh = look();
    leaveLevel();

    setWindow(sizes.front());
    openLevel();
    for (size_t k = 1; k < sizes.size(); ++k) {
        resize(sizes[k]);
        // On the way the field still fits the window.
        const Look now = look();
        SCOPED_TRACE(std::to_string(sizes[k].width) + "x" + std::to_string(sizes[k].height));
        EXPECT_GE(now.cells.x, 0) << text(now.cells);
        EXPECT_GE(now.cells.y, 0) << text(now.cells);
        EXPECT_LE(now.cells.x + now.cells.width, sizes[k].width) << text(now.cells);
        EXPECT_LE(now.cells.y + now.cells.height, sizes[k].height) << text(now.cells);
    }
    const Look resized = look();
    EXPECT_NEAR(resized.scale, fresh.scale, 1e-9);
    expectNear(resized.window, fresh.window, "field");
    expectNear(resized.border, fresh.border, "border");
    expectNear(resized.carousel, fresh.carousel, "carousel");
    EXPECT_GT(fresh.border.width, fresh.window.width) << "the border is measured around the field";
}

// A resize measures the field again and reports "calcsize", which schedules the way-in curtain's
// removal a second later; the level ending in that second slides its own curtain in, and that
// one must stay until the map is back.
TEST_F(LevelResizeNearTheEnd, TheTeardownsCurtainStaysWhenTheWindowWasResizedJustBefore) {
    setWindow({720, 1280});
    openLevel();
    frame(40);  // the way-in curtain's removal has gone by
    record({EngineEvents::ADDITIONAL_ASSETS_LOAD_START, EngineEvents::ADDITIONAL_ASSETS_LOAD_END});
    resize({1080, 1920});
    DisplayManager::getInstance().playWindow->destroyLevel();
    ASSERT_EQ(sent(EngineEvents::ADDITIONAL_ASSETS_LOAD_START).size(), 1u);
    frame(45);
    EXPECT_TRUE(sent(EngineEvents::ADDITIONAL_ASSETS_LOAD_END).empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, LevelResizeTest,
                         ::testing::Values(std::vector<Size>{{768, 1024}, {1080, 1920}},
                                           std::vector<Size>{{1080, 1920}, {720, 1280}},
                                           std::vector<Size>{{720, 1280}, {1280, 720}, {720, 1280}},
                                           std::vector<Size>{{720, 1280}, {1080, 1920}, {720, 1280}}),
                         [](const ::testing::TestParamInfo<std::vector<Size>>& run) {
                             std::string name;
                             for (const Size& s : run.param)
                                 name += (name.empty() ? "" : "To") + std::to_string(s.width) + "x" +
                                         std::to_string(s.height);
                             return name;
                         });

}  // namespace
}  // namespace nestora::test
