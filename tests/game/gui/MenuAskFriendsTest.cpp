// The ask-friends dialog of the browser layout on its built layouts: the two lists, the locks,
// the check boxes and select-all, the per-friend asks, scrolling and the close step.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/figures/FriendsLock.h"
#include "game/figures/UserMail.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogInterface/AskFriendsLinks.h"
#include "game/gui/dialogs/MenuAskFriends.h"
#include "game/gui/dialogs/MenuAskFriendsMOB.h"
#include "game/gui/dialogs/elements/NestoraFriendIconForAsk.h"
#include "game/gui/dialogs/elements/SocialFriendIconForAsk.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "tests/game/gui/ShopDialogsFixture.h"

namespace nestora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Sets the switches for the browser layout and replaces the location dialog with a recorder.
// Friends, locks and mail have to be in place before open(), since the dialog builds its lists and
// its first choice from them. Tests of the per-friend mode also set the network to "ok" first.
class MenuAskFriendsTest : public ShopDialogsFixture {
protected:
    void SetUp() override {
        ShopDialogsFixture::SetUp();
        Config::isSocialGUI = true;
        Config::isMobile = false;
        KroSocApi::network = "";
        // Stands in for the art. The check boxes and tabs need a clip of two frames because the
        // tests read their state from it: frame 0 is off, frame 1 is on. Text names give no node
        // here.
        ScreenSources::get().getDialogElement = [](const std::string& name) -> ScreenSources::NodePtr {
            if (name.find("TEXT_") != std::string::npos) return nullptr;
            if (name == "BTN_SELECT" || name == "BTN_SELECT2") return clip(2);
            if (name == "PHOTO_ICON") return std::make_shared<vexel::ColorQuad>(60, 60, 0x336699);
            return std::make_shared<vexel::ColorQuad>(40, 40, 0x336699);
        };
        // Keeps the list handed over, so a test can tell a call with nobody from no call at all.
        AskFriendsLinks::get().openLocationDialog = [this](const nlohmann::json& friends) {
            openedLocation.push_back(friends);
        };
    }
    void TearDown() override {
        // The flag is static and would otherwise carry over into the tests that follow.
        Config::isSocialGUI = false;
        ShopDialogsFixture::TearDown();
    }

    /// Friends 101.. of the network; the first `playing` of them play.
    static std::vector<std::string> makeFriends(int count, int playing) {
        std::vector<SocApiUser> users;
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i) {
            const std::string id = std::to_string(101 + i);
            users.emplace_back(id, "F" + id, "");
            ids.push_back(id);
        }
        // Copies the first ids, so `playing` must not exceed `count`. With makeFriends(6, 3) the
        // network holds 101 to 106, of whom 101, 102 and 103 play.
        FriendsAppList::appFriends.assign(ids.begin(), ids.begin() + playing);
        FriendsAllList::setAllFriends(users);
        return ids;
    }
    static std::vector<std::string> range(int from, int count) {
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i) ids.push_back(std::to_string(from + i));
        return ids;
    }

    // Puts the dialog on the stage without DisplayManager and runs its opening. Every callback
    // adds one list of ids to `asked`, so the outer size counts the calls and the inner one the
    // friends in each.
    std::shared_ptr<MenuAskFriends> open(int type) {
        auto dialog = std::make_shared<MenuAskFriends>(type, [this](const std::vector<SocApiUser>& friends) {
            std::vector<std::string> ids;
            for (const auto& f : friends) ids.push_back(f.network_id);
            asked.push_back(ids);
        });
        stage->addChild(dialog);
        dialog->start();
        frame(12);
        return dialog;
    }
    /// The friend ids the visible slots show, in slot order ("-" for a hidden slot).
    static std::vector<std::string> shown(const MenuAskFriends& dialog) {
        std::vector<std::string> ids;
        // Slots are numbered from 1, matching the part names built from SLOT_HEAD.
        for (int slot = 1; slot <= MenuAskFriends::ITEMS_ON_SCREEN; ++slot) {
            auto holder = dialog.part(MenuAskFriends::SLOT_HEAD + std::to_string(slot));
            auto icon = dialog.slotIcon(slot);
            ids.push_back(holder && holder->visible() && icon ? icon->friendUser().network_id : "-");
        }
        return ids;
    }
    // False for a missing part too, so one check covers controls that are hidden and controls that
    // were not built.
    static bool partVisible(const BaseConstructor& owner, const std::string& name) {
        auto p = owner.part(name);
        return p && p->visible();
    }
    // Gives null when the slot holds the other kind of icon, so a successful cast also proves
    // which mode the dialog is in.
    template <class Icon>
    std::shared_ptr<Icon> icon(const MenuAskFriends& dialog, int slot) {
        return std::dynamic_pointer_cast<Icon>(dialog.slotIcon(slot));
    }

    std::vector<std::vector<std::string>> asked;
    std::vector<nlohmann::json> openedLocation;
};

TEST_F(MenuAskFriendsTest, TwelveFriendsFitAndThirteenScrollOneLine) {
    struct Case {
        int friends;
        bool scrolls;
        int scrollMax;
    } cases[] = {{12, false, 0}, {13, true, 1}, {16, true, 1}, {17, true, 2}, {0, false, 0}};
    // A line holds four friends and the screen twelve. The scroll range is the rest divided by
    // four and rounded up: 13 and 16 friends leave 1 and 4 over, which is one line, and 17 leave
    // 5, which is two.
    for (const auto& c : cases) {
        makeFriends(c.friends, c.friends);
        auto dialog = open(RequestType::ASK_LIFE);
        EXPECT_EQ(dialog->scrollMax(), c.scrollMax) << c.friends;
        for (const char* widget : {"BTN_ARROW_BLUE_LEFT", "BLOCK_BUBBLE_BLUE2", "BTN_ARROW_BLUE", "SLIDER1"})
            EXPECT_EQ(partVisible(*dialog, widget), c.scrolls) << c.friends << " " << widget;
        // The dialog goes before the next one is built, so two of them never share the stage.
        dialog->removeFromParent(true);
    }
}

TEST_F(MenuAskFriendsTest, AtLineOneTheSlotsShowFriendsFiveToThirteen) {
    const auto ids = makeFriends(13, 13);
    auto dialog = open(RequestType::ASK_LIFE);
    EXPECT_THAT(shown(*dialog), ElementsAreArray(range(101, 12)));
    EXPECT_EQ(dialog->part(MenuAskFriends::KNOB)->y(), MenuAskFriends::sliderYMin);
    dialog->onTouchHeader("BTN_ARROW_BLUE");
    EXPECT_EQ(dialog->scrollPosition(), 1);
    // One line down skips 101 to 104. The nine friends 105 to 113 remain, which leaves the last
    // three of the twelve slots hidden.
    std::vector<std::string> expected = range(105, 9);
    expected.insert(expected.end(), 3, "-");
    EXPECT_THAT(shown(*dialog), ElementsAreArray(expected));
    // With a single line to scroll, one step takes the knob along its whole track.
    EXPECT_EQ(dialog->part(MenuAskFriends::KNOB)->y(), MenuAskFriends::sliderYMax);
    dialog->onTouchHeader("BTN_ARROW_BLUE");
    EXPECT_EQ(dialog->scrollPosition(), 1) << "clamped";
    dialog->onTouchHeader("BTN_ARROW_BLUE_LEFT");
    EXPECT_EQ(dialog->scrollPosition(), 0);
}

TEST_F(MenuAskFriendsTest, TheWheelUpAtLineZeroRedrawsNothingAndDownScrolls) {
    makeFriends(20, 20);
    auto dialog = open(RequestType::ASK_LIFE);
    // A redrawn slot gets a new avatar object, so comparing the pointers tells whether drawing
    // took place.
    const auto avatarBefore = dialog->slotIcon(1)->avatar();
    stage->touchProcessor().mouseWheel(384, 512, 3);
    EXPECT_EQ(dialog->scrollPosition(), 0);
    EXPECT_EQ(dialog->slotIcon(1)->avatar(), avatarBefore) << "no slot was drawn again";
    stage->touchProcessor().mouseWheel(384, 512, -3);
    EXPECT_EQ(dialog->scrollPosition(), 1);
    EXPECT_NE(dialog->slotIcon(1)->avatar(), avatarBefore);
    EXPECT_EQ(dialog->part(MenuAskFriends::KNOB)->y(), MenuAskFriends::sliderYMin + 120)
        << "half way of two lines";
}

TEST_F(MenuAskFriendsTest, DraggingTheKnobToTheBottomScrollsToTheLastLine) {
    makeFriends(20, 20);
    auto dialog = open(RequestType::ASK_LIFE);
    auto knob = dialog->part(MenuAskFriends::KNOB);
    // The touch needs stage coordinates, so the knob's bounds are measured against the stage and
    // its centre is pressed.
    const vexel::Rect r = knob->getBounds(stage.get());
    const double x = r.x + r.width / 2, y = r.y + r.height / 2;
    // A height in the dialog's own coordinates, turned into stage coordinates, that lies past the
    // end of the track.
    const vexel::Point bottom = dialog->dialog()->localToGlobal({0, 400});
    auto& touches = stage->touchProcessor();
    touches.touchBegan(1, x, y);
    touches.touchMoved(1, x, bottom.y);
    EXPECT_EQ(knob->y(), MenuAskFriends::sliderYMax) << "clamped to the track";
    // Checked before the finger lifts: the list scrolls during the drag, and letting go only has
    // to leave the knob where it is.
    EXPECT_EQ(dialog->scrollPosition(), 2);
    touches.touchEnded(1, x, bottom.y);
    EXPECT_EQ(knob->y(), MenuAskFriends::sliderYMax);
}

TEST_F(MenuAskFriendsTest, ALockedFriendIsListedWithoutABoxInTheGameTabAndLeftOutOfTheNetworkTab) {
    makeFriends(6, 3);
    // One lock falls in each tab: 102 plays the game, 105 is known only from the network.
    FriendsLock::addToLock("102", RequestType::ASK_LIFE);
    FriendsLock::addToLock("105", RequestType::ASK_LIFE);
    auto dialog = open(RequestType::ASK_LIFE);
    ASSERT_TRUE(dialog->checkboxMode());
    EXPECT_THAT(dialog->listedIds(), ElementsAre("101", "102", "103"));
    EXPECT_THAT(dialog->selectedIds(), ElementsAre("101", "103"))
        << "select-all never chooses a locked friend";
    auto locked = icon<NestoraFriendIconForAsk>(*dialog, 2);
    ASSERT_TRUE(locked);
    EXPECT_TRUE(locked->isLocked());
    EXPECT_FALSE(locked->checked()) << "ticked by select-all, yet a locked friend reads unchecked";
    EXPECT_FALSE(partVisible(*locked, "BTN_SELECT"));
    EXPECT_TRUE(partVisible(*locked, "EGGGREY"));
    // Only the locked icon registers a hint, so its removal can be checked after the tab changes.
    ASSERT_EQ(Tooltip::registry().size(), 1u);
    EXPECT_EQ(Tooltip::registry()[0].displayObject->name(), NestoraFriendIconForAsk::QUAD_HINT);
    EXPECT_EQ(Tooltip::registry()[0].tipTitle, "tooltip_lockedfriend");

    // Switches to the network tab. Of 104, 105 and 106 the locked 105 is left out, and the icons
    // are now the per-friend kind.
    dialog->onTouchHeader("BTN_SELECT2__2");
    EXPECT_EQ(dialog->typeShowFriends(), MenuAskFriends::SOCIAL_FRIENDS);
    EXPECT_THAT(dialog->listedIds(), ElementsAre("104", "106"));
    EXPECT_TRUE(Tooltip::registry().empty()) << "the hint went with the old icon";
    EXPECT_FALSE(partVisible(*dialog, "BTN_PINK")) << "per-friend mode has no check-box controls";
    EXPECT_EQ(clipFrame(*dialog, "BTN_SELECT2__2"), 1);
    EXPECT_EQ(clipFrame(*dialog, "BTN_SELECT2__1"), 0);
    EXPECT_TRUE(icon<SocialFriendIconForAsk>(*dialog, 1));
}

TEST_F(MenuAskFriendsTest, AFriendHelpingWithThisLocationIsNotListedAndCannotBeChosen) {
    makeFriends(3, 3);
    // Two location requests that differ only in status: the one to 102 has status 1 and locks that
    // friend, the one to 103 has status 0 and changes nothing.
    UserMail::setOutMail(nlohmann::json::array(
        {{{"to_user_id", "102"}, {"request_data", "1"}, {"value", "episode"}, {"status", 1}},
         {{"to_user_id", "103"}, {"request_data", "1"}, {"value", "episode"}, {"status", 0}}}));
    auto dialog = open(RequestType::ASK_OPEN_LOCATION);
    // A lock works differently for this request: the friend leaves the list altogether, while in a
    // life request it keeps its slot without a box.
    EXPECT_THAT(dialog->listedIds(), ElementsAre("101", "103"));
    EXPECT_THAT(dialog->lockedIds(), ElementsAre("102"));
    EXPECT_THAT(dialog->selectedIds(), ElementsAre("101", "103"));
}

TEST_F(MenuAskFriendsTest, TickingEveryFriendSetsTheMarkAndUntickingOneClearsItAlone) {
    makeFriends(3, 3);
    auto dialog = open(RequestType::ASK_LIFE);
    // The dialog opens with everybody chosen, so the first tap on the mark clears the whole
    // choice.
    EXPECT_TRUE(dialog->selectAll());
    tapPart(*dialog, "BTN_SELECT");
    EXPECT_FALSE(dialog->selectAll());
    EXPECT_TRUE(dialog->selectedIds().empty());
    EXPECT_EQ(clipFrame(*dialog, "BTN_SELECT"), 0);
    for (int slot = 1; slot <= 3; ++slot) {
        // Read before each tap, with none, one and two of the three friends ticked. The mark may
        // return only with the third.
        EXPECT_FALSE(dialog->selectAll()) << slot;
        tapPart(*icon<NestoraFriendIconForAsk>(*dialog, slot), "BTN_SELECT");
    }
    EXPECT_TRUE(dialog->selectAll());
    EXPECT_EQ(clipFrame(*dialog, "BTN_SELECT"), 1);
    // Clearing the mark this way must not clear the others, unlike a tap on the mark itself.
    tapPart(*icon<NestoraFriendIconForAsk>(*dialog, 2), "BTN_SELECT");
    EXPECT_FALSE(dialog->selectAll());
    EXPECT_EQ(clipFrame(*dialog, "BTN_SELECT"), 0);
    EXPECT_THAT(dialog->selectedIds(), ElementsAre("101", "103"));
    EXPECT_FALSE(icon<NestoraFriendIconForAsk>(*dialog, 2)->checked());
    EXPECT_TRUE(dialog->typeShow != BaseConstructor::HIDE) << "ticking never closes";
}

TEST_F(MenuAskFriendsTest, APerFriendAskForALifeCallsBackWithThatFriendAndCloses) {
    // Set before the dialog opens, because it switches from check boxes to one ask button per
    // friend.
    KroSocApi::network = "ok";
    makeFriends(3, 3);
    auto dialog = open(RequestType::ASK_LIFE);
    ASSERT_FALSE(dialog->checkboxMode());
    EXPECT_FALSE(dialog->part("BTN_SELECT")) << "never built in the browser networks";
    auto second = icon<SocialFriendIconForAsk>(*dialog, 2);
    ASSERT_TRUE(second);
    tapPart(*second, "BTN_PINK");
    EXPECT_THAT(asked, ElementsAre(ElementsAre("102")));
    // An ask also locks the friend for this kind of request, so the lists of a later dialog would
    // treat 102 as locked.
    EXPECT_TRUE(FriendsLock::isLock("102", RequestType::ASK_LIFE));
    EXPECT_EQ(dialog->typeShow, BaseConstructor::HIDE);
}

TEST_F(MenuAskFriendsTest, AnInviteStaysOpenAndTurnsTheAskedIconInactive) {
    KroSocApi::network = "ok";
    // Only 101 plays, so the network list that an invite opens with starts at 102.
    makeFriends(4, 1);
    auto dialog = open(RequestType::INVITE_FRIENDS);
    EXPECT_EQ(dialog->typeShowFriends(), MenuAskFriends::SOCIAL_FRIENDS);
    EXPECT_FALSE(dialog->validCloseClickOneFriend());
    auto first = icon<SocialFriendIconForAsk>(*dialog, 1);
    ASSERT_EQ(first->friendUser().network_id, "102");
    tapPart(*first, "BTN_PINK");
    // The second tap must have no effect: asking has already made the icon inactive, though the
    // dialog stays open.
    tapPart(*first, "BTN_PINK");
    EXPECT_THAT(asked, ElementsAre(ElementsAre("102"))) << "an inactive icon asks no more";
    EXPECT_FALSE(first->isActive());
    EXPECT_FALSE(first->touchable());
    EXPECT_DOUBLE_EQ(first->part("BTN_PINK")->alpha(), 0.5);
    EXPECT_NE(dialog->typeShow, BaseConstructor::HIDE);
    // The other icons stay usable, and each ask calls back separately with its own friend.
    tapPart(*icon<SocialFriendIconForAsk>(*dialog, 2), "BTN_PINK");
    EXPECT_THAT(asked, ElementsAre(ElementsAre("102"), ElementsAre("103")));
}

TEST_F(MenuAskFriendsTest, ClosingAnOpenLocationAskWithNothingChosenOpensTheLocationDialogWithNobody) {
    makeFriends(2, 2);
    auto dialog = open(RequestType::ASK_OPEN_LOCATION);
    // Everybody is chosen on opening, so a single tap on the mark empties the choice.
    tapPart(*dialog, "BTN_SELECT");
    ASSERT_TRUE(dialog->selectedIds().empty());
    tapPart(*dialog, "BTN_CLOSE_BODY");
    EXPECT_TRUE(openedLocation.empty()) << "only once the hide has played";
    // The location dialog is called at the end of the hide animation, so these frames have to run
    // first.
    frame(20);
    ASSERT_EQ(openedLocation.size(), 1u);
    // An empty choice is still handed over, as an empty array, and the call is not skipped.
    EXPECT_EQ(openedLocation[0], nlohmann::json::array());
    EXPECT_TRUE(asked.empty()) << "the choice reaches the opener only through the location dialog";
}

TEST_F(MenuAskFriendsTest, TheAskButtonHandsTheChosenFriendsToTheLocationDialog) {
    makeFriends(3, 3);
    auto dialog = open(RequestType::ASK_OPEN_LOCATION);
    // This tap removes the first friend from the full choice, which leaves 102 and 103.
    tapPart(*icon<NestoraFriendIconForAsk>(*dialog, 1), "BTN_SELECT");
    tapPart(*dialog, "BTN_PINK");
    frame(20);
    ASSERT_EQ(openedLocation.size(), 1u);
    std::vector<std::string> ids;
    // Falls back to an empty id, so an entry without the field fails the comparison instead of
    // throwing.
    for (const auto& f : openedLocation[0]) ids.push_back(f.value("network_id", ""));
    EXPECT_THAT(ids, ElementsAre("102", "103"));
}

TEST_F(MenuAskFriendsTest, TheKeyBuildsTheBrowserDialogOnlyInTheBrowserLayout) {
    makeFriends(2, 2);
    std::vector<std::string> heard;
    // The request kind and the callback travel in this record, and the same record serves both
    // openings below.
    auto record = std::make_shared<DialogData>();
    record->typeHelp = RequestType::ASK_LIFE;
    record->callback = [&](const std::string& text) { heard.push_back(text); };
    DisplayManager::openDialog(DisplayManager::SHOW_ASK_FRIENDS, record);
    frame(12);
    // The newest entry is the dialog just opened, since additions go to the end of the list.
    auto dialog = std::dynamic_pointer_cast<MenuAskFriends>(DisplayManager::addedDIalogs().back().window);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(MenuAskFriends::_typeHelp, RequestType::ASK_LIFE);
    dialog->closeDialog();
    // Lets the first dialog finish hiding before the same key is opened again.
    frame(20);

    // Only this flag changes between the two openings, so it alone decides which class the key
    // builds.
    Config::isSocialGUI = false;
    DisplayManager::openDialog(DisplayManager::SHOW_ASK_FRIENDS, record);
    EXPECT_TRUE(std::dynamic_pointer_cast<MenuAskFriendsMOB>(DisplayManager::addedDIalogs().back().window));
}

}  // namespace
}  // namespace nestora::test
