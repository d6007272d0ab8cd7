// Buy buttons from the content the build made (pictures, fonts, layouts and Russian texts): the
// caption, coin and price a button carries are drawn on the button, none past its edges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/figures/BalanceData.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/gui/dialogs/MenuNoLives.h"
#include "game/gui/dialogs/fonts/FontManager.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"
#include "game/utils/AssetLoader.h"
#include "tests/game/AssetTestTree.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/TextLabel.h"

namespace nestora {
namespace {

namespace fs = std::filesystem;
using test::AssetTestTree;

/// The area the drawn glyphs of every label under `node` cover, in `space`'s coordinates.
vexel::Rect glyphsIn(const vexel::DisplayNode& node, const vexel::DisplayNode* space) {
    vexel::Rect all;
    bool any = false;
    std::function<void(const vexel::DisplayNode&)> visit = [&](const vexel::DisplayNode& n) {
        if (const auto* label = dynamic_cast<const vexel::TextLabel*>(&n)) {
            const vexel::Rect drawn = label->textBounds();
            if (drawn.width > 0) {
                const vexel::Rect r = label->transformationMatrixTo(space).applyToRect(drawn);
                all = any ? all.united(r) : r;
                any = true;
            }
        }
        if (const auto* group = dynamic_cast<const vexel::DisplayGroup*>(&n))
            for (const auto& child : group->children()) visit(*child);
    };
    visit(node);
    return all;
}

bool inside(const vexel::Rect& inner, const vexel::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

class BuiltJellyButtons : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(NESTORA_BINARY_DIR) / "assets" / "textures"))
            GTEST_SKIP() << "no built content";
        ASSERT_TRUE(tree.beginWithBuiltContent());
        bool loaded = false;
        AssetLoader::instance().add(tree.content() / "anim_mob" / "gui");
        AssetLoader::instance().load([&] { loaded = true; });
        ASSERT_TRUE(AssetTestTree::pumpUntil([&] { return loaded; }, 10000));
        // A phone's 768 x 1024 stage, its dialogs at their design size, its text styles.
        Config::stageWidth = 768;
        Config::stageHeight = 1024;
        Config::my_dialog_scale = 1;
        Config::scaleFactor = 1;
        Config::isMobile = true;
        FontManager::init();
        Config::iam = std::make_shared<User>();
        std::ifstream amulets(std::string(NESTORA_SOURCE_DIR) + "/content/data/figures/amuletes.json");
        UserAmuletes::setDataAmulet(nlohmann::json::parse(amulets));
        BalanceData::life_cost = 90;
    }
    void TearDown() override {
        WindowMonitor::removeAll();
        FontManager::reset();
        Config::isMobile = false;
        Config::iam.reset();
    }

    AssetTestTree tree;
};

TEST_F(BuiltJellyButtons, TheNoLivesDialogsButtonsHoldTheirCaptionsAndPrices) {
    auto dialog = std::make_shared<MenuNoLives>();
    dialog->start();
    // Played up to its resting frame.
    for (int frame = 0; frame < 12; ++frame) dialog->tick();
    // The refill's "Пополнить" began left of its button and the amulet's price "3000" ended
    // right of it.
    for (const char* button : {"BTN_PINK", "BTN_PINK__2"}) {
        SCOPED_TRACE(button);
        const auto plate = dialog->part(button);
        ASSERT_TRUE(plate);
        const vexel::Rect pill = plate->getBounds(dialog.get());
        const auto carried = dialog->getTextFieldForAJellyButton(button);
        ASSERT_EQ(carried.size(), 3u) << "caption, coin and price";
        for (const auto& field : carried) {
            SCOPED_TRACE(field->name());
            const vexel::Rect drawn = field->getBounds(dialog.get());
            const vexel::Rect glyphs = glyphsIn(*field, dialog.get());
            EXPECT_TRUE(inside(glyphs.width > 0 ? glyphs : drawn, pill))
                << "drawn " << glyphs.x << ".." << glyphs.right() << " x " << glyphs.y << ".."
                << glyphs.bottom() << " on a button " << pill.x << ".." << pill.right() << " x " << pill.y
                << ".." << pill.bottom();
        }
    }
    dialog->destructor();
}

}  // namespace
}  // namespace nestora
