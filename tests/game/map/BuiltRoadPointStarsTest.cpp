// A road point's stars from the content the build made: each star part shows the map's own
// star picture, not a larger interface picture whose name only begins with the same letters.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/AssetLib.h"
#include "game/gui/map/elements/StarsAnimation.h"
#include "tests/game/AssetTestTree.h"
#include "vexel/display/DisplayGroup.h"

namespace nestora {
namespace {

namespace fs = std::filesystem;
using test::AssetTestTree;

TEST(BuiltRoadPointStars, EveryStarShowsTheMapsStarPicture) {
    AssetTestTree tree;
    if (!fs::exists(fs::path(NESTORA_BINARY_DIR) / "assets" / "textures")) GTEST_SKIP() << "no built content";
    ASSERT_TRUE(tree.beginWithBuiltContent());
    const auto mapStar = AssetLib::getMapCross("STAR_CANDY");
    ASSERT_NE(mapStar, nullptr) << "the map's atlases hold the star";
    const double side = mapStar->getBounds(mapStar.get()).width;
    ASSERT_GT(side, 0);

    auto stars = std::make_shared<StarsAnimation>();
    stars->activeNotAnimationStars(3);
    // An interface picture whose name began with the star's (the dialogs' gold star, twice as
    // large and orange) was found first: three stars as wide as the candy, over the next point.
    for (const char* name : {"STAR_CANDY__3", "STAR_CANDY__4", "STAR_CANDY__5"}) {
        SCOPED_TRACE(name);
        const auto star = stars->part(name);
        ASSERT_TRUE(star);
        ASSERT_TRUE(star->object());
        EXPECT_DOUBLE_EQ(star->object()->getBounds(star->object().get()).width, side);
    }
}

}  // namespace
}  // namespace nestora
