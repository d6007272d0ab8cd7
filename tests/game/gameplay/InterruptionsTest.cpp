// The interruptions of a running level on a real field: the no-combinations booster offer and
// its ways out (armed, shop, given up), the lizard's shuffle, and the lost-blocks and
// lost-nestlings notices.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/config/BlockType.h"
#include "game/figures/BalanceData.h"
#include "game/figures/User.h"
#include "game/figures/Userlevels.h"
#include "game/figures/levels/NestlingRescueLevel.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gui/dialogs/MenuAddIcons.h"
#include "game/gui/dialogs/MenuBlockLost.h"
#include "game/gui/dialogs/MenuBuyBooster.h"
#include "game/gui/dialogs/MenuLevelFailed.h"
#include "game/gui/dialogs/MenuNotEnough.h"
#include "game/gui/dialogs/MenuOutOfCombinations.h"
#include "game/gui/dialogs/MenuPetsLost.h"
#include "game/gui/dialogs/MenuPseudoBooster.h"
#include "game/gui/dialogs/VaranShuffle.h"
#include "game/gui/dialogs/elements/FriendHelp.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/utils/SharedManager.h"
#include "tests/game/gameplay/BoosterFixture.h"

namespace nestora::test {
namespace {

/// A frame-clip layout of `frames` frames with these labels, listing the parts at the centre.
std::shared_ptr<const nlohmann::json> emptyFrames(int frames, nlohmann::json states,
                                                  const std::vector<std::string>& parts = {}) {
    // Frames are keyed "1" to the frame count, as strings, and all hold the same list. With no
    // parts the list is empty, which still gives the clip its length and labels. For example, 4
    // frames with "finish" at 2 give totalF 4 and the keys "1" to "4".
    nlohmann::json data = nlohmann::json::object();
    for (int f = 1; f <= frames; ++f) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& p : parts)
            list.push_back({{p, {{"X", 0}, {"Y", 0}, {"XS", 100}, {"YS", 100}, {"R", 0}}}});
        data[std::to_string(f)] = list;
    }
    // The labels go in as one object inside an array, each label mapped to its frame number.
    return std::make_shared<const nlohmann::json>(nlohmann::json{
        {"info", {{"totalF", frames}, {"states", nlohmann::json::array({states})}}}, {"data", data}});
}

// Puts a real field in a dead end and follows the dialogs that come of it. Layouts are replaced by
// clips of a few frames, so a short frame(n) plays an opening or a closing. Results are read from
// the dialog manager's list, the saved record, and the counters that the listeners below raise.
class InterruptionsTest : public BoosterTest {
protected:
    void SetUp() override {
        BoosterTest::SetUp();
        auto& sources = ScreenSources::get();
        // The base fixture's source is copied before it is replaced, because the new function
        // falls back on it. Reading the member inside the lambda instead would make it call itself
        // without end.
        auto own = sources.getObject;
        sources.getObject = [own](const std::string& name) -> std::shared_ptr<const nlohmann::json> {
            // rfind with position 0 is a prefix test, so longer names starting with the key match
            // too. These three come before the base source and win over it; the dialog names
            // further down apply only where the base source has no layout.
            if (name.rfind("VARAN_SHUFFLE", 0) == 0) return emptyFrames(100, {{"finish", 1}});
            if (name.rfind("MENU_SHUFFLE", 0) == 0) return emptyFrames(4, {{"finish", 2}}, {"FRIEND_HELP"});
            if (name.rfind("FRIEND_HELP", 0) == 0) return emptyFrames(1, {{"finish", 1}}, {"TEXT_NAME"});
            if (auto layout = own(name)) return layout;
            // The level flow's dialogs: four frames, "pause" at 2 and "finish" at 3.
            for (const char* key :
                 {"MENU_PETS_LOST_OUTCOMBINATIONS", "MENU_NOTENOUGH", "MENU_LEVEL_FAILED", "MENU_BLOCK_LOST",
                  "MENU_PETS_LOST_PLAYON", "MENU_BUY_BUSTER2", "MENU_ADD_COINS"})
                if (name.rfind(key, 0) == 0) return emptyFrames(4, {{"pause", 2}, {"finish", 3}});
            return nullptr;
        };
        Config::isIngame = true;
        Config::stageWidth = 768;  // the dim layers cover the stage
        Config::stageHeight = 1024;
        // Location 1 and level 10 are the keys under which levelBoosters stores its level, so both
        // must change together.
        Config::iam->setLastLocaton(1);
        Config::iam->setLastLevl(10);
        // The purchase tests count on this balance.
        Config::iam->setMoney(300);
        // The record stands for the level screen's request. Tests compare its pointer to see that
        // the very same record is kept and passed on, and its callback counts how often the level
        // is torn down.
        record_ = std::make_shared<DialogData>();
        record_->colorType = MenuNotEnough::RED;
        record_->text = MenuNotEnough::LEVEL_FAILED;
        record_->callback = [this](const std::string&) { ++teardowns; };
        auto& bus = VexelGlobalEventDispatcher::instance();
        // The subscriptions are kept in heard_, because the listeners capture this fixture and
        // must not outlive it.
        heard_.push_back(bus.addEventListener(EngineEvents::OUT_OF_COMBINATIONS_BOOSTER_ACTIVATED,
                                              [this](const GameEvent&) { ++rescues; }));
        heard_.push_back(bus.addEventListener(EngineEvents::BLOCK_LOST_CONTINUE,
                                              [this](const GameEvent&) { ++continues; }));
    }
    void TearDown() override {
        // Listeners go first, so nothing dispatched during the base teardown reaches the counters.
        heard_.clear();
        record_.reset();
        BoosterTest::TearDown();
    }

    /// The player's level lists these boosters.
    static void levelBoosters(nlohmann::json ids) {
        nlohmann::json level = {{"type", "green"}, {"height", 9}, {"blocksPercent", 50}};
        // Null leaves the key out altogether, which is the case of a level without boosters.
        if (!ids.is_null()) level["boosters"] = std::move(ids);
        Userlevels::setDataLevels({{"1", {{"10", level}}}});
    }

    /// The level screen's request at a dead field, the field stopped as the level screen stops it.
    void deadEnd() {
        if (auto field = Field::instance()) field->stop();
        DisplayManager::openDialog(DisplayManager::SHOW_PSEUDO_BOOSTER_SHUFFLE_IF_POSSIBLE, record_);
    }

    // Gives the first listed dialog of type T, or null. A dialog leaves the list when it starts to
    // close, so null does not mean that it is already destroyed; a test that needs to know keeps
    // its own pointer and looks at destroyed.
    template <class T>
    std::shared_ptr<T> listed() const {
        for (const auto& e : DisplayManager::addedDIalogs())
            if (auto d = std::dynamic_pointer_cast<T>(e.window)) return d;
        return nullptr;
    }

    DialogDataPtr record_;
    int teardowns = 0;
    int rescues = 0;
    int continues = 0;
    std::vector<vexel::Subscription> heard_;
};

// ----- which dialog a dead field brings

TEST_F(InterruptionsTest, WithoutBoostersOnTheLevelTheRedBannerComesAtOnce) {
    boosterField(noPairs());
    levelBoosters(nullptr);
    deadEnd();
    EXPECT_FALSE(listed<MenuOutOfCombinations>());
    auto banner = listed<MenuNotEnough>();
    // No frame has run since the request, so the banner cannot have waited for an offer to open
    // and close.
    ASSERT_TRUE(banner) << "in the same frame";
    EXPECT_EQ(banner->text, MenuNotEnough::LEVEL_FAILED);
    EXPECT_FALSE(MenuOutOfCombinations::savedDialogData);
}

TEST_F(InterruptionsTest, AnOwnedBoosterArmedFromTheOfferLetsTheFieldGoOnAndACancelTestsTheEndAgain) {
    auto field = boosterField(noPairs());
    levelBoosters({1, 6});
    own("spring", 2);
    // Set beforehand so that the check below sees the offer clear it.
    Config::gameIsOver = true;
    deadEnd();
    ASSERT_TRUE(listed<MenuOutOfCombinations>());
    EXPECT_EQ(MenuOutOfCombinations::savedDialogData, record_);
    EXPECT_FALSE(Config::gameIsOver) << "a booster may still continue the level";
    frame(3);
    BoosterManager::onBoosterTouch("spring");
    EXPECT_TRUE(BoosterManager::activeBooster()) << "armed through the paused field";
    // Arming drops the saved record. That is what keeps the closing offer from ending in the red
    // banner, as giving up does.
    EXPECT_FALSE(MenuOutOfCombinations::savedDialogData);
    EXPECT_FALSE(listed<MenuOutOfCombinations>()) << "the offer is closing";
    EXPECT_FALSE(field->pause());
    EXPECT_EQ(rescues, 1);
    frame(6);
    // Only a rise in the number of checks matters, so the count is taken just before the second
    // touch, which cancels the aim.
    const int checks = LevelCompleteSystem::checks();
    BoosterManager::onBoosterTouch("spring");  // the aim is cancelled
    EXPECT_FALSE(BoosterManager::activeBooster());
    EXPECT_GT(LevelCompleteSystem::checks(), checks) << "the end of the level is tested again";
    EXPECT_FALSE(listed<MenuNotEnough>());
    EXPECT_EQ(teardowns, 0);
}

TEST_F(InterruptionsTest, ALackingBoosterOpensTheShopAndClosingItBringsANewOfferWithTheSameRecord) {
    auto field = boosterField(noPairs());
    // The booster is on the level's list but the player is given none, so touching it leads to the
    // shop and not to an armed booster.
    levelBoosters({6});
    deadEnd();
    auto first = listed<MenuOutOfCombinations>();
    ASSERT_TRUE(first);
    frame(3);
    BoosterManager::onBoosterTouch("spring");
    ASSERT_TRUE(listed<MenuBuyBooster>());
    EXPECT_FALSE(listed<MenuOutOfCombinations>()) << "the offer steps aside for the shop";
    EXPECT_EQ(MenuOutOfCombinations::savedDialogData, record_) << "the record stays";
    // Without this entry the queue could be empty anyway and the count of zero below would prove
    // nothing.
    WindowMonitor::addStack(nullptr, [] {});  // something queued behind the offer
    frame(6);
    EXPECT_TRUE(first->destroyed);
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 0) << "the offer empties the queue when it goes";
    // The offer has already gone, so the last dialog is the shop.
    DisplayManager::closeLastDialog();  // the shop closes without a purchase
    frame(6);
    auto second = listed<MenuOutOfCombinations>();
    ASSERT_TRUE(second);
    // The first offer is still held by its pointer, so the second cannot have taken over its
    // address; the inequality really means a new dialog.
    EXPECT_NE(second, first);
    EXPECT_EQ(MenuOutOfCombinations::savedDialogData, record_);
    EXPECT_TRUE(field->pause()) << "the field waits again";
    EXPECT_FALSE(listed<MenuNotEnough>());
}

TEST_F(InterruptionsTest, ABoosterBoughtInTheShopBringsNoLaterOffer) {
    boosterField(noPairs());
    levelBoosters({6});
    deadEnd();
    frame(3);
    BoosterManager::onBoosterTouch("spring");
    frame(6);
    ASSERT_TRUE(listed<MenuBuyBooster>());
    // What the shop does with a purchase during a level that is not over.
    MenuOutOfCombinations::savedDialogData.reset();
    // The saved record is what brings the offer back when the shop closes. With it cleared the
    // same closing leads nowhere, where the test before this one gets a second offer.
    DisplayManager::closeLastDialog();
    frame(6);
    EXPECT_FALSE(listed<MenuOutOfCombinations>());
    EXPECT_FALSE(listed<MenuNotEnough>());
}

TEST_F(InterruptionsTest, GivingUpShowsTheRedBannerWithTheRecordThenTheFailedDialog) {
    struct Way {
        const char* name;
        std::function<void(MenuOutOfCombinations&)> giveUp;
    };
    // Both ways must end alike: the header button goes through the offer itself, the Back key
    // through the dialog manager.
    const Way ways[] = {
        {"close button", [](MenuOutOfCombinations& o) { o.onTouchHeader("BTN_CLOSE_BODY"); }},
        {"Back key", [](MenuOutOfCombinations&) { DisplayManager::closeLastDialog(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        boosterField(noPairs());
        levelBoosters({6});
        deadEnd();
        auto offer = listed<MenuOutOfCombinations>();
        ASSERT_TRUE(offer);
        frame(3);
        way.giveUp(*offer);
        // The banner waits until the offer has played its closing, unlike the level without
        // boosters, where it comes at once.
        EXPECT_FALSE(listed<MenuNotEnough>()) << "after the closing";
        frame(6);
        auto banner = listed<MenuNotEnough>();
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->text, MenuNotEnough::LEVEL_FAILED);
        EXPECT_FALSE(MenuOutOfCombinations::savedDialogData);
        // Long enough for the banner to run its course and hand over to the failed dialog.
        frame(40);
        EXPECT_TRUE(listed<MenuLevelFailed>());
        // Clears dialogs, queue and field so that the second way starts from nothing. The manager
        // is made anew at once, because the next turn opens dialogs through it.
        DisplayManager::shutdown();
        WindowMonitor::removeAll();
        DisplayManager::getInstance();
        Field::resetForTests();
    }
}

TEST_F(InterruptionsTest, GivingUpWithoutARecordTestsTheEndAgain) {
    boosterField(noPairs());
    // With no record there is no banner to show, so giving up falls back to testing the end of the
    // level.
    MenuOutOfCombinations::savedDialogData.reset();
    const int checks = LevelCompleteSystem::checks();
    MenuOutOfCombinations::endOutOfCombinations();
    EXPECT_GT(LevelCompleteSystem::checks(), checks);
    EXPECT_FALSE(listed<MenuNotEnough>());
}

// ----- the friend-shuffle offer

TEST_F(InterruptionsTest, TheFriendShuffleOfferPicksEachFriendOnceAndAFailedRequestKeepsItOpen) {
    EXPECT_FALSE(MenuPseudoBooster::isAvailable(1));
    EXPECT_FALSE(MenuPseudoBooster::isAvailable(150, 3));
    boosterField(noPairs());
    levelBoosters({6});
    SocApiUser ann, bob;
    ann.network_id = "11";
    ann.first_name = "Ann";
    bob.network_id = "12";
    bob.first_name = "Bob";
    // Two friends for three offers: the first two take one each and the third finds none.
    FriendsAllList::setAllFriends({ann, bob});
    // Supplies a real FriendHelp for that part, so the test can read which friend it shows. Other
    // names give null.
    ScreenSources::get().elementsCreatorGet = [](const std::string& name,
                                                 const std::string&) -> ScreenSources::NodePtr {
        if (name == "FRIEND_HELP") return std::make_shared<FriendHelp>();
        return nullptr;
    };
    // Opens an offer without the dialog manager, so that several can stand on the stage at once.
    // Such an offer never appears in listed() and has to be taken off the stage by hand.
    auto openOffer = [this] {
        auto offer = std::make_shared<MenuPseudoBooster>(record_);
        stage->addChild(offer);
        offer->start();
        frame(2);
        return offer;
    };
    auto first = openOffer();
    ASSERT_TRUE(first->pickedFriend());
    auto help = std::dynamic_pointer_cast<FriendHelp>(first->part("FRIEND_HELP")->object());
    ASSERT_TRUE(help);
    EXPECT_EQ(help->getuserId(), first->pickedFriend()->network_id);
    // The list holds the friends not yet offered: two less the one just picked.
    EXPECT_EQ(MenuPseudoBooster::friendsNoSetup()->size(), 1u);
    first->onTouchHeader("BTN_PINK");
    frame(3);
    EXPECT_TRUE(first->stage()) << "a request that did not go out leaves the offer open";
    // The result still counts as a close after the failed request, which is why closing this offer
    // later brings the booster offer with the same record.
    EXPECT_EQ(first->result, MenuPseudoBooster::RESULT_CLOSE);
    EXPECT_FALSE(SharedManager::getSetting("pseudo_booster_use"));
    auto second = openOffer();
    ASSERT_TRUE(second->pickedFriend());
    EXPECT_NE(second->pickedFriend()->network_id, first->pickedFriend()->network_id) << "each friend once";
    auto third = openOffer();
    EXPECT_FALSE(third->pickedFriend());
    EXPECT_FALSE(third->part("FRIEND_HELP")->visible()) << "no friend left";
    first->closeDialog();
    frame(4);
    ASSERT_TRUE(listed<MenuOutOfCombinations>()) << "a close brings the booster offer";
    EXPECT_EQ(MenuOutOfCombinations::savedDialogData, record_);
    // The manager does not know these two, so the test removes them itself.
    second->removeFromParent();
    third->removeFromParent();
}

// ----- the shuffle

TEST_F(InterruptionsTest, TheShuffleGivesEveryStoneCellOneStoneAndMovesNothingElse) {
    auto rows = noPairs();
    rows[2] = "RSBCYSGBR";
    rows[5] = "SSYRBGCSS";
    auto field = boosterField(rows);
    std::map<int32_t, std::shared_ptr<Block>> before;
    // Every cell's block is remembered by pointer, which also keeps it alive, so blocks can be
    // compared by identity afterwards.
    for (int32_t i = field->begin(); i < field->end(); ++i) before[i] = field->blockAt(i);
    DisplayManager::openDialog(DisplayManager::SHOW_VARAN_SHUFLLE);
    EXPECT_TRUE(DisplayManager::addedDIalogs().empty()) << "the manager forgets the shuffle at once";
    EXPECT_TRUE(field->pause());
    // The lizard's clip has 100 frames in this fixture; the other 25 leave room for the stones to
    // reach their cells.
    frame(100 + 25);
    int moved = 0;
    std::vector<Block*> stonesBefore, stonesAfter;
    for (const auto& [cell, old] : before) {
        auto now = field->blockAt(cell);
        ASSERT_TRUE(now);
        if (old->type() != BlockType::STONE) {
            EXPECT_EQ(now, old) << "cell " << cell << " kept its block";
            continue;
        }
        EXPECT_EQ(now->type(), BlockType::STONE) << "cell " << cell;
        // A moved stone must know its new cell and stand exactly on it, or taps and falls would
        // work with the old place.
        EXPECT_EQ(now->index(), cell);
        EXPECT_DOUBLE_EQ(now->x(), now->getOnFieldX());
        EXPECT_DOUBLE_EQ(now->y(), now->getOnFieldY());
        moved += now != old;
        stonesBefore.push_back(old.get());
        stonesAfter.push_back(now.get());
    }
    // Sorted by address, the two lists are equal only if the same stones are there, each once. A
    // lost, doubled or newly made stone would show, while the new order does not matter.
    std::sort(stonesBefore.begin(), stonesBefore.end());
    std::sort(stonesAfter.begin(), stonesAfter.end());
    EXPECT_EQ(stonesAfter, stonesBefore) << "the same stones, each in one cell";
    // Single stones may land where they were, so the test asks only that some moved.
    EXPECT_GT(moved, 0);
    EXPECT_FALSE(field->pause()) << "the field goes on";
    EXPECT_FALSE(Config::gameIsOver);
    // The shuffle counts as a rescue and sends the same event as an armed booster.
    EXPECT_EQ(rescues, 1);
}

// ----- the lost-blocks notice

TEST_F(InterruptionsTest, EachWayOfDismissingTheLostBlocksNoticeContinuesOnce) {
    const std::function<void(MenuBlockLost&)> ways[] = {
        [](MenuBlockLost& n) { n.onTouchHeader("BTN_PINK"); },
        [](MenuBlockLost& n) { n.onTouchHeader("BTN_CLOSE_BODY"); },
        [this](MenuBlockLost&) {  // the dim background
            // A press near the stage corner, outside the window, lands on the dim layer. Time
            // passes between press and release so that they are handled as two phases of one
            // touch.
            stage->touchProcessor().touchBegan(1, 5, 5);
            stage->touchProcessor().advanceTime(100);
            stage->touchProcessor().touchEnded(1, 5, 5);
        },
        [](MenuBlockLost&) { DisplayManager::closeLastDialog(); },
    };
    int way = 0;
    for (const auto& dismiss : ways) {
        SCOPED_TRACE(way++);
        continues = 0;
        DisplayManager::openDialog(DisplayManager::SHOW_BLOCK_LOST);
        auto notice = listed<MenuBlockLost>();
        ASSERT_TRUE(notice);
        frame(3);
        dismiss(*notice);
        EXPECT_EQ(continues, 1) << "at once, before the closing has played";
        // A second close while the first is still playing must not send the event again.
        notice->closeDialog();
        frame(6);
        EXPECT_EQ(continues, 1);
        EXPECT_FALSE(listed<MenuBlockLost>());
        EXPECT_EQ(WindowMonitor::colOpenWindows(), 0) << "the queue moved on";
    }
}

TEST_F(InterruptionsTest, TheLostBlocksNoticeShowsOncePerOfflineLogin) {
    auto rows = noPairs();
    // Set once, outside the loop: the first notice turns the flag on, and the second level must
    // find it so.
    Config::isMenuBocksLostShow = false;  // as an offline login without the local setting leaves it
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        auto field = boosterField(rows);
        continues = 0;
        field->move();  // the top row drops over the edge
        frame(60);
        const bool shown = static_cast<bool>(listed<MenuBlockLost>());
        EXPECT_EQ(shown, level == 1);
        // Only the first level has a notice to dismiss; in the second turn this is null and the
        // block is skipped.
        if (auto notice = listed<MenuBlockLost>()) {
            notice->onTouchHeader("BTN_PINK");
            frame(6);
        }
        EXPECT_TRUE(Config::isMenuBocksLostShow);
        Field::resetForTests();
    }
}

// ----- the lost-nestlings notice

class PetsLostTest : public InterruptionsTest {
protected:
    /// A pink level of `needed` nestlings that had `onField` and lost `lost` of them.
    NestlingRescueLevel& petsLevel(int needed, int onField, int lost) {
        auto field = boosterField(noPairs(9, "8"), "pink", {{"eggsCount", needed}});
        auto* level = dynamic_cast<NestlingRescueLevel*>(field->levelInfo().get());
        EXPECT_TRUE(level);
        // The counts are written straight into the level, without playing. What matters is onField
        // less lost against needed: 5 - 1 = 4 is enough for 3, while 3 - 1 = 2 is not.
        level->eggsAllCount = onField;
        level->eggsLost = lost;
        return *level;
    }
    std::shared_ptr<MenuPetsLost> openNotice() {
        DisplayManager::openDialog(DisplayManager::SHOW_PETS_LOST);
        auto notice = listed<MenuPetsLost>();
        frame(3);
        return notice;
    }
};

TEST_F(PetsLostTest, DecliningWithEnoughNestlingsLeftStartsTheFieldAgain) {
    petsLevel(3, 5, 1);
    auto notice = openNotice();
    ASSERT_TRUE(notice);
    // Checked while the notice is open, so that the restart after declining is a real change.
    EXPECT_TRUE(Field::instance()->pause()) << "stopped while the notice is up";
    notice->onTouchHeader("BTN_CLOSE_BODY");
    EXPECT_FALSE(Field::instance()->pause());
    EXPECT_EQ(std::count(sent.begin(), sent.end(), EngineEvents::LOOSE_GAME_END), 0);
    EXPECT_EQ(Config::iam->money(), 300);
}

TEST_F(PetsLostTest, DecliningWithTooFewLeftEndsTheLevel) {
    petsLevel(3, 3, 1);
    auto notice = openNotice();
    ASSERT_TRUE(notice);
    // Closing from outside counts as declining, just like the close button.
    DisplayManager::closeLastDialog();
    EXPECT_TRUE(Field::instance()->pause());
    auto at = std::find(sent.begin(), sent.end(), EngineEvents::LOOSE_GAME_END);
    ASSERT_NE(at, sent.end());
    // Events and payloads are recorded side by side, so the position of the event in sent finds
    // its payload.
    EXPECT_EQ(payloads[static_cast<size_t>(at - sent.begin())]["reason"], EngineEvents::MANY_LOSTED_EGGS);
}

TEST_F(PetsLostTest, BuyingTheBirdPaysItsPriceAndTheFieldWaitsForTheDroppedBird) {
    BalanceData::buyBird = 120;
    // Two of the three needed are left, so declining would end the level here; buying must avoid
    // that.
    petsLevel(3, 3, 1);
    auto notice = openNotice();
    ASSERT_TRUE(notice);
    notice->onTouchHeader("BTN_PINK");
    EXPECT_TRUE(notice->buy);
    EXPECT_EQ(Config::iam->money(), 300 - 120);
    frame(8);
    // The purchase alone does not start the field again; it stays stopped while the bird waits to
    // be placed.
    EXPECT_TRUE(Field::instance()->pause()) << "waits for the bird";
    EXPECT_TRUE(Field::instance()->savedBird()) << "the bird follows the finger";
    EXPECT_EQ(std::count(sent.begin(), sent.end(), EngineEvents::LOOSE_GAME_END), 0);
}

TEST_F(PetsLostTest, StillShortAfterTheCoinShopItClosesAsADecline) {
    BalanceData::buyBird = 120;
    // 50 is less than the price of 120, so the buy button opens the coin shop.
    Config::iam->setMoney(50);
    petsLevel(3, 5, 1);
    auto notice = openNotice();
    notice->onTouchHeader("BTN_PINK");
    ASSERT_TRUE(listed<MenuAddIcons>());
    // The coin shop is on top, so it is what closes here. The notice then finds the balance still
    // too low and closes by itself.
    DisplayManager::closeLastDialog();
    frame(6);
    EXPECT_FALSE(notice->buy);
    EXPECT_FALSE(listed<MenuPetsLost>());
    // 5 - 1 = 4 nestlings are left and 3 are needed, so this decline lets the level go on.
    EXPECT_FALSE(Field::instance()->pause()) << "enough nestlings left: the level goes on";
    EXPECT_EQ(Config::iam->money(), 50);
}

}  // namespace
}  // namespace nestora::test
