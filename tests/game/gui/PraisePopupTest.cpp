// Praise words: the word of a removal's size or of a used booster, its voice and use sound, one
// popup at a time; the popup's box, its bubble bursts and its timeline.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/figures/AssetObjects.h"
#include "game/gui/dialogs/fonts/RasterText.h"
#include "game/gui/game/boosters/fx/BubbleFx4.h"
#include "game/gui/text/IngamePopupCreater.h"
#include "game/gui/text/PopupText.h"
#include "game/utils/LangData.h"
#include "tests/game/RecordedSounds.h"
#include "tests/game/particles/ParticleFixture.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {
namespace {

using C = IngamePopupCreater;

// Looks at the popup only from outside: it is found on the stage by its name, its sounds are
// recorded instead of played, and time passes only when a test advances the loop.
class PraisePopupTest : public ParticleFixture {
protected:
    // The base class makes the stage, so it runs first; the global that the popups are placed
    // through is then pointed at it.
    void SetUp() override {
        ParticleFixture::SetUp();
        allPictures();
        Config::vexelStage = stage;
        Config::my_scale = 1;
        recorded.install();
    }
    // The global gives up its reference before the base class takes the stage down, so that it
    // does not keep the stage alive.
    void TearDown() override {
        Config::vexelStage.reset();
        ParticleFixture::TearDown();
        RecordedSounds::uninstall();
    }

    /// Texts of the words, as the content's Russian document gives them.
    void texts(const std::map<std::string, std::string>& words) {
        auto doc = std::make_shared<pugi::xml_document>();
        auto root = doc->append_child("LocalizationText");
        for (const auto& [key, text] : words) root.append_child(key.c_str()).text().set(text.c_str());
        // The lambda shares ownership of the document, which keeps it alive for as long as the
        // hook is installed. It ignores its argument, so whatever is requested gets these same
        // words.
        AssetObjects::getLocalizationXml = [doc](const std::string&) { return doc; };
        // The words are read during this call, so it must follow the hook, and texts() must be
        // called before a popup is created.
        LangData::loadLangByLocal();
    }

    std::vector<std::string> played() const { return recorded.played(); }
    std::shared_ptr<PopupText> popup() const {
        // The cast makes this null in two cases: no child has the name, or the child that has it
        // is not a PopupText.
        return std::dynamic_pointer_cast<PopupText>(stage->getChildByName(C::NAME));
    }
    /// The popup's word as shown (empty when none is up).
    std::string shown() const {
        auto p = popup();
        return p ? p->text() : std::string{};
    }
    // Keeps the order of the children, from back to front, so that callers can check the stacking.
    // The result is empty when no popup is up or it has already let go of its container.
    std::vector<std::shared_ptr<BubbleFx4>> bursts() const {
        std::vector<std::shared_ptr<BubbleFx4>> out;
        if (auto p = popup(); p && p->cont())
            for (const auto& child : p->cont()->children())
                if (auto b = std::dynamic_pointer_cast<BubbleFx4>(child)) out.push_back(b);
        return out;
    }
    /// Lets the popup end by itself and forgets the sounds so far.
    void clearSlot() {
        // A popup lasts 1.0 seconds plus the frames that chain its steps; 1.2 covers both.
        loopSeconds(1.2);
        // Fatal only for this helper: on failure it returns before the sounds are forgotten, and
        // the calling test goes on.
        ASSERT_FALSE(popup());
        recorded.forget();
    }

    RecordedSounds recorded;
};

TEST_F(PraisePopupTest, TheSizeOfARemovalPicksTheWordAndItsVoice) {
    struct Case {
        int32_t count;
        std::string word, voice;  // empty: none
    };
    // The counts sit on both sides of the thresholds 6, 12, 15 and 20: five blocks raise nothing,
    // six raise the first word, eleven still the same one. 81 shows that the last word has no
    // upper limit here.
    for (const auto& c : std::vector<Case>{{1, "", ""},
                                           {5, "", ""},
                                           {6, C::COOL, ""},
                                           {11, C::COOL, ""},
                                           {12, C::SUPER, "superr"},
                                           {14, C::SUPER, "superr"},
                                           {15, C::EXCELLENT, "kruto"},
                                           {19, C::EXCELLENT, "kruto"},
                                           {20, C::FANTASTIC, "prevoshodno"},
                                           {81, C::FANTASTIC, "prevoshodno"}}) {
        SCOPED_TRACE(c.count);
        IngamePopupCreater::onBlocksDestroyed(c.count);
        EXPECT_EQ(shown(), c.word);
        // The whole list is compared, so an extra sound fails as well as a missing one, and a word
        // without a voice must leave the list empty.
        EXPECT_EQ(played(), c.voice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.voice});
        clearSlot();
    }
}

TEST_F(PraisePopupTest, EveryWordPlaysItsOwnVoiceAndShowsItsText) {
    const std::map<std::string, std::string> voices{{C::GREAT, "velecolepno"},
                                                    {C::COOL, ""},
                                                    {C::SUPER, "superr"},
                                                    {C::EXCELLENT, "kruto"},
                                                    {C::FANTASTIC, "prevoshodno"},
                                                    {C::AMAZING, "porazitelno"},
                                                    {C::BRILLIANT, "izumitilno"},
                                                    {C::IMPRESSIVELY, "potresayhe"},
                                                    {C::UNBELIEVABLE, "neveroitno"},
                                                    {C::COMPLETED, ""},
                                                    {C::PERFECT, "prevoshodno2"},
                                                    {C::MARVELOUS, "zamechatelno"},
                                                    {C::MAJESTIC, "precrastno"},
                                                    {C::INCREDIBLE, "nesrovnenno"},
                                                    {C::INGENIOUS, "izabretatelno"},
                                                    {C::EMBARRASSINGLY, "vpecetlaushe"},
                                                    {C::CLEVER, "mudro"},
                                                    {C::REASONABLE, "razumno"},
                                                    {C::AWESOME, "ydivitelno"}};
    // Equal keys in the initializer would collapse into one entry, so the count also proves that
    // the nineteen words are distinct.
    ASSERT_EQ(voices.size(), 19u);
    // Just one word gets a translation, which lets the loop check both the translated text and the
    // fallback to the key.
    texts({{C::AWESOME, "Удивительно!"}});
    for (const auto& [word, voice] : voices) {
        SCOPED_TRACE(word);
        IngamePopupCreater::create(word);
        EXPECT_EQ(shown(), word == C::AWESOME ? "Удивительно!" : word) << "untranslated: the key itself";
        EXPECT_EQ(played(), voice.empty() ? std::vector<std::string>{} : std::vector<std::string>{voice});
        // Without this wait the next word would be refused, because the slot would still be taken.
        clearSlot();
    }
}

TEST_F(PraisePopupTest, ASecondWordWithinTheSecondIsDroppedWithItsVoice) {
    // The requests come at 0, 0.5 and 0.95 seconds, and only the first may win. At 1.15 the slot
    // must be free.
    IngamePopupCreater::onBlocksDestroyed(12);
    loopSeconds(0.5);
    IngamePopupCreater::onBlocksDestroyed(20);
    IngamePopupCreater::create(C::BRILLIANT);
    loopSeconds(0.45);
    IngamePopupCreater::onBlocksDestroyed(15);
    EXPECT_EQ(shown(), C::SUPER);
    EXPECT_EQ(played(), std::vector<std::string>{"superr"});
    int popups = 0;
    // Counts the children by name, since a lookup by name returns a single child and would hide a
    // second popup.
    for (const auto& child : stage->children()) popups += child->name() == C::NAME;
    EXPECT_EQ(popups, 1);
    loopSeconds(0.2);
    ASSERT_FALSE(popup()) << "the first word has ended";
    // The same removal size that was dropped at 0.5 seconds now succeeds, so it was the slot that
    // refused it and not its size.
    IngamePopupCreater::onBlocksDestroyed(20);
    EXPECT_EQ(shown(), C::FANTASTIC) << "the slot is free again";
}

TEST_F(PraisePopupTest, AnyChildOfTheStageNamedPopupHoldsTheSlot) {
    // A plain group with no popup code in it. The creator is expected to judge the slot by the
    // child's name alone, so neither a voice nor a second child may appear.
    auto other = std::make_shared<vexel::DisplayGroup>();
    other->setName("popup");
    stage->addChild(other);
    IngamePopupCreater::create(C::GREAT);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(stage->numChildren(), 1);
    other->removeFromParent(true);
}

TEST_F(PraisePopupTest, EachBoosterRaisesItsWordAndItsUseSound) {
    struct Case {
        std::string booster, word, voice, use;
    };
    // Several boosters may share a word, as petard and rocket do, but the use sound is checked
    // separately for each row.
    for (const auto& c : std::vector<Case>{{"petard", C::MARVELOUS, "zamechatelno", "cloud_use"},
                                           {"rocket", C::MARVELOUS, "zamechatelno", "cloud_use"},
                                           {"nippers", C::EMBARRASSINGLY, "vpecetlaushe", "use_brush"},
                                           {"pick", C::MAJESTIC, "precrastno", "use_spoon"},
                                           {"stepCancel", C::REASONABLE, "razumno", "use_time"},
                                           {"spring", C::INGENIOUS, "izabretatelno", "use_marshmelow"},
                                           {"key", C::CLEVER, "mudro", "use_key"},
                                           {"rainbow", C::AWESOME, "ydivitelno", "use_rainbow"},
                                           {"ball", C::INCREDIBLE, "nesrovnenno", "use_balls"}}) {
        SCOPED_TRACE(c.booster);
        IngamePopupCreater::onBoosterUsed(c.booster);
        EXPECT_EQ(shown(), c.word);
        // The order counts: the word's voice comes first, then the use sound. The outer
        // parentheses keep the macro from splitting the braces at the comma.
        EXPECT_EQ(played(), (std::vector<std::string>{c.voice, c.use}));
        clearSlot();
    }
}

TEST_F(PraisePopupTest, BoostersWithoutAWordRaiseNothingAtAll) {
    // Includes the empty name, which must be ignored like an unknown one. No wait is needed
    // between rows, because nothing takes the slot.
    for (const std::string booster : {"bomb", "ruby", "food_apple", "toy_ball", ""}) {
        SCOPED_TRACE(booster);
        IngamePopupCreater::onBoosterUsed(booster);
        EXPECT_FALSE(popup());
        EXPECT_TRUE(played().empty());
    }
}

TEST_F(PraisePopupTest, TheSpringUnderAPopupPlaysOnlyItsUseSound) {
    IngamePopupCreater::onBlocksDestroyed(15);
    // Drops the voice of the removal's word, so that the list below holds only what the spring
    // adds.
    recorded.forget();
    IngamePopupCreater::onBoosterUsed("spring");
    EXPECT_EQ(shown(), C::EXCELLENT);
    // The use sound does not depend on the slot: the word and its voice are refused, yet the
    // booster is still heard.
    EXPECT_EQ(played(), std::vector<std::string>{"use_marshmelow"});
}

TEST_F(PraisePopupTest, TheWordOfABoosterHoldsTheSlotAgainstItsOwnRemoval) {
    IngamePopupCreater::onBoosterUsed("petard");
    // Still inside the popup's one second, so a large removal caused by the booster finds the slot
    // taken, and its own word and voice are dropped.
    loopSeconds(0.6);
    IngamePopupCreater::onBlocksDestroyed(25);
    IngamePopupCreater::create(C::AMAZING);
    EXPECT_EQ(shown(), C::MARVELOUS);
    EXPECT_EQ(played(), (std::vector<std::string>{"zamechatelno", "cloud_use"}));
}

TEST_F(PraisePopupTest, TheBoxIsSeventyFourHighAndSeventyFourWidePerTwoCharacters) {
    struct Case {
        std::string text;
        int32_t width;
        std::vector<int32_t> bursts;
    };
    texts({{C::SUPER, "Супер!"}, {C::EXCELLENT, "Отлично"}, {C::GREAT, "Я"}, {C::COOL, "Класс"}});
    // The width is 74 times half the number of characters, rounded down: seven letters give 3 * 74
    // = 222, as six do, and a single letter gives 0. Characters count, not bytes: "Класс" takes
    // ten bytes in UTF-8 but is 148 wide, for five. The bursts start at 18 and follow every 37
    // while they fit, so a width of 222 has six, the last at 203, and a width of 0 has none.
    const std::map<std::string, Case> cases{
        {C::SUPER, {"Супер!", 222, {18, 55, 92, 129, 166, 203}}},
        {C::EXCELLENT, {"Отлично", 222, {18, 55, 92, 129, 166, 203}}},
        {C::COOL, {"Класс", 148, {18, 55, 92, 129}}},
        {C::GREAT, {"Я", 0, {}}},
        {C::BRILLIANT, {"BRILLIANT", 296, {18, 55, 92, 129, 166, 203, 240, 277}}}};
    for (const auto& [word, c] : cases) {
        SCOPED_TRACE(word);
        IngamePopupCreater::create(word);
        auto p = popup();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->text(), c.text);
        EXPECT_EQ(p->PTwidth(), c.width);
        EXPECT_EQ(p->PTheight(), 74);
        // The pivot is the middle of the box, so the popup grows from its centre. For a width of
        // 148 that is 74, and 37 is half the height.
        EXPECT_EQ(p->cont()->pivotX(), c.width / 2);
        EXPECT_EQ(p->cont()->pivotY(), 37);
        auto label = std::dynamic_pointer_cast<vexel::TextLabel>(p->textField());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->boxWidth(), c.width);
        EXPECT_EQ(label->boxHeight(), 74);
        EXPECT_EQ(label->fontName(), "blockheavy");
        EXPECT_EQ(label->fontSize(), 56);
        EXPECT_EQ(label->color(), 0xFFFFFFu);
        EXPECT_TRUE(bursts().empty()) << "the bursts come when the word has grown";
        // Long enough for the growth to end and the bursts to be added, but well before the popup
        // leaves and takes them along.
        loopSeconds(0.34);
        const auto b = bursts();
        std::vector<int32_t> xs;
        for (const auto& burst : b) {
            xs.push_back(static_cast<int32_t>(burst->x()));
            EXPECT_EQ(burst->y(), 37);
            EXPECT_DOUBLE_EQ(burst->scaleX(), 0.7);
        }
        // The bursts are collected from back to front, which is the reverse of their order from
        // left to right, so they are sorted before the comparison.
        std::sort(xs.begin(), xs.end());
        EXPECT_EQ(xs, c.bursts);
        // Behind the text, each one below those added before it.
        const auto& kids = p->cont()->children();
        ASSERT_FALSE(kids.empty());
        EXPECT_EQ(kids.back(), p->textField());
        // A falling x from back to front means that the leftmost burst was added first and each
        // later one was slipped in underneath.
        for (size_t i = 0; i + 1 < b.size(); ++i) EXPECT_GT(b[i]->x(), b[i + 1]->x());
        clearSlot();
    }
}

TEST_F(PraisePopupTest, ThePopupGrowsSettlesFadesAndLeavesNothingAfterASecond) {
    // The two factors multiply to 1.5, the scale that runs through the numbers below. The odd
    // stage size shows the rounding: 767 / 2 gives 383 and 1023 / 2 gives 511.
    Config::scaleFactor = 2;
    Config::my_scale = 0.75;
    Config::stageWidth = 767;
    Config::stageHeight = 1023;
    IngamePopupCreater::create(C::SUPER);
    auto p = popup();
    ASSERT_TRUE(p);
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), p) << "on top of the stage";
    auto cont = p->cont();
    EXPECT_EQ(cont->x(), 383);
    EXPECT_EQ(cont->y(), 511);
    EXPECT_FALSE(cont->touchable());
    EXPECT_DOUBLE_EQ(p->scale(), 1.5);
    // The growth starts at a hundredth of the full scale, 0.01 * 1.5, and not at zero.
    EXPECT_DOUBLE_EQ(cont->scaleX(), 0.015);
    // A frame before the end of the growth, and after it.
    loopFrames(8);
    EXPECT_TRUE(bursts().empty());
    // The peak is 1.7 * 1.5 = 2.55. After eight frames the scale must be past 80 percent of it,
    // 2.04, but not there yet, and so the bursts are still missing.
    EXPECT_GT(cont->scaleX(), 0.8 * 1.7 * 1.5);
    EXPECT_LT(cont->scaleX(), 1.7 * 1.5);
    loopFrames(2);
    EXPECT_FALSE(bursts().empty()) << "grown: the bursts are in";
    EXPECT_LE(cont->scaleX(), 1.7 * 1.5);
    // Already past the peak or on it, and still above the resting scale of 1.2 * 1.5 = 1.8.
    EXPECT_GT(cont->scaleX(), 1.2 * 1.5);
    loopSeconds(0.25);
    EXPECT_DOUBLE_EQ(cont->scaleX(), 1.2 * 1.5) << "settled";
    EXPECT_DOUBLE_EQ(cont->alpha(), 1) << "held before the fade";
    loopSeconds(0.3);
    EXPECT_GT(cont->alpha(), 0);
    // Strictly between 0 and 1, which catches the fade in progress; a popup that vanished in one
    // step would fail here.
    EXPECT_LT(cont->alpha(), 1);
    ASSERT_TRUE(popup());
    loopSeconds(0.2);
    EXPECT_FALSE(popup()) << "1.0 s and the frames that chain its steps";
    // The test still holds the popup, so these show that it lets go of its container and leaves
    // its parent by itself, and not through its destructor.
    EXPECT_FALSE(p->cont());
    EXPECT_FALSE(p->parent());
    // The test's own references have to go first, or the check that follows would find the popup
    // and its container still alive.
    p.reset();
    cont.reset();
    expectAllReleased();
}

TEST_F(PraisePopupTest, AJapaneseWordIsARasterTextOfTheSameBox) {
    // Six characters, so the box is 3 * 74 = 222 wide, as for a six-letter word in the other
    // script. The document hook ignores its argument, so the words are still found after the
    // language is switched.
    texts({{C::SUPER, "すごいですね"}});
    LangData::switchLangTo(LangData::JP);
    IngamePopupCreater::create(C::SUPER);
    auto p = popup();
    ASSERT_TRUE(p);
    // The cast tells the two kinds of text apart: in Japanese the field must be a RasterText,
    // where the test of the box expects a TextLabel.
    auto raster = std::dynamic_pointer_cast<RasterText>(p->textField());
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->boxWidth(), 222);
    EXPECT_EQ(raster->boxHeight(), 74);
    EXPECT_EQ(raster->drawnSize(), 56);
    EXPECT_EQ(raster->key(), "popup") << "drawn in the style of the popup";
    EXPECT_EQ(raster->text(), "すごいですね");
}

TEST_F(PraisePopupTest, WithoutAStageNothingIsShownOrHeard) {
    // Only the global reference is cleared. The fixture keeps the stage, so its children can still
    // be counted at the end.
    Config::vexelStage.reset();
    IngamePopupCreater::onBlocksDestroyed(20);
    IngamePopupCreater::onBoosterUsed("spring");
    // The removal's word gives neither popup nor voice, while the spring's use sound is still
    // played, since it needs no stage.
    EXPECT_EQ(played(), std::vector<std::string>{"use_marshmelow"});
    EXPECT_EQ(stage->numChildren(), 0);
}

}  // namespace
}  // namespace nestora::test
