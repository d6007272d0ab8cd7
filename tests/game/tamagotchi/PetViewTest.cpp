// The pet on the nursery's scene: its clip by state and species, mirroring, the nest and the
// "Z" letters of sleep, the drawing key, and the phrases of its speech bubble.

#include <gtest/gtest.h>

#include <limits>

#include "game/tamagotchi/PetStates.h"
#include "game/tamagotchi/items/PetHome.h"
#include "game/tamagotchi/view/PetView.h"
#include "game/tamagotchi/view/PetViewAnimation.h"
#include "tests/game/tamagotchi/NurseryFixture.h"

namespace nestora::test {
namespace {

class PetViewTest : public NurseryFixture {
protected:
    // The view joins the stage before it joins the model, because addView sends it the current
    // state at once and the view then already has its place in the scene.
    std::shared_ptr<PetView> attachedView() {
        auto view = std::make_shared<PetView>(Config::iam->sharedTamagotchiModel());
        stage->addChild(view);
        pet().addView(view);
        return view;
    }
};

// A clip's name is "BIRD_SMALL_", a word for the state and the species. The plain idle state adds
// no word, as in "BIRD_SMALL_OWL", and some states share one, such as walking and going to sleep.
// The function is static, so no stage is needed.
TEST(PetViewClips, EveryStateHasItsClipForBothSpecies) {
    const std::vector<std::pair<std::string, std::string>> words = {{PetStates::IDLE, ""},
                                                                    {PetStates::PRE_FOLLOW_CURSOR, ""},
                                                                    {PetStates::IDLE_HUNGRY, "GOLOD_"},
                                                                    {PetStates::IDLE_SAD, "SKUKA_"},
                                                                    {PetStates::WALKING, "WALK_"},
                                                                    {PetStates::GO_TO_SLEEP, "WALK_"},
                                                                    {PetStates::DANCING, "FREE_"},
                                                                    {PetStates::FOLLOW_CURSOR, "RUNFAST_"},
                                                                    {PetStates::GET_ITEM, "RUNFAST_"},
                                                                    {PetStates::SLEEP, "SLEEP_"}};
    for (const char* species : {"PAVLIN", "OWL"})
        for (const auto& [state, word] : words)
            EXPECT_EQ(PetView::clipName(state, species), "BIRD_SMALL_" + word + species) << state;
}

TEST(PetViewPhrases, TheStateTableInItsOrder) {
    // One row is one call of phraseFor. The last state and the item's type matter for some states,
    // as the dancing rows show; the needs are on a scale of 0 to 100.
    struct Case {
        std::string state, last, itemType;
        double hunger, happiness;
        std::string phrase;
        bool fixed;
    };
    const std::string food = TamagotchiModel::ITEM_TYPE_FOOD, toy = TamagotchiModel::ITEM_TYPE_TOY;
    // The order of the checks shows in the idle rows. Coming from follow_cursor wins even with
    // both needs at 90; then hunger above 70 gives IDLE_FED, then happiness above 70 gives
    // IDLE_HAPPY, and exactly 70 in both falls through to IDLE_NORMAL.
    const std::vector<Case> cases = {
        {"dancing", "follow_cursor", food, 50, 50, "CURSOR_CACHED", false},
        {"dancing", "get_item", food, 50, 50, "MEAL_TEXT", false},
        {"dancing", "get_item", toy, 50, 50, "TOY_TEXT", false},
        {"dancing", "walking", food, 50, 50, "", false},
        {"pre_follow_cursor", "idle", "", 50, 50, "PRE_FOLLOW_CURSOR", false},
        {"follow_cursor", "pre_follow_cursor", "", 50, 50, "FOLLOW_CURSOR", false},
        {"get_item", "idle", "", 50, 50, "", false},
        {"go_to_sleep", "idle", "", 50, 50, "", false},
        {"idle", "follow_cursor", "", 90, 90, "CURSOR_NOT_CACHED", false},
        {"idle", "dancing", "", 71, 90, "IDLE_FED", false},
        {"idle", "dancing", "", 70, 71, "IDLE_HAPPY", false},
        {"idle", "dancing", "", 70, 70, "IDLE_NORMAL", false},
        {"idle_hungry", "idle", "", 10, 90, "IDLE_HUNGRY", false},
        {"idle_sad", "idle", "", 90, 10, "IDLE_SAD", false},
        {"sleep", "go_to_sleep", "", 50, 50, PetView::SLEEP_TEXT, true},
        {"walking", "idle", "", 50, 50, PetView::WALK_TEXT, true},
        {"", "idle", "", 50, 50, "", false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a branch that forgets to write the
        // output parameter fails the test.
        bool fixed = !c.fixed;
        EXPECT_EQ(PetView::phraseFor(c.state, c.last, c.itemType, c.hunger, c.happiness, fixed), c.phrase)
            << c.state << " after " << c.last;
        EXPECT_EQ(fixed, c.fixed) << c.state;
    }
}

TEST(PetViewPhrases, AnItemOfAListGivesItsTextAndShape) {
    struct Case {
        std::string item, text;
        int shape;
    };
    // Inside an item the separator is the typed characters backslash and n, twice, followed by "s"
    // and a digit, while real line breaks and the carriage return around it are dropped. "\n\nFeed
    // me!\\n\\ns3\r" therefore gives "Feed me!" and shape 3.
    const std::vector<Case> cases = {
        {"Hi!\\n\\ns2\r", "Hi!", 2},
        {"\n\nFeed me!\\n\\ns3\r", "Feed me!", 3},
        {"\r\nNom\\n\\ns1\r", "Nom", 1},
        {"Odd\\n\\nsx\r", "Odd", 1},  // no digit: shape 1
        {"Big\\n\\ns7\r", "Big", 1},  // no such shape
        {"IDLE_FED", "IDLE_FED", 1},  // a key without a text stands for itself
        {"\n", "\n", 1},              // a single character is kept
    };
    for (const auto& c : cases) {
        const PetPhrase phrase = PetView::parsePhrase(c.item);
        EXPECT_EQ(phrase.text, c.text) << c.item;
        EXPECT_EQ(phrase.shape, c.shape) << c.item;
    }
}

TEST_F(PetViewTest, AViewWithoutASpeciesKeepsTheOneItPicked) {
    // Without a record the model has no species, so each new view has to choose one for itself.
    pet().initPet();
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        auto view = std::make_shared<PetView>(Config::iam->sharedTamagotchiModel());
        ASSERT_TRUE(view->petSpecies == "PAVLIN" || view->petSpecies == "OWL") << view->petSpecies;
        const std::string first = view->petSpecies;
        // The model still has no species here; a new state must not make the view draw lots again,
        // or the bird would change its looks.
        view->setState(PetStates::IDLE);
        EXPECT_EQ(view->petSpecies, first);
        seen.insert(first);
    }
    // If the choice is even, 20 views agree by accident about twice in a million runs.
    EXPECT_EQ(seen.size(), 2u) << "either species, by chance";
}

TEST_F(PetViewTest, LookingLeftMirrorsTheBirdButNotItsBubble) {
    givePet("PAVLIN");
    auto view = attachedView();
    // This state has a phrase of its own, so both the clip and the bubble exist before the bird
    // turns.
    pet().setState(PetStates::IDLE_HUNGRY);
    ASSERT_TRUE(view->currentAnimation());
    ASSERT_TRUE(view->speechBubble());
    // The mirroring is set on the clip and not on the view that holds both, so the bubble's text
    // stays readable.
    pet().setLookDirection(-1);
    EXPECT_EQ(view->currentAnimation()->scaleX(), -1);
    EXPECT_EQ(view->speechBubble()->scaleX(), 1);
    EXPECT_EQ(view->currentAnimation()->y(), PetView::VERTICAL_SHIFT);
    EXPECT_EQ(view->speechBubble()->x(), 100);
    EXPECT_EQ(view->speechBubble()->y(), -140);
    // The last child is drawn over the others.
    EXPECT_EQ(view->getChildAt(view->numChildren() - 1), view->speechBubble()) << "the bubble on top";
}

TEST_F(PetViewTest, SleepWithoutAHomeStaysInTheViewMirroredWithItsLettersAndSortsAboveAll) {
    givePet("OWL");
    auto view = attachedView();
    // Direction and height are set before sleep, so the checks show that sleep keeps the mirroring
    // but overrides the sort key.
    pet().setLookDirection(-1);
    pet().setY(500);
    pet().setState(PetStates::SLEEP);
    ASSERT_TRUE(view->currentAnimation());
    EXPECT_EQ(view->currentAnimation()->parent(), view.get());
    EXPECT_EQ(view->currentAnimation()->scaleX(), -1);
    ASSERT_TRUE(view->sleepOverlay());
    // The letters are raised by three quarters of their own height: a height of 40 would give y =
    // -30.
    EXPECT_NEAR(view->sleepOverlay()->y(), -0.75 * view->sleepOverlay()->height(), 1e-9);
    // The largest 32-bit value puts the sleeping bird after everything sorted by y; on waking, the
    // key is the pet's y again, here 500.
    EXPECT_EQ(view->sortY(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(view->bubbleText(), PetView::SLEEP_TEXT);
    pet().setState(PetStates::IDLE);
    EXPECT_FALSE(view->sleepOverlay());
    EXPECT_EQ(view->sortY(), 500);
}

TEST_F(PetViewTest, SleepWithAHomeSitsBetweenTheNestsBackAndFront) {
    // The second number is how far the clip is raised inside the nest, which differs by species.
    for (const auto& [species, lift] :
         std::vector<std::pair<std::string, double>>{{"PAVLIN", 15}, {"OWL", 10}}) {
        SCOPED_TRACE(species);
        givePet(species);
        auto home = std::make_shared<PetHome>();
        // The home has to be in the model before the pet falls asleep, because that is when the
        // clip goes into the nest.
        pet().addItem(home);
        auto view = attachedView();
        pet().setLookDirection(-1);
        pet().setState(PetStates::SLEEP);
        // A nest has two children, its back and its front. The clip goes in at index 1, so the
        // front covers part of the bird.
        ASSERT_EQ(home->numChildren(), 3);
        EXPECT_EQ(home->getChildAt(1), view->currentAnimation());
        EXPECT_EQ(view->currentAnimation()->scaleX(), 1) << "not mirrored inside the nest";
        // y grows downwards, so subtracting the lift moves the bird up.
        EXPECT_EQ(view->currentAnimation()->y(), PetView::VERTICAL_SHIFT - lift);
        pet().setState(PetStates::WALKING);
        EXPECT_EQ(home->numChildren(), 2) << "the old clip left the nest";
        // The model is the same in both rounds, so the first species' nest and view must go before
        // the second pet arrives.
        pet().removeAllItems();
        pet().removeAllViews();
    }
}

TEST_F(PetViewTest, TheBubbleHidesFiveSecondsAfterTheLastPhrase) {
    givePet("OWL");
    auto view = attachedView();
    pet().setState(PetStates::WALKING);
    ASSERT_TRUE(view->speechBubble());
    EXPECT_TRUE(view->speechBubble()->visible());
    advance(3000);
    // The wait now ends at 3000 + 5000 = 8000 ms instead of 5000.
    pet().setState(PetStates::SLEEP);  // a second phrase restarts the wait
    EXPECT_EQ(view->bubbleText(), PetView::SLEEP_TEXT);
    advance(3000);
    EXPECT_TRUE(view->speechBubble()->visible()) << "6 s after the first, 3 s after the last";
    // At 6000 ms a state without a phrase neither changes the text nor restarts the wait, so after
    // 2100 ms more, at 8100 ms, the bubble is hidden.
    pet().setState(PetStates::GET_ITEM);  // no phrase: the wait goes on
    EXPECT_EQ(view->bubbleText(), PetView::SLEEP_TEXT);
    advance(2100);
    EXPECT_FALSE(view->speechBubble()->visible());
}

TEST_F(PetViewTest, AMissingListShowsItsKeyInTheFirstShape) {
    givePet("PAVLIN");
    auto view = attachedView();
    // With no list under this key, the key itself is taken as the phrase; it carries no shape
    // digit, so the first shape is shown and the other two are hidden.
    view->addSpeechBubbleType("NO_SUCH_PHRASES");
    EXPECT_EQ(view->bubbleText(), "NO_SUCH_PHRASES");
    EXPECT_TRUE(view->speechBubble()->part("SPEECH1")->visible());
    EXPECT_FALSE(view->speechBubble()->part("SPEECH2")->visible());
    EXPECT_FALSE(view->speechBubble()->part("SPEECH3")->visible());
}

TEST_F(PetViewTest, AnEmptyStateShowsNothingAndSaysNothing) {
    givePet("PAVLIN");
    // This view is not added to the model, so its states come straight from the test.
    auto view = std::make_shared<PetView>(Config::iam->sharedTamagotchiModel());
    stage->addChild(view);
    view->setState(PetStates::IDLE);
    ASSERT_TRUE(view->currentAnimation());
    // Keeps the bubble that was there, if any, to show that an empty state removes the clip but
    // leaves the bubble alone.
    auto before = view->speechBubble();
    view->setState("");
    EXPECT_FALSE(view->currentAnimation());
    EXPECT_EQ(view->speechBubble(), before);
}

TEST_F(PetViewTest, AStateClipAdvancesOneFramePerDisplayFrameAndLoops) {
    givePet("PAVLIN");
    auto view = attachedView();
    pet().setState(PetStates::FOLLOW_CURSOR);  // "BIRD_SMALL_RUNFAST_PAVLIN": 9 frames
    auto clip = view->currentAnimation();
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->layout()->totalFrames(), 9);
    std::vector<int> seen;
    // The frame is noted before the time moves on by one display frame at 30 per second, so the
    // list starts at 1; the tenth reading shows the step from 9 back to 1.
    for (int i = 0; i < 10; ++i) {
        seen.push_back(clip->curFrame());
        stage->advanceTime(1000.0 / 30);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 1}));
}

}  // namespace
}  // namespace nestora::test
