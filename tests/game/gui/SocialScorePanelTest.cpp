// The social score panel and its photos: the friend's place on the bar, the climbing photo and
// the overtaking, the goal ticks, the best-result tooltip and both forms of the panel.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/events/EngineEvents.h"
#include "game/figures/User.h"
#include "game/figures/Userlevels.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/elements/ScoreBarPanel.h"
#include "game/gui/dialogs/elements/TargetComplite.h"
#include "game/gui/dialogs/elements/UserPhoto2.h"
#include "game/gui/fabrics/ElementsCreator.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/VexelAvatarLoader.h"
#include "tests/game/gui/ScreenFixture.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {
namespace {

namespace fs = std::filesystem;

// Plays location 2, level 3, and talks to the panel through the global event dispatcher, as its
// bar, goals and score are driven by events. Each test sets the friends, the player's record and
// the form of the panel before it calls panel(), since the panel reads them while it is being
// built.
class SocialScorePanelTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        for (const char* name :
             {"SUBSTRATE_SCORE", "SUBSTRATE_SCORE_BAR", "SCORE_PHOTO_TRACK", "SCORENUM_INGAME_SHADOW", "A1",
              "A2", "A3", "USER_NAME_PLATE", "PHOTO_RING_FRIEND", "TARGET_TICK_BG", "TARGET_TICK",
              "BIRDS_PANEL", "TARGET_PANEL"})
            pictures[name] = "gui";
        pictures["PHOTO_ICON"] = "any";
        clipFrames["PHOTO_ICON"] = 3;  // the placeholder faces the photo covers
        // The phone form plays the shipped layouts, the browser form the fixture of its panel.
        for (const char* name : {"SCORE_BAR_PANEL_V", "USER_PHOTO2_V", "INGAME_SCORE_BAR_V"})
            addLayout(name, builtLayout(fs::path("assets/anim_mob/ingame") / (std::string(name) + ".json")));
        addLayout("TARGET_COMPLETED_V", builtLayout("assets/anim_mob/gui/TARGET_COMPLETED_V.json"));
        addLayout("SCORE_BAR_PANEL", builtLayout("test-assets/anim_mob/test/SCORE_BAR_PANEL.json"));
        // The photo, the score bar and the tick use the phone layouts under their browser names
        // too; the panel itself has a separate browser layout.
        addLayout("USER_PHOTO2", *objects["USER_PHOTO2_V"]);
        addLayout("INGAME_SCORE_BAR", *objects["INGAME_SCORE_BAR_V"]);
        addLayout("TARGET_COMPLETED", *objects["TARGET_COMPLETED_V"]);
        // Elements come from the real ElementsCreator, so photo() and tick() can find UserPhoto2
        // and TargetComplite objects inside the parts.
        ScreenSources::get().elementsCreatorGet = [](const std::string& name, const std::string& state) {
            return ElementsCreator::get(name, state);
        };
        texts["TEXT_LEVEL"] = "Level {0}";
        // Has to exist before bestFriend() writes scores into it. The location and level set here
        // are what a friend's record must match to count.
        Config::iam = std::make_shared<User>();
        Config::iam->setLastLocaton(2);
        Config::iam->setLastLevl(3);
        level("pink");
    }
    void TearDown() override {
        // The form switch is global, so a test that chose the browser form must not hand it on to
        // the next one.
        Config::isSocialGUI = false;
        ScreenFixture::TearDown();
    }
    void level(const std::string& type) {
        // Replaces the current field; tests reach the new one through Field::instance(). The star
        // thresholds are listed from the highest down, 3000, 2000 and 1000.
        auto field = Field::create();
        field->setLevelInfo(
            LevelInfo::create({{"type", type}, {"height", 9}, {"starPoints", {3000, 2000, 1000}}}));
    }
    static SocApiUser user(const char* id, const char* name, const char* photo) {
        SocApiUser u;
        u.network_id = id;
        u.first_name = name;
        u.photo = photo;
        return u;
    }
    // The best friend on the level and the player's list of friends.
    void bestFriend(double score, bool known = true) {
        // Friend 77 has the given score, 78 half of it, and 79 a far larger one on location 1,
        // which must be passed over. With 2500 the choice is between 2500 and 1250. With 0 both
        // tie, and the tests still expect 77, whose record comes first.
        Config::iam->friend_score = {{{"user_id", "77"}, {"loc", 2}, {"level", 3}, {"score", score}},
                                     {{"user_id", "78"}, {"loc", 2}, {"level", 3}, {"score", score / 2}},
                                     {{"user_id", "79"}, {"loc", 1}, {"level", 3}, {"score", 99999}}};
        // The friend list is in the opposite order to the scores, so matching by position instead
        // of by id would show Bo. With known false the scores are set without adding anyone to
        // that list.
        if (known)
            FriendsAllList::setAllFriends(
                {user("78", "Bo", "http://photos/bo"), user("77", "Ann", "http://photos/ann")});
    }
    // The eight frames let the parts and the photos inside them be built before a test looks at
    // them.
    std::shared_ptr<ScoreBarPanel> panel() {
        auto p = onStage(std::make_shared<ScoreBarPanel>());
        frame(8);
        return p;
    }
    static void send(const std::string& type, Json data) {
        // The listeners run inside this call: tests read the photo's place or the score text right
        // after it, with no frame between.
        VexelGlobalEventDispatcher::instance().dispatchEventWith(type, false,
                                                                 vexel::Payload(std::move(data)));
    }
    // The text with its runs of spaces made one and its ends trimmed.
    static std::string squeezed(const std::string& text) {
        // A space is copied only after another character that is not a space, so leading ones are
        // dropped and a run becomes one. "  Level   18 " leaves the loop as "Level 18 " and then
        // loses its last space.
        std::string out;
        for (char c : text)
            if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }
    static std::shared_ptr<UserPhoto2> photo(const std::shared_ptr<vexel::DisplayNode>& holder) {
        // A null holder, a node of another type or a part holding something else all end as a null
        // result, not a crash.
        auto part = std::dynamic_pointer_cast<PartContainer>(holder);
        return part ? std::dynamic_pointer_cast<UserPhoto2>(part->object()) : nullptr;
    }
    static bool tick(const ScoreBarPanel& p, int n) {
        // A part that is not there reads as an unlit tick, so only a true result shows that the
        // tick was built.
        auto part = p.part("TARGET_COMPLETED__" + std::to_string(n));
        auto t = part ? std::dynamic_pointer_cast<TargetComplite>(part->object()) : nullptr;
        return t && t->active();
    }
    void stars(int count, bool on) {
        // Reports the star with this number as reached, or as lost again when on is false. The
        // ticks are read after eight more frames.
        send(EngineEvents::COMPLITE_TARGET, {{"type", "stars"}, {"count", count}, {"value", on}});
        frame(8);
    }
};

TEST_F(SocialScorePanelTest, TheFriendsPhotoStandsAtTheFriendsScoreOnTheBar) {
    struct Case {
        double score, y;
    };
    // The places do not follow one straight scale. From 69 at zero points, 1000 points stand 65.6
    // px higher at 3.4, while 2500 points stand 131.2 px higher at -62.2, twice the height for two
    // and a half times the score. From 3300 on the photo stays at -95, so 5000 gives the same
    // place.
    for (const Case& c :
         {Case{2500, -62.2}, Case{0, 69}, Case{3300, -95}, Case{5000, -95}, Case{1000, 3.4}}) {
        bestFriend(c.score);
        // The loader keeps static state, which must not carry over from one score to the next.
        VexelAvatarLoader::resetForTests();
        auto p = panel();
        ASSERT_TRUE(p->friendPhoto()) << c.score;
        EXPECT_NEAR(p->friendPhoto()->y(), c.y, 1e-9) << c.score;
        auto friendPhoto = photo(p->friendPhoto());
        EXPECT_EQ(friendPhoto->nameUser(), "Ann");
        EXPECT_EQ(textOf(*friendPhoto, "TEXT_NAME"), "Ann");
        // The photo goes through the avatar loader into the photo part, with its rounded mask.
        auto photoPart = friendPhoto->part("PHOTO_ICON");
        ASSERT_TRUE(photoPart);
        std::shared_ptr<VexelAvatarLoader> avatar;
        // Looks for the loader by type among the children, as the part may hold its own face
        // picture beside it.
        for (const auto& child : photoPart->children())
            if (auto a = std::dynamic_pointer_cast<VexelAvatarLoader>(child)) avatar = a;
        ASSERT_TRUE(avatar);
        EXPECT_EQ(avatar->url(), "http://photos/ann");
        EXPECT_TRUE(avatar->maskContainer());
        EXPECT_FALSE(p->part("USER_PHOTO2__2")) << "the spare photo is never shown";
        // Without this the old panel would stay on the stage while the next one is built.
        p->removeFromParent(true);
    }
}

TEST_F(SocialScorePanelTest, WithoutAFriendOnTheLevelOrInTheListThereIsNoFriendsPhoto) {
    // No scores are set yet, so there is nobody to show and the part itself is taken away. Further
    // down a score exists but its owner is unknown, and there the part stays.
    auto alone = panel();
    EXPECT_FALSE(alone->part("USER_PHOTO2__1"));
    EXPECT_FALSE(alone->friendPhoto());
    send(EngineEvents::ADD_IN_BAR, {{"width", 200}});  // nothing to overtake
    alone->removeFromParent(true);

    bestFriend(2500, false);
    auto unknown = panel();
    ASSERT_TRUE(unknown->part("USER_PHOTO2__1")) << "the part stays, empty";
    EXPECT_EQ(photo(unknown->friendPhoto())->nameUser(), "");
    // The logged text is matched letter for letter, its spelling included.
    EXPECT_NE(Log::getInstanse().getLog().find("error setPhoto (calss = ScoreBarPanel)"), std::string::npos);
}

TEST_F(SocialScorePanelTest, ThePlayersPhotoClimbsWithTheFillAndTheFriendsGoesForGoodWithinFivePixels) {
    bestFriend(2500);  // friend at y -62.2
    auto p = panel();
    ASSERT_TRUE(p->playerPhoto());
    // The drop is 5, so the start is 64 + 5 = 69, the same place the friend's photo takes for a
    // score of 0.
    const double start = p->playerPhoto()->y();
    EXPECT_DOUBLE_EQ(start, 64 + UserPhoto2::PLAYER_DROP) << "the player's photo drops 5 px once";
    send(EngineEvents::ADD_IN_BAR, {{"width", 100}});
    EXPECT_DOUBLE_EQ(p->playerPhoto()->y(), start - 100);
    // The width is the whole fill, not a step: after 100, a 60 puts the photo at 69 - 60 = 9, not
    // at 69 - 160.
    send(EngineEvents::ADD_IN_BAR, {{"width", 60}});  // an undo shrinks the fill
    EXPECT_DOUBLE_EQ(p->playerPhoto()->y(), start - 60);
    // The player is now at 69 - 126 = -57, and the friend at -62.2 is 5.2 px above. At 126.3 the
    // player is at -57.3, the distance falls to 4.9, and the friend's photo goes.
    send(EngineEvents::ADD_IN_BAR, {{"width", 126}});  // 5.2 px under the friend's
    ASSERT_TRUE(p->friendPhoto());
    send(EngineEvents::ADD_IN_BAR, {{"width", 126.3}});  // 4.9 px
    EXPECT_FALSE(p->friendPhoto());
    EXPECT_FALSE(p->part("USER_PHOTO2__1"));
    // This puts the player back at 59, far below the friend's old place. The frames give the
    // layout a chance to build the part again, which it must not do.
    send(EngineEvents::ADD_IN_BAR, {{"width", 10}});
    frame(3);
    EXPECT_FALSE(p->part("USER_PHOTO2__1")) << "not back after an undo";
}

TEST_F(SocialScorePanelTest, TheTicksFollowTheWinTheNextStarAndTheGoal) {
    struct Case {
        const char* what;
        int wonStars;  // 0: never won
    };
    for (const Case& c : {Case{"won with 2 stars", 2}, Case{"never won", 0}}) {
        SCOPED_TRACE(c.what);
        // The player's records are static, so the win of the first case has to be cleared before
        // the second.
        Userlevels::setLevels(Json::array());
        if (c.wonStars > 0) Userlevels::addLevel(2, 3, 2200, c.wonStars);
        auto p = panel();
        stars(1, true);
        EXPECT_TRUE(tick(*p, 1));
        EXPECT_EQ(tick(*p, 2), c.wonStars == 0) << "a level never won lights tick 2 with the first star";
        // For the level already won, tick 2 is read only after both the second and the third star,
        // so the test does not tell which of them lights it.
        stars(2, true);
        stars(3, true);
        EXPECT_TRUE(tick(*p, 2));
        stars(1, false);  // an undo below the first threshold
        EXPECT_FALSE(tick(*p, 1));
        // Three stars have been reported and tick 3 is dark: it stands for the level's goal, not
        // for a star.
        EXPECT_FALSE(tick(*p, 3));
        send(EngineEvents::COMPLITE_TARGET, {{"type", "pets"}, {"count", 3}, {"value", true}});
        frame(8);
        EXPECT_TRUE(tick(*p, 3));
        // Another goal type puts out the tick that "pets" lit, so both types drive the same tick
        // 3.
        send(EngineEvents::COMPLITE_TARGET, {{"type", "pracent"}, {"count", 100}, {"value", false}});
        frame(8);
        EXPECT_FALSE(tick(*p, 3));
        p->removeFromParent(true);
    }
}

TEST_F(SocialScorePanelTest, TheLevelNumberTheDecorationsAndThePhoneFormsScore) {
    auto p = panel();
    // Location 2, level 3 gives 18 because the 15 levels of location 1 are counted first. The
    // label is padded with spaces, hence the squeezing.
    EXPECT_EQ(squeezed(textOf(*p, "TEXT_LEVEL")), "Level 18") << "location 2, level 3";
    for (const char* name : {"A1", "A2", "A3", "SCORENUM_INGAME_SHADOW"}) {
        EXPECT_FALSE(p->part(name)) << name << " left the panel's parts";
        EXPECT_TRUE(p->staticLayer()->getChildByName(name)) << name << " is drawn in the cached layer";
    }
    // Index 0 keeps the cached decorations beneath everything else in the dialog.
    EXPECT_EQ(p->dialog()->getChildIndex(p->staticLayer().get()), 0);
    EXPECT_EQ(textOf(*p, "TEXT_SCORE_NUM_INGAME"), "000000");
    // The event carries no data; the score is read from the field's level info, so it has to be
    // set before sending. It is printed with six digits, 1234 as 001234.
    Field::instance()->levelInfo()->realPoints = 1234;
    send(EngineEvents::ADD_POINTS_TO_USER_SHARE, Json::object());
    EXPECT_EQ(textOf(*p, "TEXT_SCORE_NUM_INGAME"), "001234");
}

// Without its bar a panel can only print the score by hearing the points itself: the phone form
// does, the browser form waits for its bar.
TEST_F(SocialScorePanelTest, OnlyThePhoneFormHearsThePointsItself) {
    for (bool browser : {false, true}) {
        Config::isSocialGUI = browser;
        auto p = panel();
        // The bar goes by a different name in each form. Once it is gone, whatever changes the
        // score text has to be the panel itself.
        p->deleteChild(browser ? "INGAME_SCORE_BAR" : "INGAME_SCORE_BAR_V");
        // A text that no score would print, so an untouched label can be told from one rewritten
        // with the field's 0 points, "000000".
        p->setScoreText("777");
        send(EngineEvents::ADD_POINTS_TO_USER_SHARE, Json::object());
        EXPECT_EQ(textOf(*p, "TEXT_SCORE_NUM_INGAME"), browser ? "777" : "000000") << browser;
        p->removeFromParent(true);
    }
}

TEST_F(SocialScorePanelTest, TheBrowserFormPrintsWhatItsBarCountsAndTipsTheBestResult) {
    Config::isSocialGUI = true;
    Config::isMobile = false;
    texts["TOOLTIP_BONUS_TARGET_TITLE"] = "Best";
    texts["TOOLTIP_BONUS_TARGET_TEXT"] = "Beat {0} points";
    bestFriend(2500);
    Userlevels::setLevels(Json::array());
    // The record of 2700 beats the friend's 2500, so the tooltip has to name 2700.
    Userlevels::addLevel(2, 3, 2700, 2);  // the player's own record is the best
    // Replaces the pink level from SetUp. It must come before panel(), which picks its target
    // panel by the level type.
    level("green");
    auto p = panel();
    EXPECT_TRUE(p->part("TARGET_PANEL"));
    EXPECT_FALSE(p->part("BIRDS_PANEL")) << "no nestlings on a green level";
    EXPECT_TRUE(p->part("SCORENUM_INGAME_SHADOW__1") == nullptr &&
                p->staticLayer()->getChildByName("SCORENUM_INGAME_SHADOW__1"))
        << "a copy tail is a decoration too";
    EXPECT_FALSE(p->part("USER_PHOTO2__2")) << "not built again by a later frame";
    Field::instance()->levelInfo()->realPoints = 500;
    send(EngineEvents::ADD_POINTS_TO_USER_SHARE, Json::object());  // heard by the bar, which prints it
    EXPECT_EQ(textOf(*p, "TEXT_SCORE_NUM_INGAME"), "000500");
    // Only compared with the registry's pointers, and only while the panel still owns the part.
    const auto* substrate = p->part("SUBSTRATE_SCORE_BAR").get();
    ASSERT_TRUE(substrate);
    EXPECT_TRUE(substrate->touchable());
    bool tipped = false;
    for (const auto& entry : Tooltip::registry())
        if (entry.displayObject == substrate)
            tipped = entry.tipTitle == "Best" && entry.tipText == "Beat 2700 points";
    EXPECT_TRUE(tipped);
    p->removeFromParent(true);
    // The entries point at display objects, so one left behind would outlive the panel it belongs
    // to.
    EXPECT_TRUE(Tooltip::registry().empty());
}

TEST_F(SocialScorePanelTest, APhotoSetsItselfUpWhicheverOfItsTwoConditionsComesSecond) {
    SocApiUser ann = user("77", "Ann", "http://photos/ann");
    // The player's own name and photo come from here, since the photo gets no user for the player.
    KroSocApi::iam = user("5", "Me", "http://photos/me");
    struct Case {
        bool initFirst, isFriend;
        double y;
        const char* name;
    };
    // The holder starts at 100. A friend's photo sets the place by the score, and 2500 gives -62.2
    // as on the panel; the player's photo only drops by 5, to 105. Either order of the two
    // conditions must end the same.
    for (const Case& c : {Case{true, true, -62.2, "Ann"}, Case{false, true, -62.2, "Ann"},
                          Case{true, false, 105, "Me"}, Case{false, false, 105, "Me"}}) {
        // The photo moves the part it sits in and not itself, so the places are read from the
        // holder.
        auto holder = onStage(std::make_shared<PartContainer>("USER_PHOTO2__1"));
        holder->setY(100);
        auto photo = std::make_shared<UserPhoto2>();
        if (c.initFirst) photo->initUserPhoto(c.isFriend ? &ann : nullptr, c.isFriend, 2500);
        holder->addChild(photo);
        frame(3);  // builds "PHOTO_ICON"
        if (!c.initFirst) {
            EXPECT_DOUBLE_EQ(holder->y(), 100) << "the icon alone sets nothing up";
            photo->initUserPhoto(c.isFriend ? &ann : nullptr, c.isFriend, 2500);
        }
        EXPECT_NEAR(holder->y(), c.y, 1e-9) << c.initFirst << c.isFriend;
        EXPECT_EQ(textOf(*photo, "TEXT_NAME"), c.name);
        // Set up once more as the player's, a photo at 105 would drop to 110, and Ann's would
        // leave her score.
        photo->initUserPhoto(nullptr, false, 0);  // a second call sets nothing up again
        EXPECT_NEAR(holder->y(), c.y, 1e-9);
        holder->removeFromParent(true);
    }
}

}  // namespace
}  // namespace nestora::test
