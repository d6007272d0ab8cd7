// The prize dialog's cases (the gift offer, the texts, the label), the jackpot, the closing
// order; the daily bonus's day, cards, offline credit and choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/config/UserConfig.h"
#include "game/dailybonus/DailyBonus.h"
#include "game/dailybonus/DailyBonusClip.h"
#include "game/figures/BalanceData.h"
#include "game/figures/UserBoosters.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/elements/FriendHelp.h"
#include "game/managers/QuestManager.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "game/wheel/MenuWonWheel.h"
#include "tests/game/wheel/WheelDialogsFixture.h"
#include "vexel/display/FrameClip.h"

namespace nestora::test {
namespace {

// Opens the prize and daily bonus dialogs for a chosen set of friends and looks at three kinds of
// trace: the parts on screen, the commands sent to the server, and the posts and requests recorded
// by the back end.
class PrizeAndDailyBonusTest : public WheelDialogsFixture {
protected:
    // Replaces the back end after the base set-up and keeps a typed pointer to it, through which
    // the tests read wallPosts and requests.
    void SetUp() override {
        WheelDialogsFixture::SetUp();
        backEnd = std::make_shared<TestSocNetwork>("555");
        KroSocApi::api = backEnd;
    }

    /// Friends 11 (plays) and, when asked, 77 (does not).
    static void friends(bool oneOutside) {
        // A friend counts as outside the game when listed among all friends but not among the
        // app's friends. With the flag set that is 77, the one a present or an invite can go to.
        std::vector<SocApiUser> all{SocApiUser("11", "Ann")};
        if (oneOutside) all.emplace_back("77", "Bob");
        FriendsAppList::appFriends = {"11"};
        FriendsAllList::setAllFriends(all);
    }

    // The prize has to be in the controller before the dialog opens, since the dialog gets no
    // prize of its own from this call. Returns null if the dialog did not open.
    std::shared_ptr<MenuWonWheel> openPrize(const nlohmann::json& prize) {
        WheelController::getInstance().objecWin = prize;
        DisplayManager::openDialog(DisplayManager::WIN_WHEEL);
        frames(12);
        return listed<MenuWonWheel>();
    }

    std::shared_ptr<TestSocNetwork> backEnd;
};

TEST_F(PrizeAndDailyBonusTest, TheGiftOfferTheTextsAndTheLabelFollowThePrize) {
    struct Case {
        const char* name;
        nlohmann::json prize;
        bool friendOutside;
        bool slot;
        const char* shownText;  // the part that holds the prize text
        bool numbered;          // "viral_priz_" + n, else "viral_priz"
        const char* label;
    };
    // The present is offered when a friend is outside the game and "money" is 0. Each of the other
    // cases breaks one condition: no such friend, a paid spin with "money" 1, and a prize with no
    // "money" key at all, which must not be read as 0.
    const Case cases[] = {
        {"money while every friend plays",
         {{"type", "money"}, {"add", 50}, {"money", 0}},
         false,
         false,
         "TEXT_USE_BUSTER2",
         false,
         "TEXT_MNUBONUSES_OK"},
        {"a booster of a further spin",
         {{"type", "booster"}, {"add", "pick"}, {"money", 1}},
         true,
         false,
         "TEXT_USE_BUSTER2",
         true,
         "TEXT_MNUBONUSES_OK"},
        {"a booster of the free spin",
         {{"type", "booster"}, {"add", "pick"}, {"money", 0}},
         true,
         true,
         "TEXT_USE_BUSTER",
         false,
         "send_prize"},
        {"an amulet drawn after the draw",
         {{"type", "amulet"}, {"add", "visibility"}},
         true,
         false,
         "TEXT_USE_BUSTER2",
         false,
         "TEXT_MNUBONUSES_OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        friends(c.friendOutside);
        // The list of commands keeps growing over the cases, so each case compares against its own
        // starting size.
        const size_t presentsBefore = commands("sendBoosterFiren").size();
        auto prize = openPrize(c.prize);
        ASSERT_TRUE(prize);
        EXPECT_EQ(prize->offer(), c.slot);
        EXPECT_EQ(static_cast<bool>(prize->friendSlot()), c.slot);
        // The two text parts exclude each other: TEXT_USE_BUSTER comes with the friend slot,
        // TEXT_USE_BUSTER2 stands in when there is none.
        EXPECT_EQ(static_cast<bool>(prize->part("TEXT_USE_BUSTER")), c.slot);
        EXPECT_EQ(static_cast<bool>(prize->part("TEXT_USE_BUSTER2")), !c.slot);
        const std::string text = labelText(*prize, c.shownText);
        if (c.numbered) {
            // Which of the numbered texts is shown is not fixed, so a match with any from 1 to
            // COUNT_TEXT is accepted.
            bool found = false;
            for (int n = 1; n <= MenuWonWheel::COUNT_TEXT; ++n)
                found = found || text == texts["viral_priz_" + std::to_string(n)];
            EXPECT_TRUE(found) << text;
        } else {
            EXPECT_EQ(text, texts["viral_priz"]);
        }
        EXPECT_EQ(labelText(*prize, "TEXT_BUY_11"), texts[c.label]);
        EXPECT_EQ(titleOf(*prize), texts["priz"]);
        if (c.slot) {
            EXPECT_EQ(prize->friendSlot()->getuserId(), "77");
        }
        // Closing is what sends the present, so the command is counted after the dialog has gone
        // and not while it is open.
        prize->closeDialog();
        frames(20);
        ASSERT_FALSE(listed<MenuWonWheel>());
        // The present goes to the slot's friend: its command and a post on that friend's wall.
        EXPECT_EQ(commands("sendBoosterFiren").size() - presentsBefore, c.slot ? 1u : 0u);
        // The recorded openings and posts are dropped, so that they do not run into the next case.
        opened.clear();
        backEnd->wallPosts.clear();
    }
}

TEST_F(PrizeAndDailyBonusTest, TheMobileSlotCannotBeUntickedSoClosingAlwaysSendsThePresent) {
    friends(true);
    auto prize = openPrize({{"type", "money"}, {"add", 100}, {"money", 0}});
    ASSERT_TRUE(prize && prize->friendSlot());
    // The tap on the check box must leave the slot selected and the button label unchanged. If it
    // did untick the slot, the button below would close the dialog without a present.
    prize->onTouchHeader("BTN_SELECT");
    EXPECT_TRUE(prize->friendSlot()->select());
    EXPECT_EQ(labelText(*prize, "TEXT_BUY_11"), texts["send_prize"]);
    tapPart(*prize, "BTN_PINK");
    frames(30);
    const auto presents = commands("sendBoosterFiren");
    ASSERT_EQ(presents.size(), 1u);
    EXPECT_EQ(presents[0]["id"], "77");
    // One present leaves two traces for the same friend, the server command and the wall post, and
    // both must name 77.
    ASSERT_EQ(backEnd->wallPosts.size(), 1u) << "the present's post";
    EXPECT_EQ(backEnd->wallPosts[0].ids, "77");
}

TEST_F(PrizeAndDailyBonusTest, TheJackpotCountsOnceOnOpeningAndPostsOnceOnClosingThenTheWheelComesBack) {
    friends(false);
    // Nests three prizes of different kinds in one, so that the text has to be built from several
    // elements: the 500 of the money and the extra sentence that an amulet brings.
    const nlohmann::json jackpot = {{"type", "jackpot"},
                                    {"add", "jackpot"},
                                    {"money", 0},
                                    {"elements",
                                     {{{"type", "money"}, {"add", 500}},
                                      {{"type", "booster"}, {"add", "rainbow"}, {"count", 2}},
                                      {{"type", "amulet"}, {"add", "visibility"}}}}};
    auto prize = openPrize(jackpot);
    ASSERT_TRUE(prize);
    EXPECT_TRUE(prize->jackpot);
    EXPECT_EQ(titleOf(*prize), texts["jackpot"]);
    // Counted while the dialog is still open. The same counter is read again after closing and
    // must still be 1, so closing may not count a second win.
    EXPECT_EQ(QuestManager::instance().counter("user", "wheel", "win", "jackpot"), 1);
    EXPECT_NE(prize->prizeText().find("500"), std::string::npos) << prize->prizeText();
    EXPECT_NE(prize->prizeText().find(texts["prize_jackpot_add"]), std::string::npos)
        << "an amulet among them";
    EXPECT_TRUE(prize->part("TEXT_USE_BUSTER2")) << "every friend plays: no slot";
    tapPart(*prize, "BTN_CLOSE_BODY");
    // Looked at before any frame runs, so the command has to leave within the tap. The total at
    // the end shows that the rest of the closing does not ask again.
    EXPECT_EQ(acts().back(), "updateInfoUser") << "the profile is asked for at once";
    frames(30);
    EXPECT_EQ(QuestManager::instance().counter("user", "wheel", "win", "jackpot"), 1);
    ASSERT_EQ(backEnd->wallPosts.size(), 1u);
    EXPECT_EQ(backEnd->wallPosts[0].image, WallPostImageType::JACKPOT.name());
    // The wheel is the one dialog opened by the closing, so nothing else may slip in between.
    EXPECT_EQ(opened, std::vector<std::string>{DisplayManager::SHOW_WHEEL});
    EXPECT_EQ(commands("updateInfoUser").size(), 1u);
}

TEST_F(PrizeAndDailyBonusTest, TheDayIsOneToFiveAndAnythingElseIsOne) {
    // Values outside 1 to 5 fall back to 1 and are not clamped to the nearest end: 7 becomes 1,
    // not 5.
    const std::pair<int, int> cases[] = {{7, 1}, {0, 1}, {-2, 1}, {5, 5}, {3, 3}};
    for (const auto& [sent, kept] : cases) {
        UserConfig::webUpdate({{"day", sent}, {"visit", 1}});
        EXPECT_EQ(UserConfig::day(), kept) << sent;
    }
}

// The parts one card shows, in a fixed order.
std::string looks(const DailyBonusClip& card) {
    // Names are joined by single spaces and missing parts leave no gap, so a card has one exact
    // text. Today's card reads "POPUP_DAILY_BONUS_GREEN TEXT_DAY2 TEXT_XNUM".
    std::string out;
    for (const char* p : {"POPUP_DAILY_BONUS_GREEN", "TEXT_DAY2", "TRUE_INDICATOR_BODY", "TEXT_XNUM"})
        if (card.part(p)) out += std::string(out.empty() ? "" : " ") + p;
    return out;
}

TEST_F(PrizeAndDailyBonusTest, OnDayThreeThePastCardsAreTickedTodayIsGreenAndTheRestAreToCome) {
    // The day is set before the dialog opens, because the cards take their look from it when they
    // are built.
    UserConfig::setDay(3);
    DisplayManager::openDialog(DisplayManager::DAILY_BONUS);
    frames(14);
    auto dialog = listed<DailyBonus>();
    ASSERT_TRUE(dialog);
    // Days 1 and 2 lie before day 3 and show the tick without a count. Day 3 has the green plate
    // and its text, and days 4 and 5 show just the count.
    const char* expected[] = {"TRUE_INDICATOR_BODY", "TRUE_INDICATOR_BODY",
                              "POPUP_DAILY_BONUS_GREEN TEXT_DAY2 TEXT_XNUM", "TEXT_XNUM", "TEXT_XNUM"};
    for (int n = 1; n <= 5; ++n) {
        auto card = element<DailyBonusClip>(*dialog, "DAILY_BONUS_CLIP__" + std::to_string(n));
        ASSERT_TRUE(card) << n;
        EXPECT_EQ(looks(*card), expected[n - 1]) << n;
        EXPECT_TRUE(card->part("DAY_GIFT" + std::to_string(n))) << "its own day's frame";
        EXPECT_EQ(labelText(*card, "TEXT_DAY__1"), "День " + std::to_string(n));
        // Ticked cards have no count, so the label is read just where the part exists.
        if (card->part("TEXT_XNUM")) {
            EXPECT_EQ(labelText(*card, "TEXT_XNUM"), "×1");
        }
    }
    EXPECT_EQ(titleOf(*dialog), texts["TEXT_DALY_BONUS"]);
}

TEST_F(PrizeAndDailyBonusTest, OfflineTodaysCardCreditsTheDayEachTimeOnlineAndBeforeADayNothing) {
    UserBoosters::setDataBoosters(shipped("boosters"));
    // Only day 2 has a bonus here: 100 money and booster 3. The second booster id is 0, and the
    // expected gain is a single booster.
    BalanceData::dailyBonuses = {{"2", {{"money", 100}, {"bonusId", 3}, {"bonusId2", 0}}}};
    struct Case {
        const char* name;
        int day;
        bool online;
        int eggs;
        int boosters;
    };
    const Case cases[] = {
        {"offline on day 2", 2, false, 100, 1},
        {"online on day 2", 2, true, 0, 0},
        {"offline before any day", 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Config::setIsOnline(c.online);
        // With no day to set, the stored state is reset, as the day of the case before would
        // otherwise still be in force.
        if (c.day > 0) {
            UserConfig::setDay(c.day);
        } else {
            UserConfig::resetForTests();
        }
        // The starting amounts are read anew for each case, because what an earlier case credited
        // stays on the account.
        const int eggs = Config::iam->money();
        const int boosters = UserBoosters::getCountById("3");
        // Building a card is enough to earn the credit; nothing is opened or tapped. Five cards
        // are built and the total rises by 100, so the other four add nothing.
        for (int n = 1; n <= 5; ++n) std::make_shared<DailyBonusClip>(n);
        EXPECT_EQ(Config::iam->money(), eggs + c.eggs);
        EXPECT_EQ(UserBoosters::getCountById("3"), boosters + c.boosters);
        // A second card of today credits again.
        std::make_shared<DailyBonusClip>(2);
        // Nothing remembers that the day was already credited. Offline on day 2 the second card
        // brings the total to 2 * 100 = 200 above the start, while the other two cases stay at 0.
        EXPECT_EQ(Config::iam->money(), eggs + 2 * c.eggs);
    }
}

TEST_F(PrizeAndDailyBonusTest, WithoutAFriendOutsideTheGameTheChoiceStaysOnTelling) {
    friends(false);
    UserConfig::setDay(2);
    DisplayManager::openDialog(DisplayManager::DAILY_BONUS);
    frames(14);
    auto dialog = listed<DailyBonus>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->choice(), DailyBonus::_TELL);
    EXPECT_EQ(labelText(*dialog, "TEXT_TELL_FRIENDS"), texts["TEXT_TELL_FRIENDS"]);
    // With no one to invite, the tap has to leave the choice on telling, and the button below then
    // posts on the wall and sends no request.
    dialog->onTouchHeader("BTN_SELECT");
    EXPECT_EQ(dialog->choice(), DailyBonus::_TELL) << "the choice cannot be changed";
    tapPart(*dialog, "BTN_PINK");
    frames(20);
    ASSERT_EQ(backEnd->wallPosts.size(), 1u) << "told on the wall";
    EXPECT_TRUE(commands("request").empty());
    EXPECT_EQ(nextStartup, 1) << "the start-up queue goes on";
}

TEST_F(PrizeAndDailyBonusTest, WithAFriendOutsideTheGameTheInviteIsTheStartAndSendsTheRequest) {
    friends(true);
    UserConfig::setDay(2);
    DisplayManager::openDialog(DisplayManager::DAILY_BONUS);
    frames(14);
    auto dialog = listed<DailyBonus>();
    ASSERT_TRUE(dialog);
    // The choice starts on the invite without a tap, and the button label changes with it.
    EXPECT_EQ(dialog->choice(), DailyBonus::_PICK_UP);
    EXPECT_EQ(labelText(*dialog, "TEXT_TELL_FRIENDS"), texts["TEXT_MNUBONUSES_OK"]);
    EXPECT_EQ(labelText(*dialog, "TEXT_MAKEPRESENT"), "Пригласи друга и получи 5 яиц!");
    tapPart(*dialog, "BTN_PINK");
    frames(30);
    const auto sent = commands("request");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["friend_id"], "77");
    EXPECT_EQ(sent[0]["request_id"], 5);
    EXPECT_EQ(sent[0]["value"], "daily_invite");
    // The invite goes out twice, as a command to the game server and as a request through the
    // network, and it replaces the wall post.
    ASSERT_EQ(backEnd->requests.size(), 1u);
    EXPECT_TRUE(backEnd->wallPosts.empty());
}

// The size a picture of the art recipes (content/art) is drawn at.
std::pair<float, float> artSize(const std::string& name) {
    // Searches the recipe files one by one and returns the first picture with the name. The order
    // of the folder is not defined, so a name is expected to occur in one recipe.
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(NESTORA_SOURCE_DIR) / "content/art")) {
        if (file.path().extension() != ".json") continue;
        std::ifstream in(file.path());
        // Parsing without exceptions gives a discarded value for a broken file. That is not an
        // object, so the next line skips it.
        const auto recipe = nlohmann::json::parse(in, nullptr, false);
        if (!recipe.is_object() || !recipe.contains("pictures")) continue;
        for (const auto& picture : recipe["pictures"])
            if (picture.value("name", "") == name) return {picture["size"][0], picture["size"][1]};
    }
    // Marks the test as failed but does not stop it, so the caller goes on with a picture of size
    // zero.
    ADD_FAILURE() << "no picture " << name;
    return {0, 0};
}

TEST_F(PrizeAndDailyBonusTest, TheLoginPanelStandsBesideTheDialogInLandscapeOverNeitherCardsNorButtons) {
    // A 4:3 window is too narrow for the body and the panel side by side at the dialog scale.
    struct Case {
        double width, height, dialogScale;
    };
    for (const Case c : {Case{1280, 720, 0.9375}, Case{1024, 768, 1.0}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.width)) + "x" +
                     std::to_string(static_cast<int>(c.height)));
        friends(false);
        // The plate and the panel's body at the sizes of their art, the rest as the fixture's quads.
        auto quads = ScreenSources::get().getDialogElement;
        ScreenSources::get().getDialogElement = [quads](const std::string& name) -> ScreenSources::NodePtr {
            if (name == "MENU_DAILY_BONUS_BODY" || name == "FB_CONNECT_PANEL_BODY") {
                const auto size = artSize(name);
                return std::make_shared<vexel::ColorQuad>(size.first, size.second, 0x336699);
            }
            return quads(name);
        };
        // The login panel shows just while online, and the window's values are global, so all of
        // them are set before the dialog is opened and laid out.
        Config::setIsOnline(true);
        Config::isPortrait = false;
        Config::stageWidth = c.width;
        Config::stageHeight = c.height;
        Config::my_dialog_scale = c.dialogScale;
        DisplayManager::openDialog(DisplayManager::DAILY_BONUS);
        frames(14);
        auto dialog = listed<DailyBonus>();
        ASSERT_TRUE(dialog);
        auto panel = dialog->part("FB_CONNECT");
        auto body = dialog->part("MENU_DAILY_BONUS_BODY");
        ASSERT_TRUE(panel && body);
        // Both bounds are taken in the same outermost coordinates, which is what allows comparing
        // them with each other and with the window's width.
        const auto plate = body->getBounds(nullptr);
        const auto login = panel->getBounds(nullptr);
        EXPECT_GE(login.x, plate.x + plate.width) << "right of the body";
        // Together with the next check this asks for a shared stretch of height: each of the two
        // has to start before the other ends. A panel at 100 to 200 passes beside a body at 150 to
        // 600, but not beside one at 250 to 600.
        EXPECT_LT(login.y, plate.y + plate.height);
        EXPECT_GT(login.y + login.height, plate.y) << "at the body's height, not under the window's edge";
        EXPECT_GE(plate.x, 0) << "the body inside the window";
        EXPECT_LE(login.x + login.width, c.width) << "the panel inside the window";
        // Put back at the end of each pass. Otherwise the second pass would wrap the first pass's
        // function instead of the fixture's.
        ScreenSources::get().getDialogElement = quads;
        dialog->removeFromParent();
    }
    // These values are static and outlive the test, so the portrait window of 768 by 1024 is set
    // again for the tests that follow.
    Config::isPortrait = true;
    Config::stageWidth = 768;
    Config::stageHeight = 1024;
    Config::my_dialog_scale = 1;
}

TEST_F(PrizeAndDailyBonusTest, TheChoiceTicksTheInviteLineAndTheMobileFriendCardHasNoCheckBoxOfItsOwn) {
    friends(true);
    // The parts at the sizes of their art; the choice keeps its two frames at the check box's size.
    auto quads = ScreenSources::get().getDialogElement;
    // Real sizes matter here because the checks below compare edges. Parts that are not named keep
    // the fixture's quads.
    ScreenSources::get().getDialogElement = [quads](const std::string& name) -> ScreenSources::NodePtr {
        if (name == "BTN_SELECT") {
            // The choice is shown by switching between two frames, which a plain quad does not
            // have, so the check box is built as a clip of two pictures of 96 by 96.
            std::vector<std::shared_ptr<vexel::Texture>> frames;
            for (int i = 0; i < 2; ++i)
                frames.push_back(
                    vexel::Texture::fromPixels(vexel::PixelBuffer(96, 96), "f" + std::to_string(i)));
            return std::make_shared<vexel::FrameClip>(frames, 30);
        }
        if (name == "MENU_DAILY_BONUS_BODY" || name == "FRIEND_HELP_BODY" || name == "BTN_PINK") {
            const auto size = artSize(name);
            return std::make_shared<vexel::ColorQuad>(size.first, size.second, 0x336699);
        }
        return quads(name);
    };
    DisplayManager::openDialog(DisplayManager::DAILY_BONUS);
    frames(14);
    auto dialog = listed<DailyBonus>();
    ASSERT_TRUE(dialog && dialog->friendSlot());
    // Off the browser edition the card's own box would never tick: the card does not build one.
    EXPECT_FALSE(dialog->friendSlot()->part("BTN_SELECT"));
    // All bounds are measured inside the dialog's own box, so its scale and its place in the
    // window do not influence the comparisons.
    auto* box = dialog->dialog().get();
    auto choice = dialog->part("BTN_SELECT");
    auto line = dialog->part("TEXT_MAKEPRESENT");
    ASSERT_TRUE(choice && line);
    const auto tick = choice->getBounds(box);
    const auto invite = line->getBounds(box);
    const auto card = dialog->part("FRIEND_HELP")->getBounds(box);
    const auto button = dialog->part("BTN_PINK")->getBounds(box);
    // The right edge of the tick may touch the line but not pass its start: a tick 96 wide at x
    // 100 needs the line to start at 196 or later.
    EXPECT_LE(tick.x + tick.width, invite.x) << "in front of the invite line";
    EXPECT_LT(tick.y, invite.y + invite.height);
    EXPECT_GT(tick.y + tick.height, invite.y) << "on the invite line's height";
    // The friend card ends where the tick starts or earlier, so the tick cannot be taken for a
    // check box of the card.
    EXPECT_GE(tick.x, card.x + card.width) << "off the friend card";
    EXPECT_LE(tick.y + tick.height, button.y) << "above the button, not beside it";
}

TEST_F(PrizeAndDailyBonusTest, TheLoginPanelStandsBelowTheDialogOnlyWhileOnline) {
    friends(false);
    // The panel is built in both passes and just its visibility follows the online state, so the
    // part must be found offline too.
    for (const bool online : {true, false}) {
        Config::setIsOnline(online);
        DisplayManager::openDialog(DisplayManager::DAILY_BONUS);
        frames(14);
        auto dialog = listed<DailyBonus>();
        ASSERT_TRUE(dialog);
        auto panel = dialog->part("FB_CONNECT");
        ASSERT_TRUE(panel) << "the layout places the login panel";
        EXPECT_EQ(panel->visible(), online);
        auto body = dialog->part("MENU_DAILY_BONUS_BODY");
        ASSERT_TRUE(body);
        const auto below = body->getBounds(dialog->dialog().get());
        // The place is checked in both passes, so a hidden panel has to keep its position below
        // the body as well.
        EXPECT_GE(panel->getBounds(dialog->dialog().get()).y, below.y + below.height)
            << "under the body, not over the cards";
        // Closed and given time to go, so that the next pass looks at a dialog built under the
        // other online state.
        dialog->closeDialog();
        frames(20);
    }
}

}  // namespace
}  // namespace nestora::test
