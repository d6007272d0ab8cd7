/*
 * Checks the factory that turns a name, or a JSON description, into a game object. The kind passed
 * with the name decides how it is read: as an entry of the name table, as a movie or tween, as a
 * bird, or as a description of a block with several colours. Names are cleaned of case and copy
 * suffix before the lookup, and the look then depends on a layout being present and well formed.
 * Whatever cannot be made gives null, so the tests compare exact classes for the good names and
 * null for the rest.
 */
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "game/config/AnimationType.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/ActionBlock.h"
#include "game/gui/game/ActionTween.h"
#include "game/gui/game/BlockGlassStatic.h"
#include "game/gui/game/BlockZamokOpen.h"
#include "game/gui/game/BlockZamokStatic.h"
#include "game/gui/game/BubbleStatic.h"
#include "game/gui/game/BusterPrujinkaActive.h"
#include "game/gui/game/BusterPrujinkaStatic.h"
#include "game/gui/game/EggDestroy.h"
#include "game/gui/game/EggStatic.h"
#include "game/gui/game/FlowerAction.h"
#include "game/gui/game/FlowerStatic.h"
#include "game/gui/game/FrogAction.h"
#include "game/gui/game/FrogStatic.h"
#include "game/gui/game/HandHelp.h"
#include "game/gui/game/HelpArrow.h"
#include "game/gui/game/KeyActive.h"
#include "game/gui/game/LilBird.h"
#include "game/gui/game/ManyColorsBallDestroy.h"
#include "game/gui/game/ManyColorsDestroy.h"
#include "game/gui/game/ManyColorsStatic.h"
#include "game/gui/game/MouldBlockDestroy.h"
#include "game/gui/game/MouldBlockStatic.h"
#include "game/gui/game/RunBird.h"
#include "game/gui/game/StageCentredClip.h"
#include "game/gui/game/boosters/BlockCubeGreyDark.h"
#include "game/gui/game/boosters/BusterActionRainbow.h"
#include "game/gui/game/boosters/BusterKistochkaAnimation.h"
#include "game/gui/game/boosters/BusterReveresAction.h"
#include "game/gui/game/boosters/KistochkaAnimated.h"
#include "game/gui/game/boosters/PrujinkaStatic.h"
#include "game/gui/game/boosters/SplashStars2.h"
#include "game/gui/game/boosters/TuchaAngry.h"
#include "game/gui/game/boosters/TuchaAngryInGame.h"
#include "game/gui/game/boosters/fx/BoosterTimeIcon.h"
#include "game/gui/game/boosters/fx/BubbleFX6.h"
#include "game/gui/game/boosters/fx/BubbleFX9.h"
#include "game/gui/game/boosters/fx/BubbleFx1.h"
#include "game/gui/game/boosters/fx/BubbleFx11.h"
#include "game/gui/game/boosters/fx/BubbleFx11Static.h"
#include "game/gui/game/boosters/fx/BubbleFx12.h"
#include "game/gui/game/boosters/fx/BubbleFx12Add.h"
#include "game/gui/game/boosters/fx/BubbleFx13.h"
#include "game/gui/game/boosters/fx/BubbleFx14.h"
#include "game/gui/game/boosters/fx/BubbleFx7.h"
#include "game/gui/game/boosters/fx/BubbleSplash1.h"
#include "game/gui/game/boosters/fx/Bubble_Fx2.h"
#include "game/gui/game/boosters/fx/Bubble_Fx21.h"
#include "game/utils/Log.h"
#include "tests/game/gui/BuiltIngameFixture.h"

namespace nestora::test {
namespace {

using NodePtr = std::shared_ptr<vexel::DisplayNode>;

class GameElementCreaterTest : public BuiltIngameFixture {};

// The five block colours. Names built with another colour, such as ORANGE, have no entry in the
// factory.
const std::vector<std::string> COLOURS = {"RED", "YELLOW", "PINK", "GREEN", "BLUE"};

template <class T>
std::function<bool(const NodePtr&)> is() {
    return [](const NodePtr& n) { return n && typeid(*n) == typeid(T); };
}

TEST_F(GameElementCreaterTest, EveryNameOfTheTableGivesItsClass) {
    std::vector<std::pair<std::string, std::function<bool(const NodePtr&)>>> table;
    // Names that carry a colour are built for all five, which gives 12 names each and 60 rows. The
    // horizontal and vertical forms share a class, and so do the BALL and BUBBLE spellings of a
    // static ball.
    for (const auto& c : COLOURS) {
        table.push_back({"BUSTER_PRUJINKA_ACTIVE_" + c, is<BusterPrujinkaActive>()});
        table.push_back({"BUSTER_PRUJINKA_VERTICAL_ACTIVE_" + c, is<BusterPrujinkaActive>()});
        table.push_back({"BUSTER_PRUJINKA_STATIC_" + c, is<BusterPrujinkaStatic>()});
        table.push_back({"BUSTER_PRUJINKA_VERTICAL_STATIC_" + c, is<BusterPrujinkaStatic>()});
        table.push_back({"BALL_" + c, is<BubbleStatic>()});
        table.push_back({"BUBBLE_" + c + "_STATIC", is<BubbleStatic>()});
        table.push_back({"BUBBLE_" + c + "_DESTROY", is<BubbleDestroy>()});
        table.push_back({"EGG_STATIC_" + c, is<EggStatic>()});
        table.push_back({"BLOCK_" + c + "_DESTROY", is<BlockDestroy>()});
        table.push_back({"BLOCK_GLASS_" + c, is<BlockGlassStatic>()});
        table.push_back({"BLOCK_GLASS_ACTIVE_" + c, is<BlockGlassActive>()});
        table.push_back({"BLOCK_GLASS_DESTROY_" + c, is<BlockGlassDestroy>()});
    }
    // These 36 names carry no colour. The spelling matters: the mould block's destruction is found
    // as one word without underscores, while its static look has them.
    table.insert(table.end(), {
                                  {"EGG_DESTROY", is<EggDestroy>()},
                                  {"FROG_STATIC", is<FrogStatic>()},
                                  {"FROG_ACTION", is<FrogAction>()},
                                  {"BLOCK_ZAMOK_STATIC", is<BlockZamokStatic>()},
                                  {"BLOCK_ZAMOK_OPEN", is<BlockZamokOpen>()},
                                  {"FLOWER_STATIC", is<FlowerStatic>()},
                                  {"FLOWER_ACTION", is<FlowerAction>()},
                                  {"MOULD_BLOCK_STATIC", is<MouldBlockStatic>()},
                                  {"MOULDBLOCKDESTROY", is<MouldBlockDestroy>()},
                                  {"KEY_ACTIVE", is<KeyActive>()},
                                  {"HELP_ARROW", is<HelpArrow>()},
                                  {"HELP_HAND", is<HandHelp>()},
                                  {"BUSTER_ACTION_RAINBOW", is<BusterActionRainbow>()},
                                  {"BUSTER_REVERSE_ACTION", is<BusterReveresAction>()},
                                  {"PRUJINKA_STATIC", is<PrujinkaStatic>()},
                                  {"SPLASH_STARS2", is<SplashStars2>()},
                                  {"BUSTER_KISTOCHKA_ANIMATED", is<BusterKistochkaAnimation>()},
                                  {"KISTOCHKA_ANIMATION", is<KistochkaAnimated>()},
                                  {"TUCHA_ANGRY", is<TuchaAngry>()},
                                  {"TUCHA_ANGRY_INGAME", is<TuchaAngryInGame>()},
                                  {"BLOCK_CUBE_GREY_DARK", is<BlockCubeGreyDark>()},
                                  {"BUBBLE_FX1", is<BubbleFx1>()},
                                  {"BUBBLE_FX6", is<BubbleFX6>()},
                                  {"BUBBLE_FX7", is<BubbleFx7>()},
                                  {"BUBBLE_FX9", is<BubbleFX9>()},
                                  {"BUBBLE_FX12", is<BubbleFx12>()},
                                  {"BUBBLE_FX12_ADD", is<BubbleFx12Add>()},
                                  {"BUBBLE_FX14", is<BubbleFx14>()},
                                  {"BUBBLE_FX21", is<Bubble_Fx21>()},
                                  {"BUBBLE_FX11", is<BubbleFx11>()},
                                  {"BUBBLE_FX11_STATIC", is<BubbleFx11Static>()},
                                  {"BUBBLE_FX13", is<BubbleFx13>()},
                                  {"BUBBLE_SPLASH1", is<BubbleSplash1>()},
                                  {"BUBBLE_FX2", is<Bubble_Fx2>()},
                                  {"BUSTER_TIME_ICON", is<BoosterTimeIcon>()},
                                  {"BUBBLE_FX15", is<vexel::DisplayGroup>()},
                              });
    // 5 colours times 12 names plus 36 single names. The count stops a row from being lost
    // unnoticed when the table is edited.
    ASSERT_EQ(table.size(), 96u);
    for (const auto& [name, check] : table) {
        auto made = GameElementCreater::get(name);
        EXPECT_TRUE(check(made)) << name;
        // A new object on every call.
        EXPECT_NE(made, GameElementCreater::get(name)) << name;
    }
    // This name gives a plain group without content, so the caller receives a valid node that
    // draws nothing.
    EXPECT_EQ(
        std::static_pointer_cast<vexel::DisplayGroup>(GameElementCreater::get("BUBBLE_FX15"))->numChildren(),
        0);
}

TEST_F(GameElementCreaterTest, TheOrientedLooksHaveBothVariantsBuilt) {
    // The same name uses a different layout in each orientation, so a layout missing from one of
    // them would show up only when the device is turned. Both are therefore asked for here, for
    // the springs by name and for the many-coloured blocks by description.
    for (bool portrait : {true, false}) {
        Config::isPortrait = portrait;
        for (const std::string name : {"BUSTER_PRUJINKA_STATIC_RED", "BUSTER_PRUJINKA_VERTICAL_STATIC_RED",
                                       "BUSTER_PRUJINKA_ACTIVE_RED", "BUSTER_PRUJINKA_VERTICAL_ACTIVE_RED"})
            EXPECT_TRUE(GameElementCreater::get(name)) << name << (portrait ? " portrait" : " landscape");
        for (const std::string type : {"STATIC", "BALL_DESTROY"})
            EXPECT_TRUE(
                GameElementCreater::get(R"({"type":")" + type + R"("})", AnimationType::CONSTRUCT_BLOCKS))
                << type << (portrait ? " portrait" : " landscape");
    }
}

TEST_F(GameElementCreaterTest, NamesAndDescriptionsOutsideTheTableGiveNone) {
    // Some of these are close to valid names: the mould block's destruction with underscores, or a
    // known prefix with a colour that is not in use. "__1" is a copy suffix with no name in front
    // of it. All of them must give null and not a default object.
    for (const std::string name :
         {"MOULD_BLOCK_DESTROY", "BLOCK_BOMB", "ROAD_POINT_FX1", "BLOCK_BOMB_EXPLODE",
          "BUSTER_PRUJINKA_STATIC_ORANGE", "EGG_STATIC_ORANGE", "", "__1"})
        EXPECT_EQ(GameElementCreater::get(name), nullptr) << name;
    // Each description fails in its own way: no type, an empty or unknown one, a number in place
    // of text, text that is not JSON, a list instead of an object, and parameters without a type.
    // Bad JSON must end in null too, not in an exception that reaches the caller.
    for (const std::string description : {"{}", R"({"type":""})", R"({"type":"OTHER"})", R"({"type":3})",
                                          "not json", "[1,2]", R"({"params":["RED","BLUE"]})"})
        EXPECT_EQ(GameElementCreater::get(description, AnimationType::CONSTRUCT_BLOCKS), nullptr)
            << description;
}

TEST_F(GameElementCreaterTest, KindsAndSpellings) {
    // The kind outranks the name: FROG_STATIC is in the name table, but asked for as a tween it
    // gives the general tween class.
    auto tween = GameElementCreater::get("FROG_STATIC", AnimationType::FROM_TWEEN);
    ASSERT_TRUE(is<ActionTween>()(tween));
    EXPECT_TRUE(
        is<ActionBlock>()(GameElementCreater::get("BLOCK_RED_DESTROY", AnimationType::FROM_MOVIE, false)));
    // Kinds 5 and 0 have no reading of their own for this name, so it is looked up in the table as
    // usual.
    EXPECT_TRUE(is<FrogStatic>()(GameElementCreater::get("FROG_STATIC", 5)));
    EXPECT_TRUE(is<FrogStatic>()(GameElementCreater::get("FROG_STATIC", 0)));
    // Three steps in one name: the case is raised, the "__2" suffix is cut, and BALL_RED becomes
    // the layout key BUBBLE_RED_STATIC. Both spellings of a ball therefore end at the same layout.
    auto ball = GameElementCreater::get("ball_red__2");
    ASSERT_TRUE(is<BubbleStatic>()(ball));
    EXPECT_EQ(std::static_pointer_cast<BubbleStatic>(ball)->dialogKey, "BUBBLE_RED_STATIC");
    // For the bird kinds the name is not looked up in the table but passed on to the object, which
    // keeps it as the bird's name. The kind alone decides between the small bird and the running
    // one.
    auto bird = GameElementCreater::get("BIRD_SMALL_OWL", AnimationType::FROM_JSON_LIL);
    ASSERT_TRUE(is<LilBird>()(bird));
    EXPECT_EQ(static_cast<LilBird&>(*bird).birdName(), "BIRD_SMALL_OWL");
    EXPECT_FALSE(static_cast<LilBird&>(*bird).cage());
    auto runner = GameElementCreater::get("BIRD_SMALL_RUN_OWL", AnimationType::FROM_JSON_BIRDS_RUN);
    ASSERT_TRUE(is<RunBird>()(runner));
    EXPECT_EQ(static_cast<RunBird&>(*runner).birdName(), "BIRD_SMALL_RUN_OWL");
    // Kind 7 reads the first argument as a JSON description. The type picks the class, and the
    // params list carries the colours for the two destroy forms.
    EXPECT_TRUE(is<ManyColorsStatic>()(GameElementCreater::get(R"({"type":"STATIC"})", 7)));
    EXPECT_TRUE(
        is<ManyColorsDestroy>()(GameElementCreater::get(R"({"type":"DESTROY","params":["RED","BLUE"]})", 7)));
    EXPECT_TRUE(is<ManyColorsBallDestroy>()(
        GameElementCreater::get(R"({"type":"BALL_DESTROY","params":["RED","BLUE"]})", 7)));
}

TEST_F(GameElementCreaterTest, ALookWhoseLayoutIsMissingIsNoneAndOneLogLine) {
    struct Case {
        std::string name;
        int kind;
        std::string layout;
    };
    // Each row pairs a name with the layout it must ask for. The spring's layout has no colour in
    // its name and ends in "_V", so one layout serves all colours in an orientation. The second
    // row shows the cleaning at work: "frog_action__3" looks for FROG_ACTION.
    const std::vector<Case> cases = {
        {"FROG_STATIC", 2, "FROG_STATIC"},
        {"frog_action__3", 2, "FROG_ACTION"},
        {"BUSTER_PRUJINKA_STATIC_RED", 2, "BUSTER_PRUJINKA_STATIC_V"},
        {"BUBBLE_BLUE_DESTROY", 2, "BUBBLE_BLUE_DESTROY"},
        {R"({"type":"STATIC"})", 7, "BLOCKS_HALF_STATIC_V"},
    };
    for (const auto& c : cases) {
        // Only the layout under test is hidden, so the null result can be traced to that one.
        hidden = {c.layout};
        // An empty log for each case means that the line found below was written by this call.
        Log::getInstanse().clear();
        EXPECT_EQ(GameElementCreater::get(c.name, c.kind), nullptr) << c.name;
        // The message names the cleaned layout key but quotes the name as the caller gave it,
        // suffix and lower case included, which helps to find the place that asked for it.
        EXPECT_NE(
            Log::getInstanse().getLog().find("[GameElementCreater] no layout " + c.layout + " for " + c.name),
            std::string::npos)
            << Log::getInstanse().getLog();
    }
    // A broken layout is refused the same way.
    hidden.clear();
    overrides["FROG_STATIC"] = std::make_shared<Json>(Json{{"info", "nonsense"}});
    EXPECT_EQ(GameElementCreater::get("FROG_STATIC"), nullptr);
}

}  // namespace
}  // namespace nestora::test
