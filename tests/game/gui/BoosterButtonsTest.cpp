// The booster buttons (frame, count, marks, count changes, taps), the free boosters and the amulet's shop
// button.

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/figures/Userlevels.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/FreeBoster.h"
#include "game/gui/buttons/BtnIngameBooster.h"
#include "game/gui/buttons/BtnMenuBooster.h"
#include "game/gui/buttons/BtnShopAmulet.h"
#include "game/gui/buttons/BtnShopBoosters.h"
#include "game/gui/dialogs/amulethPanel/AmuletIcons.h"
#include "game/gui/dialogs/boosterPanel/BaseBoosterPanel.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/utils/SharedManager.h"
#include "tests/game/gui/EveryBoosterOpen.h"
#include "tests/game/gui/ScreenFixture.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {
namespace {

// The default marks a test layout carries. BUSTER_MINI_LOCK is left out on purpose: only the
// layout without a count text uses it, and that test passes its own list.
const std::vector<std::string> MARKS = {"ICON_PRESENT",       "BUSTER_LOCK",      "TEXT_BUSTER_NUM",
                                        "BUSTER_GREEN_FIELD", "BUSTER_PLUS_BODY", "BUBBLE_GREEN"};

// Builds small button layouts in memory, puts real buttons on the stage and reads back their
// frame, parts and count text. The buttons take their data from process-wide state (the user, the
// booster stock, the level records), so a test sets that state before it creates or names a
// button.
class BoosterButtonsTest : public ScreenFixture {
protected:
    // The base set-up runs first, then the user is placed at location 1, level 3. That is the very
    // record allowInLevel writes, so changing these numbers means changing them there too.
    void SetUp() override {
        ScreenFixture::SetUp();
        openEveryBoosterFromLevelOne();
        Config::iam = std::make_shared<User>();
        Config::iam->setLoc(1);
        Config::iam->setLevel(3);
        for (int n = 1; n <= 8; ++n) pictures["PIC_" + std::to_string(n)] = "gui";
        for (const char* n : {"ICON_FOOD1", "AMULETH_HEART", "BUSTER_LOCK", "BUSTER_MINI_LOCK",
                              "BUSTER_GREEN_FIELD", "BUSTER_PLUS_BODY", "BUBBLE_GREEN", "ICON_PRESENT"})
            pictures[n] = "gui";
    }
    // Config::iam is global and would outlive the test, so the user is dropped before the base
    // fixture is torn down.
    void TearDown() override {
        Config::iam.reset();
        ScreenFixture::TearDown();
    }

    /// A button layout: frame n shows "PIC_n" with the given marks; frames 9 and 10 hold the
    /// pet item's icon (twice, so the highest wins) and 11 the amulet's.
    void buttonLayout(const std::string& key, const std::vector<std::string>& marks = MARKS) {
        std::vector<std::vector<Json>> frames;
        // All eleven frames carry the same marks at the same place, so only the picture tells one
        // frame from another. The suffix in ICON_FOOD1__9 and ICON_FOOD1__10 gives the two copies
        // of one icon separate part names, which lets a test see which frame was chosen.
        for (int n = 1; n <= 11; ++n) {
            std::vector<Json> parts;
            for (const auto& m : marks) parts.push_back(at(m, 0, 0));
            if (n <= 8) parts.push_back(at("PIC_" + std::to_string(n)));
            if (n == 9 || n == 10) parts.push_back(at("ICON_FOOD1__" + std::to_string(n)));
            if (n == 11) parts.push_back(at("AMULETH_HEART"));
            frames.push_back(parts);
        }
        // The count given here has to match the number of frames built above. The layout is stored
        // under the button's key with _V added, so callers pass the bare key.
        addLayout(key + "_V", layoutOf(11, frames));
    }
    // Writes the booster list of location 1, level 3, where SetUp puts the player. A button takes
    // this list up on a count change of its booster, not when it is named.
    void allowInLevel(std::vector<std::string> boosters) {
        Userlevels::setDataLevels({{"1", {{"3", {{"boosters", boosters}}}}}});
    }
    // False for a hidden part and for one that the shown frame lacks, so a false result alone does
    // not prove that the part exists.
    static bool shown(const BaseConstructor& b, const std::string& partName) {
        auto p = b.part(partName);
        return p && p->visible();
    }
    static std::string countText(const BaseConstructor& b) {
        auto p = b.part("TEXT_BUSTER_NUM");
        auto label = p ? std::dynamic_pointer_cast<vexel::TextLabel>(p->object()) : nullptr;
        return label ? label->text() : "<none>";
    }
};

TEST_F(BoosterButtonsTest, TheFrameFollowsTheCarouselOrderThenPetItemsAndAmuletsFromFrameSeven) {
    buttonLayout("BTN_SHOP_BUSTER");
    struct Case {
        std::string name;
        int frame;
        std::string picture;
    };
    std::vector<Case> cases;
    // The expected frame is the index plus one: index 0 gives frame 1 with PIC_1, index 7 gives
    // frame 8 with PIC_8. The layout has pictures for eight types only, so a ninth type in
    // boosterTypes would need buttonLayout extended, as frame 9 holds a pet item's icon.
    for (size_t i = 0; i < BaseBoosterPanel::boosterTypes.size(); ++i)
        cases.push_back(
            {BaseBoosterPanel::boosterTypes[i], static_cast<int>(i) + 1, "PIC_" + std::to_string(i + 1)});
    cases.push_back({"food_apple", 10, "ICON_FOOD1__10"});  // the highest frame holding its icon
    // Amulets are found by the icon that belongs to their name: "life" leads to the frame holding
    // AMULETH_HEART.
    cases.push_back({"life", 11, "AMULETH_HEART"});
    cases.push_back({"toy_skates", 1, "PIC_1"});  // a pet item whose icon no frame holds
    // A name that belongs to no booster, pet item or amulet falls back to frame 1 instead of
    // leaving the button empty.
    cases.push_back({"no_such_thing", 1, "PIC_1"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new button, because the check for no children holds only until the
        // first name is set.
        auto button = onStage(std::make_shared<BtnShopBoosters>());
        EXPECT_EQ(button->dialog()->numChildren(), 0) << "nothing before a name";
        button->setBoosterName(c.name);
        EXPECT_EQ(button->curFrame(), c.frame);
        EXPECT_TRUE(button->part(c.picture));
        int pictures = 0;
        // rfind with position 0 matches a prefix only, so ICON_FOOD1__10 is counted while marks
        // such as BUSTER_LOCK are not. A count of 2 would mean that a part of the first frame
        // stayed behind after the jump.
        for (const auto& child : button->dialog()->children())
            if (child->name().rfind("PIC_", 0) == 0 || child->name().rfind("ICON_FOOD", 0) == 0 ||
                child->name().rfind("AMULETH_", 0) == 0)
                ++pictures;
        EXPECT_EQ(pictures, 1) << "only the shown frame's picture";
        button->removeFromParent();
    }
}

// "key" is shown by frame 5 and "ball" by frame 2, so the second name makes the button jump
// backwards. The part of frame 5 has to be gone, not merely covered by the new one.
TEST_F(BoosterButtonsTest, RenamingAButtonDropsTheFormerFramesPicture) {
    buttonLayout("BTN_GUI_BUSTER");
    auto button = onStage(std::make_shared<BtnMenuBooster>());
    button->setBoosterName("key");
    button->setBoosterName("ball");
    EXPECT_FALSE(button->part("PIC_5"));
    EXPECT_TRUE(button->part("PIC_2"));
}

TEST_F(BoosterButtonsTest, MarksFollowTheCountAndTheEnabledFlag) {
    struct Case {
        std::string what;
        // The parts the layout holds. Whatever is listed here but not in visible is expected to be
        // hidden.
        std::vector<std::string> marks;
        int count;
        bool enabled;
        std::vector<std::string> visible;
    };
    // MARKS without ICON_PRESENT. With that part in the layout, the plus stays hidden at a count
    // of 3; without it, the plus is shown.
    const std::vector<std::string> noPresent = {"BUSTER_LOCK", "TEXT_BUSTER_NUM", "BUSTER_GREEN_FIELD",
                                                "BUSTER_PLUS_BODY", "BUBBLE_GREEN"};
    // Without TEXT_BUSTER_NUM there is no count to display, so the green field depends on the
    // enabled flag and shows even at a count of 0.
    const std::vector<std::string> noText = {"BUSTER_MINI_LOCK", "BUSTER_GREEN_FIELD"};
    const std::vector<Case> cases = {
        {"3, enabled, a present part",
         MARKS,
         3,
         true,
         {"TEXT_BUSTER_NUM", "BUSTER_GREEN_FIELD", "BUBBLE_GREEN"}},
        {"0, enabled", MARKS, 0, true, {}},
        {"3, locked",
         MARKS,
         3,
         false,
         {"BUSTER_LOCK", "TEXT_BUSTER_NUM", "BUSTER_GREEN_FIELD", "BUBBLE_GREEN"}},
        {"0, locked", MARKS, 0, false, {"BUSTER_LOCK"}},
        {"3, enabled, no present part: the plus",
         noPresent,
         3,
         true,
         {"TEXT_BUSTER_NUM", "BUSTER_GREEN_FIELD", "BUSTER_PLUS_BODY", "BUBBLE_GREEN"}},
        {"no text part: the field follows the flag", noText, 0, true, {"BUSTER_GREEN_FIELD"}},
        {"no text part, the mini lock", noText, 0, false, {"BUSTER_MINI_LOCK"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserBoosters::addBooster("3", c.count, false);  // nippers: exactly c.count
        // The layout is stored again under the same key for each case, and this has to happen
        // before the button is made and named.
        buttonLayout("BTN_GUI_BUSTER2", c.marks);
        auto button = onStage(std::make_shared<BtnIngameBooster>());
        button->setBoosterName("nippers");
        // The vectors are compared by content, so this picks out the layouts without a count text.
        EXPECT_EQ(countText(*button), c.marks == noText ? "<none>" : std::to_string(c.count));
        button->setEnabled(c.enabled);
        EXPECT_EQ(button->enabled(), c.enabled);
        // Every mark of the layout is checked in both directions, so one that shows when it should
        // not fails the case just like one that is missing.
        for (const auto& m : c.marks) {
            const bool expected = std::find(c.visible.begin(), c.visible.end(), m) != c.visible.end();
            EXPECT_EQ(shown(*button, m), expected) << m;
        }
        // Removal alone leaves a button alive and listening. With destruction allowed first, this
        // case's button is gone before the next case changes the same booster's count.
        button->setDestructionEnabled(true);
        button->removeFromParent();
        objects.clear();
    }
}

TEST_F(BoosterButtonsTest, ACountChangeOfItsOwnBoosterRewritesAndTakesTheLevelsList) {
    buttonLayout("BTN_GUI_BUSTER");
    allowInLevel({"ball"});
    auto ball = onStage(std::make_shared<BtnMenuBooster>());
    ball->setBoosterName("ball");
    auto key = onStage(std::make_shared<BtnMenuBooster>());
    key->setBoosterName("key");
    // Switched on by hand against the level's list, which names only the ball. The flag therefore
    // shows whether a change of the ball's count wrongly reaches this button.
    key->setEnabled(true);
    // Still off although the level lists the ball: setting the name does not apply the list.
    EXPECT_FALSE(ball->enabled());
    // The stock goes from 0 to 2. The button receives no direct call, so the new text and flag can
    // only come from the count change it listens to.
    UserBoosters::addBoosterByName("ball", 2);
    EXPECT_EQ(countText(*ball), "2");
    EXPECT_TRUE(ball->enabled()) << "the level lists the ball";
    EXPECT_TRUE(shown(*ball, "TEXT_BUSTER_NUM"));
    EXPECT_EQ(countText(*key), "0") << "another booster's count leaves it alone";
    EXPECT_TRUE(key->enabled());
    // Now the key's own count changes, and the flag set by hand gives way to the level's list.
    UserBoosters::addBoosterByName("key", 1);
    EXPECT_FALSE(key->enabled()) << "the level does not list the key";
    EXPECT_TRUE(shown(*key, "BUSTER_LOCK"));
}

TEST_F(BoosterButtonsTest, ACountChangeReadsTheListOfTheLevelBeingPlayedNotOfTheProgress) {
    // A player whose progress is level 1 (no boosters) plays level 7: its start dialog reads
    // level 7's record, its field reads the level record it plays (here another list, so the
    // two sources cannot be told apart by chance).
    buttonLayout("BTN_GUI_BUSTER");
    // Progress points at level 1, while the last location and level point at level 7. Reading the
    // list by progress would find it empty and fail the "pick" case of the start dialog.
    Config::iam->setLevel(1);
    Config::iam->setLastLocaton(1);
    Config::iam->setLastLevl(7);
    Userlevels::setDataLevels(
        {{"1", {{"1", {{"boosters", Json::array()}}}, {"7", {{"boosters", {"pick", "ball"}}}}}}});
    struct Case {
        const char* what;
        // Chooses the source of the list: true creates a Field with its own level record, false
        // leaves only the map's records.
        bool inField;
        std::string booster;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"the start dialog of level 7: listed there", false, "pick", true},
        {"the start dialog of level 7: not listed there", false, "key", false},
        {"in the field: its level lists the key", true, "key", true},
        {"in the field: the map record's pick is not the field's", true, "pick", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The field's record lists the key alone, while the map's record for level 7 lists pick
        // and ball. Key and pick thus get opposite answers from the two sources.
        if (c.inField) {
            auto field = Field::create();
            field->setLevelInfo(LevelInfo::create(
                {{"type", "green"}, {"height", 9}, {"blocksPercent", 50}, {"boosters", {"key"}}}));
        }
        auto button = onStage(std::make_shared<BtnMenuBooster>());
        button->setBoosterName(c.booster);
        // The flag starts as the opposite of what is expected, so a button that ignored the count
        // change would fail every case.
        button->setEnabled(!c.enabled);
        UserBoosters::addBoosterByName(c.booster, 1);
        EXPECT_EQ(button->enabled(), c.enabled);
        EXPECT_EQ(shown(*button, "BUSTER_LOCK"), !c.enabled);
        button->setDestructionEnabled(true);
        button->removeFromParent();
        // The field is shared state. Left in place, it would make a following start dialog case
        // read the field's list.
        Field::resetForTests();
    }
}

TEST_F(BoosterButtonsTest, ShowingACountMakesTheRecordTheUnlockingLevelGivesItsGiftBy) {
    // A new player owns no booster: the record the button makes is what the won level that
    // reaches the booster's unlock level (here 1 for every booster) finds, once.
    buttonLayout("BTN_GUI_BUSTER");
    EXPECT_EQ(UserBoosters::getUnlockedBooster(1, 1), std::nullopt) << "nothing shown yet";
    auto button = onStage(std::make_shared<BtnMenuBooster>());
    button->setBoosterName("pick");
    button->setEnabled(false);
    EXPECT_EQ(countText(*button), "0");
    // This query is more than a read: the same arguments give "pick" first and nothing afterwards.
    // An extra call before this line, for instance while debugging, would use up the result.
    EXPECT_EQ(UserBoosters::getUnlockedBooster(1, 1), "pick");
    EXPECT_EQ(UserBoosters::getUnlockedBooster(1, 1), std::nullopt);
}

TEST_F(BoosterButtonsTest, AButtonOffTheStageKeepsListeningUntilItsTeardownIsAllowed) {
    buttonLayout("BTN_GUI_BUSTER");
    auto button = onStage(std::make_shared<BtnMenuBooster>());
    button->setBoosterName("pick");
    // With destruction not yet allowed, leaving the stage only detaches the button, so it can be
    // put back later with its count up to date.
    button->removeFromParent();  // a carousel moving it
    EXPECT_FALSE(button->isDestroyed());
    UserBoosters::addBoosterByName("pick", 4);
    EXPECT_EQ(countText(*button), "4");
    // Put back first, so that the next removal is a real one and takes place with destruction
    // allowed.
    stage->addChild(button);
    button->setDestructionEnabled(true);
    button->removeFromParent();
    EXPECT_TRUE(button->isDestroyed());
    // No expectation follows. The call has to return normally although the button that listened
    // for this change is destroyed.
    UserBoosters::addBoosterByName("pick", 1);  // nothing hears it now
}

// The shop button needs no setDestructionEnabled call, unlike the menu button above: removing its
// holder with true destroys it and ends its listening.
TEST_F(BoosterButtonsTest, AShopButtonStopsListeningWhenItsDialogLetsItGo) {
    buttonLayout("BTN_SHOP_BUSTER");
    auto holder = onStage(std::make_shared<vexel::DisplayGroup>());
    auto button = std::make_shared<BtnShopBoosters>();
    holder->addChild(button);
    button->setBoosterName("spring");
    holder->removeFromParent(true);
    EXPECT_TRUE(button->isDestroyed());
    // The dispatcher is shared by the whole process, so this also fails if some other object still
    // listens for the event, such as a button left over from an earlier test.
    EXPECT_FALSE(VexelGlobalEventDispatcher::instance().hasEventListener(EngineEvents::CHANGE_BOOSTER_COUNT));
}

TEST_F(BoosterButtonsTest, TheIngameButtonTakesALongPressAndTheMenuButtonDoesNot) {
    buttonLayout("BTN_GUI_BUSTER2");
    buttonLayout("BTN_GUI_BUSTER");
    struct Case {
        std::shared_ptr<BaseBtnBooster> button;
        double pressMs;
        bool tap;
    };
    // Both buttons are reused, each going on the stage for a short and a long press. They are made
    // outside the loop and have to survive the first removal.
    auto ingame = std::make_shared<BtnIngameBooster>();
    auto menu = std::make_shared<BtnMenuBooster>();
    const std::vector<Case> cases = {
        {ingame, 100, true}, {ingame, 2000, true}, {menu, 100, true}, {menu, 2000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressMs);
        onStage(c.button);
        c.button->setBoosterName("pick");
        c.button->setPosition(300, 300);
        // Emptied so that the last sound can only come from this press; "button1" is the sign that
        // the press was taken as a tap.
        sounds.clear();
        // A full second passes between presses, so two of them at the same spot do not count as a
        // double tap.
        stage->touchProcessor().advanceTime(1000);
        tap(300, 300, c.pressMs);
        EXPECT_EQ(!sounds.empty() && sounds.back() == "button1", c.tap);
        c.button->removeFromParent();
    }
    // Allowed only after the loop. Set earlier, it would let the first removal destroy a button
    // that the next case still needs.
    ingame->setDestructionEnabled(true);
    menu->setDestructionEnabled(true);
}

// Adds nothing of its own; it takes over the user, layouts and open boosters under a separate
// suite name.
class FreeBosterTest : public BoosterButtonsTest {};

TEST_F(FreeBosterTest, AGrantGoesIntoTheStockAndIsTakenBackOnceWhenTheLevelScreenCloses) {
    struct Case {
        std::string what;
        int owned;
        int grants;
        int used;
        int after;
    };
    // The stock holds owned plus granted items, and closing the screen takes back one per listed
    // grant. One bought and two granted make 3, less 2 leaves 1. With one of two grants used, 1 is
    // left against two entries, and the result stops at 0 instead of -1.
    const std::vector<Case> cases = {
        {"two grants kept", 0, 2, 0, 0},
        {"two grants beside one bought", 1, 2, 0, 1},
        {"one of two grants used", 0, 2, 1, 0},
        {"both grants used: one entry dropped, nothing below 0", 0, 2, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserBoosters::addBooster("5", c.owned, false);  // key: exactly c.owned
        for (int i = 0; i < c.grants; ++i) FreeBoster::getInstanse().addBooster("5");
        EXPECT_EQ(UserBoosters::getCountByName("key"), c.owned + c.grants);
        for (int i = 0; i < c.used; ++i) UserBoosters::deleteBoosterByName("key", 1, false);
        // Read before the event is sent, because the list is empty afterwards.
        const size_t listed = FreeBoster::getInstanse().grants().size();
        EXPECT_EQ(listed, c.used == 2 ? 1u : 2u);
        EXPECT_FALSE(FreeBoster::getInstanse().isFreeBosoter("key"));
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::PLAY_WINDOW_DESTROYED);
        EXPECT_EQ(UserBoosters::getCountByName("key"), c.after);
        EXPECT_TRUE(FreeBoster::getInstanse().grants().empty()) << "a fresh instance";
        // The same event again finds no grants, so a bought booster is not taken along with them.
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::PLAY_WINDOW_DESTROYED);
        EXPECT_EQ(UserBoosters::getCountByName("key"), c.after) << "taken back once";
        // The instance is shared, so each case starts with a new one.
        FreeBoster::resetForTests();
    }
}

// Id 150 is in the catalogue set here and 999 is not, yet neither is listed. A grant is recorded
// only if the stock accepted it; otherwise the take-back would remove something that was never
// added.
TEST_F(FreeBosterTest, AnIdTheStockRefusesIsNotListed) {
    nlohmann::json catalogue = {{"150", {{"id", "150"}, {"name", "odd"}, {"need", 1}}}};
    UserBoosters::setDataBoosters(catalogue);
    FreeBoster::getInstanse().addBooster("150");
    FreeBoster::getInstanse().addBooster("999");
    EXPECT_TRUE(FreeBoster::getInstanse().grants().empty());
}

TEST_F(FreeBosterTest, GrantsLeftByARunKilledInTheLevelAreTakenBackAtTheNextStart) {
    UserBoosters::addBoosterByName("ball", 1);
    FreeBoster::getInstanse().addBooster("2");
    FreeBoster::getInstanse().addBooster("2");
    EXPECT_EQ(UserBoosters::getCountByName("ball"), 3);
    // The program dies in the level: the stock and the grants are on disk, the instance is gone.
    FreeBoster::resetForTests();
    // The stock has to be loaded before the take-back, which subtracts from it: 1 bought plus 2
    // granted is 3, less the two stored grants is 1.
    UserBoosters::loadLocalProgress();
    FreeBoster::takeBackLeftOver();
    EXPECT_EQ(UserBoosters::getCountByName("ball"), 1);
    FreeBoster::takeBackLeftOver();
    EXPECT_EQ(UserBoosters::getCountByName("ball"), 1) << "the list was cleared";
    // A stored value that cannot be read as a list of grants counts as no grants: the call returns
    // and the stock stays at 1.
    SharedManager::setSetting(FreeBoster::STORE_KEY, "damaged");
    FreeBoster::takeBackLeftOver();
    EXPECT_EQ(UserBoosters::getCountByName("ball"), 1);
}

// Sets up the shop button with an icon part that is a constructor with its own layout, plus a
// catalogue of one amulet that the player does not own yet.
class ShopAmuletTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        for (const char* n : {"TRUE_INDICATOR_BODY", "BUSTER_PLUS_BODY", "BUBBLE_GREEN", "BTN_PINK_BODY"})
            pictures[n] = "gui";
        std::vector<Json> parts = {at("AMULETH_ICONS"), at("TRUE_INDICATOR_BODY"), at("BUSTER_PLUS_BODY"),
                                   at("BUBBLE_GREEN"), at("BTN_PINK_BODY")};
        addLayout("BTN_SHOP_AMULETS_V", layoutOf(2, same(2, parts), {{"finish", 2}}));
        pictures["AMULETH_BOGATSTVO"] = "gui";
        addLayout("AMULETH_ICONS_V", layoutOf(1, same(1, {at("AMULETH_BOGATSTVO")}), {{"finish", 1}}));
        // Only the icon part is built as an object of its own; for other names the creator returns
        // null. NodePtr is declared further down, which is fine because member function bodies see
        // the whole class.
        ScreenSources::get().elementsCreatorGet = [](const std::string& name, const std::string&) -> NodePtr {
            if (name == "AMULETH_ICONS") return std::make_shared<AmuletIcons>();
            return nullptr;
        };
        // Ties id 2 to the name "prosperity". The button is given the name while the owned list
        // holds ids, so both tests depend on this pair.
        UserAmuletes::setDataAmulet(nlohmann::json::parse(R"({"2": {"id": 2, "name": "prosperity"}})"));
        UserAmuletes::setList(nlohmann::json::array());
    }
    using NodePtr = std::shared_ptr<vexel::DisplayNode>;
    static bool shown(const BaseConstructor& b, const std::string& partName) {
        auto p = b.part(partName);
        return p && p->visible();
    }
};

TEST_F(ShopAmuletTest, TheMarksSwapWhenTheAmuletIsBoughtAndTheIconIsNamed) {
    auto button = onStage(std::make_shared<BtnShopAmulet>());
    EXPECT_EQ(button->curFrame(), 2) << "the finish state at once";
    button->updateIcon();
    button->updateIndicatorIcon();
    EXPECT_TRUE(shown(*button, "TRUE_INDICATOR_BODY")) << "unnamed: marks as the layout places them";
    button->amulethName = "prosperity";
    button->updateIcon();
    auto icons = std::dynamic_pointer_cast<AmuletIcons>(button->part("AMULETH_ICONS")->object());
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->shownName(), "prosperity");
    // Named but not owned: the owned mark goes, and the three purchase marks show together.
    button->updateIndicatorIcon();
    EXPECT_FALSE(shown(*button, "TRUE_INDICATOR_BODY"));
    for (const char* m : {"BUSTER_PLUS_BODY", "BUBBLE_GREEN", "BTN_PINK_BODY"})
        EXPECT_TRUE(shown(*button, m)) << m;
    // Replacing the list is followed by an explicit update, which turns all four marks around.
    UserAmuletes::setList(nlohmann::json::array({{{"amulete_id", 2}}}));
    button->updateIndicatorIcon();
    EXPECT_TRUE(shown(*button, "TRUE_INDICATOR_BODY"));
    for (const char* m : {"BUSTER_PLUS_BODY", "BUBBLE_GREEN", "BTN_PINK_BODY"})
        EXPECT_FALSE(shown(*button, m)) << m;
}

TEST_F(ShopAmuletTest, TwoUpdatesLeaveOneTooltipAndOwningTheAmuletRemovesIt) {
    Config::isMobile = false;  // tooltips register outside the phone build only
    auto button = onStage(std::make_shared<BtnShopAmulet>());
    button->amulethName = "prosperity";
    button->updateIndicatorIcon();
    button->updateIndicatorIcon();
    int mine = 0;
    // The registry is shared, so only entries pointing at this button are counted.
    for (const auto& info : Tooltip::registry())
        if (info.displayObject == button.get()) ++mine;
    EXPECT_EQ(mine, 1);
    UserAmuletes::setList(nlohmann::json::array({{{"amulete_id", 2}}}));
    button->updateIndicatorIcon();
    mine = 0;
    for (const auto& info : Tooltip::registry())
        if (info.displayObject == button.get()) ++mine;
    EXPECT_EQ(mine, 0);
    // Put back for the tests that follow. The checks above are EXPECTs, which carry on after a
    // failure, so this line is still reached; an ASSERT would skip it.
    Config::isMobile = true;
}

}  // namespace
}  // namespace nestora::test
