/*
 * Checks how a layout's part name becomes a display object. The text before the first "__" picks
 * the class and the tail may supply an argument, while location roads are matched on the whole
 * name. Small predicates test the exact class and the argument that reached the object, and tables
 * of names run through them. Before each test the fixture loads the built layouts, because many
 * elements play one of their own as soon as they are made. Some rows also depend on global
 * settings, which the tests set just before the call.
 */
#include "game/gui/fabrics/ElementsCreator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/AssetLib.h"
#include "game/dailybonus/DailyBonusClip.h"
#include "game/friends/mail/BtnMails.h"
#include "game/friends/ribbon/FriendIconGold2.h"
#include "game/friends/ribbon/FriendsIcon.h"
#include "game/gui/buttons/BtnIngameBooster.h"
#include "game/gui/buttons/BtnMenuBooster.h"
#include "game/gui/buttons/BtnShopAmulet.h"
#include "game/gui/buttons/BtnShopBoosters.h"
#include "game/gui/dialogs/amulethPanel/AmuletIcons.h"
#include "game/gui/dialogs/amulethPanel/BaseAmulethPanel.h"
#include "game/gui/dialogs/boosterPanel/IngameBoosterPanel.h"
#include "game/gui/dialogs/boosterPanel/MenuBoosterPanel.h"
#include "game/gui/dialogs/elements/AmuletVisibility.h"
#include "game/gui/dialogs/elements/BeatHeart2Sn.h"
#include "game/gui/dialogs/elements/BirdsContainer.h"
#include "game/gui/dialogs/elements/BlinkStar.h"
#include "game/gui/dialogs/elements/BlinkStar2.h"
#include "game/gui/dialogs/elements/Bonus_Boostersgift.h"
#include "game/gui/dialogs/elements/BtnClose.h"
#include "game/gui/dialogs/elements/BtnColor.h"
#include "game/gui/dialogs/elements/BtnEgss.h"
#include "game/gui/dialogs/elements/BtnFbLogout.h"
#include "game/gui/dialogs/elements/BubbleMain.h"
#include "game/gui/dialogs/elements/EggGray.h"
#include "game/gui/dialogs/elements/EmptySprite.h"
#include "game/gui/dialogs/elements/FalseActionIndicator.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/gui/dialogs/elements/FriendHelp.h"
#include "game/gui/dialogs/elements/GuiAdd.h"
#include "game/gui/dialogs/elements/HeartBeat.h"
#include "game/gui/dialogs/elements/IngameBirdsContainer.h"
#include "game/gui/dialogs/elements/IngameBorder.h"
#include "game/gui/dialogs/elements/IngameProgress.h"
#include "game/gui/dialogs/elements/IngameScoreBar.h"
#include "game/gui/dialogs/elements/IngameScoreBarTarget.h"
#include "game/gui/dialogs/elements/IngameSetup.h"
#include "game/gui/dialogs/elements/IngameSetupSN.h"
#include "game/gui/dialogs/elements/JelTitleSubstrate.h"
#include "game/gui/dialogs/elements/LevelIndicator.h"
#include "game/gui/dialogs/elements/NestoraFriendIconForAsk.h"
#include "game/gui/dialogs/elements/NetworkConnection.h"
#include "game/gui/dialogs/elements/NextCube.h"
#include "game/gui/dialogs/elements/PandeMoveLeft.h"
#include "game/gui/dialogs/elements/PanelBuyMoves2.h"
#include "game/gui/dialogs/elements/PhotoIcon.h"
#include "game/gui/dialogs/elements/ProcentBarBlock.h"
#include "game/gui/dialogs/elements/ScoreBar.h"
#include "game/gui/dialogs/elements/ScoreBarPanel.h"
#include "game/gui/dialogs/elements/SetupPanel.h"
#include "game/gui/dialogs/elements/ShopBtn.h"
#include "game/gui/dialogs/elements/SocialFriendIconForAsk.h"
#include "game/gui/dialogs/elements/SplahStarFX_MOBILE.h"
#include "game/gui/dialogs/elements/SplahStarFx.h"
#include "game/gui/dialogs/elements/SplashFxBirdsIn.h"
#include "game/gui/dialogs/elements/StarCandyAnimation.h"
#include "game/gui/dialogs/elements/StarsAnimationWon.h"
#include "game/gui/dialogs/elements/TapReportingButton.h"
#include "game/gui/dialogs/elements/TargetColor.h"
#include "game/gui/dialogs/elements/TargetComplite.h"
#include "game/gui/dialogs/elements/TargetPanel.h"
#include "game/gui/dialogs/elements/UserPhoto2.h"
#include "game/gui/dialogs/elements/tucha/TuchaFunuy.h"
#include "game/gui/dialogs/elements/tucha/TuchaInActive.h"
#include "game/gui/dialogs/panels/LifePanel.h"
#include "game/gui/dialogs/panels/MapGamecenter.h"
#include "game/gui/dialogs/panels/MoneyPanel.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/fabrics/PendingElement.h"
#include "game/gui/fabrics/PendingElements.h"
#include "game/gui/game/ArrowAnimation.h"
#include "game/gui/game/VaranHead.h"
#include "game/gui/game/boosters/TuchaAngry.h"
#include "game/gui/game/boosters/fx/BubbleFx12Body.h"
#include "game/gui/game/boosters/fx/BubbleSplash1.h"
#include "game/gui/game/boosters/fx/components/ParticleLineLittleCircle.h"
#include "game/gui/game/boosters/fx/components/ParticleStarsLittleColumn.h"
#include "game/gui/game/boosters/fx/components/ParticleStarsNoisCircle.h"
#include "game/gui/map/LevelRoad.h"
#include "game/gui/map/MapIndicators.h"
#include "game/gui/map/MapMenu.h"
#include "game/gui/map/MapSetup.h"
#include "game/gui/map/RoadBlock.h"
#include "game/gui/map/elements/Flystars.h"
#include "game/gui/map/elements/RoadPoint.h"
#include "game/gui/map/elements/RoadPoint2.h"
#include "game/gui/map/elements/StarlightAnimation.h"
#include "game/gui/map/elements/StarsAnimation.h"
#include "game/gui/map/elements/StarsComplite.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/tamagotchi/view/MenuChoiceBirds.h"
#include "game/tamagotchi/view/elements/ButtonFoodToy.h"
#include "game/tamagotchi/view/elements/PetInNestAmination.h"
#include "game/wheel/RingItem.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/ImageNode.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/textures/Texture.h"

namespace nestora {
namespace {

using NodePtr = ElementsCreator::NodePtr;
using Check = std::function<bool(const NodePtr&)>;

/// The dynamic type of a node that is there (read through a plain reference, so `typeid` looks
/// at an object, not at a call).
const std::type_info& typeOf(const NodePtr& n) {
    // `n` must not be null, since it is dereferenced unchecked; the callers test the pointer
    // first.
    const auto& node = *n;
    return typeid(node);
}

// Exactly that class: a placeholder of one class is no placeholder of another.
template <class T>
Check is() {
    // A null object gives false instead of a crash, and an object of a derived class fails too,
    // because `typeid` compares the exact class.
    return [](const NodePtr& n) { return n && typeOf(n) == typeid(T); };
}

// The cast gives access to `layoutKey`, and the `typeid` test then refuses derived classes, which
// the cast alone would let through.
template <class T>
Check keyed(std::string key) {
    return [key](const NodePtr& n) {
        auto e = std::dynamic_pointer_cast<T>(n);
        return e && typeOf(n) == typeid(T) && e->layoutKey == key;
    };
}

// Tests the cast and the name only, so an object of a derived class would pass here.
Check bubbleBody(std::string name) {
    return [name](const NodePtr& n) {
        auto e = std::dynamic_pointer_cast<BubbleFx12Body>(n);
        return e && e->name == name;
    };
}

// The species is the name without its prefix and tail: "PITOMNIK_PAVLIN__2" must arrive as
// "PAVLIN".
Check petInNest(std::string species) {
    return [species](const NodePtr& n) {
        auto e = std::dynamic_pointer_cast<PetInNestAmination>(n);
        return e && e->petSpecies == species;
    };
}

// Both the exact class and the kind count, because different part names build this same class with
// a different kind.
Check splash(std::string kind) {
    return [kind](const NodePtr& n) {
        auto e = std::dynamic_pointer_cast<SplahStarFx>(n);
        return e && typeOf(n) == typeid(SplahStarFx) && e->kind() == kind;
    };
}

// Expects the bare colour, such as "PINK", not the whole part name.
Check colourButton(std::string colour) {
    return [colour](const NodePtr& n) {
        auto e = std::dynamic_pointer_cast<BtnColor>(n);
        return e && e->color() == colour;
    };
}

// A plain container holding one picture.
Check grassTile() {
    return [](const NodePtr& n) {
        auto group = std::dynamic_pointer_cast<vexel::DisplayGroup>(n);
        // The order matters: the child is read only once the count has shown that there is exactly
        // one.
        return group && typeOf(n) == typeid(vexel::DisplayGroup) && group->numChildren() == 1 &&
               std::dynamic_pointer_cast<vexel::ImageNode>(group->getChildAt(0)) != nullptr;
    };
}

// Elements are display groups by inheritance in places, so the exact class is asked for as well as
// the lack of children.
Check plainContainer() {
    return [](const NodePtr& n) {
        auto group = std::dynamic_pointer_cast<vexel::DisplayGroup>(n);
        return group && typeOf(n) == typeid(vexel::DisplayGroup) && group->numChildren() == 0;
    };
}

// Gives a failed check something to print. A placeholder reports the kind it stands in for, which
// the placeholder test also compares; for other objects the text is the compiler's own type name,
// so it is fit for messages only.
std::string kindOf(const NodePtr& n) {
    if (!n) return "null";
    if (auto p = std::dynamic_pointer_cast<PendingElement>(n)) return p->pendingKind();
    return typeOf(n).name();
}

// Loads the layouts afresh for each test, because the reset after a test clears shared state. When
// loading hits a fatal failure, googletest skips the test body.
class ElementsCreatorTest : public ::testing::Test {
protected:
    void SetUp() override { loadBuiltInterfaceLayouts(); }
    // The elements that play a layout of their own need it loaded: the built interface and
    // in-level layouts.
    static void loadBuiltInterfaceLayouts() {
        // The map's elements and the location roads play layouts of their own too.
        for (const char* sub : {"gui", "ingame", "map/elements", "map/locations"}) {
            // The layouts come from the build tree, not the sources, so the assets have to be
            // built before these tests run.
            const std::filesystem::path folder =
                std::filesystem::path(NESTORA_BINARY_DIR) / "assets/anim_mob" / sub;
            // A fatal assertion returns from the function it stands in, so a missing folder ends
            // the loading there and the folders after it are not read. It also requires the
            // function to return void.
            ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
            // Subfolders are searched too, but only the file's stem becomes the key: a layout is
            // looked up by its bare name, whatever folder it lies in.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
                if (entry.path().extension() != ".json") continue;
                // Parsing here throws on malformed JSON, so a broken layout fails the test during
                // set-up instead of turning up later as a missing element.
                std::ifstream in(entry.path());
                AssetLib::getAssetManager().addObject(
                    entry.path().stem().string(),
                    std::make_shared<nlohmann::json>(nlohmann::json::parse(in)));
            }
        }
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
};

// The placeholders' rows come from their list: each listed head builds its placeholder, and a
// tail never changes the class.
TEST_F(ElementsCreatorTest, EveryListedPlaceholderIsBuiltForItsHeads) {
    struct Case {
        std::string kind;
        std::vector<std::string> heads;
        Check check;
    };
    // The table is generated: the list macro applies the case macro to each of its rows, giving
    // the class name as text, its heads and a check for that class. A placeholder added to the
    // list is therefore tested without a change here, and one replaced by a real class drops out
    // along with its row.
    const std::vector<Case> cases = {
#define NESTORA_PLACEHOLDER_CASE(Class, ...) {#Class, {__VA_ARGS__}, is<Class>()},
        NESTORA_PENDING_ELEMENTS(NESTORA_PLACEHOLDER_CASE)
#undef NESTORA_PLACEHOLDER_CASE
    };
    for (const auto& c : cases) {
        for (const auto& head : c.heads) {
            // The tail 7 stands for any tail: a placeholder takes no argument from it, so both
            // names must build the same class.
            for (const std::string& name : {head, head + "__7"}) {
                SCOPED_TRACE(name);
                auto object = ElementsCreator::get(name);
                EXPECT_TRUE(c.check(object)) << "built " << kindOf(object);
                // Compares the kind the object reports about itself with the class name from the
                // list. The check above looks at the C++ type, so a placeholder that reports
                // another's kind is caught only here.
                EXPECT_EQ(kindOf(object), c.kind);
            }
        }
    }
}

// A part that no built picture, clip, layout or text serves is an element: some factory row
// must build it, or the screen shows an error element in its place.
TEST_F(ElementsCreatorTest, EveryElementABuiltLayoutNamesHasAFactoryRow) {
    namespace fs = std::filesystem;
    // Works in two passes: first it gathers the pictures, the layouts and the heads that layouts
    // name, then it asks the factories for each head that nothing else serves. Reading the built
    // assets means that a new part in a layout is covered at once.
    const fs::path assets = fs::path(NESTORA_BINARY_DIR) / "assets";
    std::set<std::string> pictures;  // every SubTexture of the built SD atlases
    // Captures the picture's name, which has to follow the tag directly as its first attribute.
    const std::regex subTexture("<SubTexture name=\"([^\"]+)\"");
    for (const auto& entry : fs::recursive_directory_iterator(assets / "textures/SD")) {
        if (entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path());
        // The extra parentheses around the first iterator keep the line from being read as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator m(text.begin(), text.end(), subTexture), end; m != end; ++m)
            pictures.insert((*m)[1].str());
    }
    // Each layout is recorded before its contents are looked at, so even a file without usable
    // data counts as a layout that can serve a head.
    std::set<std::string> layouts;
    std::map<std::string, std::string> heads;  // head -> the first layout naming it
    for (const auto& entry : fs::recursive_directory_iterator(assets / "anim_mob")) {
        if (entry.path().extension() != ".json") continue;
        const std::string layout = entry.path().stem().string();
        layouts.insert(layout);
        std::ifstream in(entry.path());
        // With `false` as the last argument a parse error yields a discarded value instead of an
        // exception. That value is not an object, so the next line skips the file.
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object() || !doc.contains("data") || !doc["data"].is_object()) continue;
        // "data" maps each frame to its list of parts, and a part is an object whose first key is
        // the name. "SHOP_BTN__2" is stored as "SHOP_BTN"; a name without "__" is kept whole,
        // because `substr` accepts `npos` as a length. `emplace` keeps the layout already stored
        // for a head, and since directory order is unspecified, the one named in a failure may
        // differ between machines.
        for (const auto& [frame, parts] : doc["data"].items())
            for (const auto& part : parts)
                if (part.is_object() && !part.empty())
                    heads.emplace(part.begin().key().substr(0, part.begin().key().find("__")), layout);
    }
    // Without any pictures, picture names would pass for elements and the loop below would report
    // them all as missing rows.
    ASSERT_FALSE(pictures.empty());
    // In a sorted set, names that begin with `head` stand together from the first name not less
    // than it, so looking at that one name is enough. For a head "STAR" and a picture "STAR_01",
    // `lower_bound` lands on "STAR_01" and the first four characters match.
    const auto isPictureOrClip = [&](const std::string& head) {
        auto it = pictures.lower_bound(head);  // a clip's frames are its name and a number
        return it != pictures.end() && it->compare(0, head.size(), head) == 0;
    };
    int elements = 0;
    for (const auto& [head, layout] : heads) {
        // "TEXT_" counts anywhere in the head, not only at its start. A head may also be served by
        // a layout that exists only in its "_V" or "_H" form.
        if (head.find("TEXT_") != std::string::npos || isPictureOrClip(head) || layouts.count(head) ||
            layouts.count(head + "_V") || layouts.count(head + "_H"))
            continue;
        ++elements;
        SCOPED_TRACE(head + " (named by " + layout + ")");
        // Either factory may build the part; the second is asked only when the first returns null.
        EXPECT_TRUE(ElementsCreator::get(head) || GameElementCreater::get(head)) << "no factory row";
    }
    // The in-level screen's field holder at least is an element.
    EXPECT_GT(elements, 0);
}

// Rows that pass the head or a fixed argument on.
TEST_F(ElementsCreatorTest, RowsGiveTheirArguments) {
    // The bubble body receives its whole head as its name, while the pet rows cut off "PITOMNIK_"
    // and pass on only the species.
    EXPECT_TRUE(bubbleBody("BUBBLE_FX12_BODY")(ElementsCreator::get("BUBBLE_FX12_BODY")));
    EXPECT_TRUE(petInNest("OWL")(ElementsCreator::get("PITOMNIK_OWL")));
    EXPECT_TRUE(petInNest("PAVLIN")(ElementsCreator::get("PITOMNIK_PAVLIN__2")));
    for (const char* name : {"PTENEC_HOME_SLEEP", "EMPTY"})
        EXPECT_TRUE(plainContainer()(ElementsCreator::get(name))) << name;
}

// Both objects are held at once, so different addresses prove that two were built; a freed address
// cannot be reused in between. The names cover rows with and without a tail, and a plain
// container.
TEST_F(ElementsCreatorTest, EveryCallBuildsANewObject) {
    for (const char* name : {"ROAD_POINT", "SHOP_BTN__2", "EMPTY", "MAP_INDIKATORS_ADD1"}) {
        SCOPED_TRACE(name);
        auto a = ElementsCreator::get(name), b = ElementsCreator::get(name);
        ASSERT_TRUE(a && b);
        EXPECT_NE(a, b);
    }
}

// `why` appears only in the failure trace and takes no part in the check.
struct NullCase {
    std::string name;
    std::string why;
};

TEST_F(ElementsCreatorTest, NamesWithoutARowGiveNull) {
    // The near misses matter most here: one changed letter case or one stray underscore must give
    // null, not the closest row. "__3" has an empty head, because the separator stands at position
    // 0. "LEV3_ROAD__1" fails because a location road's name is matched whole, whereas the heads
    // of the mapping allow a tail.
    std::vector<NullCase> cases = {
        {"menuRing", "declared, no row"},
        {"INGAME_SCORE_PANEL", "declared, no row"},
        {"MAP_BG", "a layout key, no row"},
        {"road_point", "matching is case-sensitive"},
        {"Road_Point", "matching is case-sensitive"},
        {"NO_SUCH_PART", "unknown"},
        {"", "empty"},
        {"__3", "empty head"},
        {"_ROAD_POINT", "the head must match whole"},
        {"ROAD_POINT_", "the head must match whole"},
        {"LEV3_ROAD__1", "a location road with a tail"},
        {"LEV3", "no road"},
        {"ROAD3", "no level"},
    };
    // These names have a constant but no row, so the existence of a constant does not promise an
    // object. Giving one of them a row means taking it off this list.
    for (const char* declared : {"BTN_FB_CONNECT",
                                 "BTN_LIVES",
                                 "POPUP_DAILY_BONUS",
                                 "BTN_RESTORE",
                                 "SHOP_BUSTER_ICON",
                                 "LIKE_ICON_ANIMATED",
                                 "FRIENDS_PROFILE",
                                 "MY_PROFILE",
                                 "BIRDS_PANELH",
                                 "INGAME_VSETUP",
                                 "INGAME_HSETUP",
                                 "BUSTER_ON_MAP",
                                 "FB_CONNECTV",
                                 "BTN_FB_CONNECT_1",
                                 "BTN_VK",
                                 "BTN_MM",
                                 "BTN_OD",
                                 "BTN_FB",
                                 "INGAME_BOOSTER_PANELV",
                                 "INGAME_BOOSTER_PANEL",
                                 "INGAME_SCORE_PANELV",
                                 "PANEL_MOVES_LEFTV"})
        cases.push_back({declared, "declared, no row"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " (" + c.why + ")");
        // Both ways of calling are tried, because leaving the state out and passing an empty one
        // are different calls.
        EXPECT_EQ(ElementsCreator::get(c.name), nullptr);
        EXPECT_EQ(ElementsCreator::get(c.name, std::nullopt), nullptr);
    }
}

// The name must hold both "LEV" and "ROAD", but their order, a number and a separator do not
// matter: even "LEVROAD" builds a road. One word alone is not enough, as the null cases for "LEV3"
// and "ROAD3" show.
TEST_F(ElementsCreatorTest, LocationRoadsAreFoundByTheirTwoWordsInEitherOrder) {
    // Names no location uses still build a road; they get a layout of one frame here.
    for (const char* name : {"ROAD_LEV2", "LEVROAD"})
        AssetLib::getAssetManager().addObject(
            name, std::make_shared<nlohmann::json>(
                      nlohmann::json{{"info", {{"totalF", 1}}}, {"data", {{"1", nlohmann::json::array()}}}}));
    // The first two names rely on layouts the fixture has loaded; the other two use the one-frame
    // layouts added above.
    for (const char* name : {"LEV3_ROAD", "LEV13_ROAD", "ROAD_LEV2", "LEVROAD"}) {
        SCOPED_TRACE(name);
        auto road = std::dynamic_pointer_cast<LevelRoad>(ElementsCreator::get(name, std::nullopt));
        ASSERT_TRUE(road);
        // The road plays the layout of its full name, so nothing may be cut off or put in another
        // order.
        EXPECT_EQ(road->layoutKey, name);
    }
    // A head of the mapping that holds "ROAD" is never taken for a location road.
    EXPECT_TRUE(is<RoadPoint>()(ElementsCreator::get("ROAD_POINT")));
}

// The tail is read as a floating-point number, so "2.5" stays 2.5, and a missing or unreadable
// tail gives NaN, not 0. The whole-number rows below fall back to 0 instead.
TEST_F(ElementsCreatorTest, FriendsIconTakesTheTailAsANumberAndTheCallersStateLabel) {
    struct Case {
        std::string name;
        std::optional<std::string> state;
        double type;  // NaN: none
        std::optional<std::string> expectedState;
    };
    // NaN marks the cases in which the icon must have no type.
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {"FRIENDS_ICON__3", "loading_in", 3, "loading_in"},  // a dialog in its loading state
        {"FRIENDS_ICON__3", "default", 3, "default"},        // an element
        {"FRIENDS_ICON__4", std::nullopt, 4, std::nullopt},  // a map tile
        {"FRIENDS_ICON__2.5", "default", 2.5, "default"},
        {"FRIENDS_ICON", "default", nan, "default"},
        {"FRIENDS_ICON__x", "default", nan, "default"},
        {"FRIENDS_ICON__1__9", "connecting_in", 1, "connecting_in"},  // further pieces are ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.state.value_or("(none)"));
        auto icon = std::dynamic_pointer_cast<FriendsIcon>(ElementsCreator::get(c.name, c.state));
        ASSERT_TRUE(icon);
        // NaN is not equal to itself, so an equality check could never pass for these cases and
        // `isnan` has to decide.
        if (std::isnan(c.type))
            EXPECT_TRUE(std::isnan(icon->type)) << icon->type;
        else
            EXPECT_DOUBLE_EQ(icon->type, c.type);
        // An empty state passed on purpose must stay empty. Only a call that leaves the argument
        // out gets "default", as the last check of this test shows.
        EXPECT_EQ(icon->state, c.expectedState);
    }
    // Without a state argument the call is an element's.
    EXPECT_EQ(std::dynamic_pointer_cast<FriendsIcon>(ElementsCreator::get("FRIENDS_ICON__2"))->state,
              "default");
}

// A missing, empty or unreadable tail counts as 0, a minus sign is kept, and pieces after a second
// "__" are ignored: "SHOP_BTN__6__9" gives 6.
TEST_F(ElementsCreatorTest, WholeNumberTailsDefaultToZero) {
    struct Case {
        std::string name;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"SHOP_BTN", 0},        {"SHOP_BTN__6", 6},   {"SHOP_BTN__abc", 0},    {"SHOP_BTN__6__9", 6},
        {"SHOP_BTN__", 0},      {"SHOP_BTN__-2", -2}, {"DAILY_BONUS_CLIP", 0}, {"DAILY_BONUS_CLIP__4", 4},
        {"BTN_FOOD_TOY__2", 2}, {"BTN_FOOD_TOY", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = ElementsCreator::get(c.name);
        // The class that was built decides which field holds the number. A shop button stores 7 -
        // k as its pack, so the test turns it back: "SHOP_BTN__-2" stores 9, and 7 - 9 = -2.
        // Without a tail it stores 7, and 7 - 7 = 0.
        if (auto shop = std::dynamic_pointer_cast<ShopBtn>(object))
            EXPECT_EQ(7 - static_cast<int32_t>(shop->number), c.expected) << "button k shows pack 7 - k";
        else if (auto day = std::dynamic_pointer_cast<DailyBonusClip>(object))
            EXPECT_EQ(day->day, c.expected);
        else if (auto item = std::dynamic_pointer_cast<ButtonFoodToy>(object))
            EXPECT_EQ(item->frame, c.expected);
        else
            ADD_FAILURE() << "built " << kindOf(object);
    }
}

// Names count sectors from 1 and the item counts from 0, so the index is the tail less one: 3
// gives 2 and 12 gives 11. A missing tail counts as 0 and ends up at -1, which is no sector.
TEST_F(ElementsCreatorTest, RingItemTakesItsSectorFromTheTail) {
    EXPECT_EQ(std::dynamic_pointer_cast<RingItem>(ElementsCreator::get("RING_ITEM"))->index, -1);
    EXPECT_EQ(std::dynamic_pointer_cast<RingItem>(ElementsCreator::get("RING_ITEM__3"))->index, 2);
    EXPECT_EQ(std::dynamic_pointer_cast<RingItem>(ElementsCreator::get("RING_ITEM__12__1"))->index, 11);
}

// One row serves several heads, so the object learns from the head which variant it is. The tail
// must be gone by then, or "TARGET_RED__2" would be used as a layout key. The button's colour is
// what stands between "BTN_" and "BODY".
TEST_F(ElementsCreatorTest, HeadArgumentsAreTheHeadWithoutTheTail) {
    EXPECT_TRUE(keyed<TargetColor>("TARGET_RED")(ElementsCreator::get("TARGET_RED__2")));
    EXPECT_TRUE(keyed<EggGray>("EGG_GREY1")(ElementsCreator::get("EGG_GREY1__5")));
    EXPECT_TRUE(colourButton("PINK")(ElementsCreator::get("BTN_PINKBODY__1")));
}

TEST_F(ElementsCreatorTest, GrassTileHoldsThePictureOfTheFirstTexture) {
    auto texture = vexel::Texture::fromPixels(vexel::PixelBuffer(8, 8), "TEXTURE1");
    // The texture has to be registered before the tile is requested, under the very name that is
    // also the part's head.
    AssetLib::getAssetManager().addTexture("TEXTURE1", texture);
    for (const char* name : {"TEXTURE1", "TEXTURE1__9"}) {
        SCOPED_TRACE(name);
        auto tile = ElementsCreator::get(name);
        ASSERT_TRUE(grassTile()(tile));
        // Compares the pointers, so the tile must show the registered texture itself and not a
        // copy with the same pixels. For "TEXTURE1__9" that is still TEXTURE1.
        EXPECT_EQ(std::dynamic_pointer_cast<vexel::ImageNode>(
                      std::dynamic_pointer_cast<vexel::DisplayGroup>(tile)->getChildAt(0))
                      ->texture(),
                  texture);
    }
}

// One global switch decides three things: whether a row exists only for social layouts, only for
// the others, or builds another class in each.
TEST_F(ElementsCreatorTest, SocialLayoutsSwitchTheConditionalRows) {
    struct Case {
        bool socialGui;
        std::string name;
        Check check;  // null: no object
    };
    const std::vector<Case> cases = {
        {false, "BTN_EGGS", nullptr},
        {true, "BTN_EGGS", is<BtnEgss>()},
        {false, "AMULETH_ICONS", is<AmuletIcons>()},
        {true, "AMULETH_ICONS", nullptr},
        {false, "SPLASH_STARS_1", is<SplahStarFX_MOBILE>()},
        {true, "SPLASH_STARS_1", splash("egg")},
        {true, "SPLASH_STARS_2", splash("Booster")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (c.socialGui ? " social" : " mobile"));
        // Set before each call, because the switch is global and the cases alternate between its
        // two values.
        Config::isSocialGUI = c.socialGui;
        auto object = ElementsCreator::get(c.name);
        // A check made from `nullptr` is an empty function and tests as false; calling it would
        // throw, so this branch also marks the cases that expect no object.
        if (c.check)
            EXPECT_TRUE(c.check(object)) << "built " << kindOf(object);
        else
            EXPECT_EQ(object, nullptr);
    }
}

// The network is changed between calls with no reset, so a factory that remembered its first
// answer would fail here. The name must match whole: "vk" and "ok" give the social icon, "vkm" and
// "okm" do not, and neither does an empty name.
TEST_F(ElementsCreatorTest, AskFriendIconFollowsTheActiveNetworkAtEachCall) {
    struct Case {
        std::string network;
        bool social;
    };
    const std::vector<Case> cases = {{"", false},  {"vkm", false}, {"okm", false}, {"mmm", false},
                                     {"vk", true}, {"ok", true},   {"mbg", true},  {"fb", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("network \"" + c.network + "\"");
        KroSocApi::network = c.network;
        auto icon = ElementsCreator::get("FRIEND_GREY_ICON__2");
        if (c.social)
            EXPECT_TRUE(is<SocialFriendIconForAsk>()(icon)) << kindOf(icon);
        else
            EXPECT_TRUE(is<NestoraFriendIconForAsk>()(icon)) << kindOf(icon);
        // The other ask icon does not look at the network.
        EXPECT_TRUE(is<SocialFriendIconForAsk>()(ElementsCreator::get("FRIEND_GREY_ICON2")));
    }
}

// Layouts refer to parts by the text, code by the constant, so a constant "corrected" to match its
// name would stop finding its part. The egg names are easy to mix up: EGG_GREY is "EGG_GREY_1"
// while EGG_GREY_SN is "EGG_GREY1", and EGG_GOLD2_SN keeps the underscore that EGG_GOLD_SN lacks.
TEST_F(ElementsCreatorTest, NameConstantsWhoseTextDiffersFromTheirName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {ElementsCreator::NESTORA_FRIEND_ICON_FOR_ASK, "FRIEND_GREY_ICON"},
        {ElementsCreator::SOCIAL_FRIEND_ICON_FOR_ASK, "FRIEND_GREY_ICON2"},
        {ElementsCreator::MENU_NOTIFICATION, "MENU_NOTIFICATION1"},
        {ElementsCreator::POPUP_DAILY_BONUS_CLIP, "POPUP_DAILY_BONUS"},
        {ElementsCreator::EGG_GREY, "EGG_GREY_1"},
        {ElementsCreator::EGG_GREY_SN, "EGG_GREY1"},
        {ElementsCreator::EGG_GOLD, "EGG_GOLD_1"},
        {ElementsCreator::EGG_GOLD_SN, "EGG_GOLD1"},
        {ElementsCreator::EGG_GOLD2_SN, "EGG_GOLD_2"},
        {ElementsCreator::PREFICS_MAP_BG, "MAP_BG"},
        {ElementsCreator::LIFE_PANEL, "MAP_INDIKATORS_ADD1"},
        {ElementsCreator::MONEY_PANEL, "MAP_INDIKATORS_ADD2"},
        {ElementsCreator::PARTICLE_STARS_COLUM, "BUBBLE_FX16"},
        {ElementsCreator::PARTICLE_LITTLE_CIRCLE, "BUBBLE_FX17"},
        {ElementsCreator::PARTICLE_STARS_NOIS_CIRCLE_COPY, "BUBBLE_FX18"},
        {ElementsCreator::PARTICLE_STARS_NOIS_CIRCLE, "BUBBLE_FX19"},
        {ElementsCreator::MENU_RING, "menuRing"},
    };
    // Only the texts are compared and nothing is built: some of them, such as "menuRing" and
    // "MAP_BG", have no row and give null.
    for (const auto& [constant, text] : cases) EXPECT_EQ(constant, text);
}

}  // namespace
}  // namespace nestora
