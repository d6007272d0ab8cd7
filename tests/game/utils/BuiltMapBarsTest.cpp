// The map's lives and coins bars from the content the build made: the plate under each is the
// bare picture, and only the coins bar has an egg.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "game/gui/dialogs/panels/LifePanel.h"
#include "game/gui/dialogs/panels/MoneyPanel.h"
#include "game/utils/AssetLoader.h"
#include "tests/game/AssetTestTree.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/ImageNode.h"

namespace nestora {
namespace {

namespace fs = std::filesystem;
using test::AssetTestTree;

int countNamed(const vexel::DisplayNode& node, const std::string& name) {
    int n = node.name() == name ? 1 : 0;
    if (const auto* group = dynamic_cast<const vexel::DisplayGroup*>(&node))
        for (const auto& child : group->children()) n += countNamed(*child, name);
    return n;
}

template <class Bar>
std::shared_ptr<Bar> playedThrough() {
    auto bar = std::make_shared<Bar>();
    for (int frame = 0; frame < 12; ++frame) bar->tick();
    return bar;
}

TEST(BuiltMapBars, TheLivesBarShowsNoEggAndTheCoinsBarOne) {
    AssetTestTree tree;
    if (!fs::exists(fs::path(NESTORA_BINARY_DIR) / "assets" / "textures")) GTEST_SKIP() << "no built content";
    ASSERT_TRUE(tree.beginWithBuiltContent());
    // The map's interface as the program has it after the start: every interface layout.
    bool loaded = false;
    AssetLoader::instance().add(tree.content() / "anim_mob" / "gui");
    AssetLoader::instance().load([&] { loaded = true; });
    ASSERT_TRUE(AssetTestTree::pumpUntil([&] { return loaded; }, 10000));
    // The plates "BTN_EGGS__1" and "__2" were played as the browser's egg counter of the same
    // name, whose own egg stood behind the heart and beside the coins' egg.
    const auto lives = playedThrough<LifePanel>();
    const auto coins = playedThrough<MoneyPanel>();
    for (const auto& [bar, plate] :
         {std::pair<const BaseVexelDialog*, const char*>{lives.get(), "BTN_EGGS__1"},
          std::pair<const BaseVexelDialog*, const char*>{coins.get(), "BTN_EGGS__2"}}) {
        SCOPED_TRACE(plate);
        const auto part = bar->part(plate);
        ASSERT_TRUE(part);
        ASSERT_TRUE(part->object());
        EXPECT_TRUE(dynamic_cast<const vexel::ImageNode*>(part->object().get()))
            << "a picture, not a played layout";
    }
    EXPECT_EQ(countNamed(*lives, "GOLDEN_EGG_ICON"), 0);
    EXPECT_EQ(countNamed(*coins, "GOLDEN_EGG_ICON"), 1);
    lives->destructor();
    coins->destructor();
}

}  // namespace
}  // namespace nestora
