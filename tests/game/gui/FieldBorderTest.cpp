// The field border: which slots a level gets, its size and place, the row timer, the rows-left
// indicator and the visibility amulet's counter.

#include <gtest/gtest.h>

#include <set>

#include "game/events/EngineEvents.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/AmuletManager.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/elements/AmuletVisibility.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/gui/dialogs/elements/IngameBorder.h"
#include "game/gui/dialogs/elements/LevelIndicator.h"
#include "game/gui/dialogs/elements/NextCube.h"
#include "game/gui/dialogs/elements/tucha/TuchaInActive.h"
#include "game/gui/dialogs/elements/tucha/TuchaMain.h"
#include "game/mobile/Config.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "tests/game/gui/ScreenFixture.h"
#include "vexel/display/FrameClip.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {
namespace {

// The parts whose presence depends on the level and the player. The last one and "TIMER" are made
// from pictures; the other four come from the element creator.
const std::vector<std::string> SLOTS = {"LEVEL_INDIKATOR",    "TUCHA_INACTIVE", "TIMER",
                                        "AMULETH_VISIBILITY", "NEXTCUBE",       "PAVLIN_GUI2"};

// Builds a border from a layout that lists all the slots and frame pieces, so whatever is missing
// from the result was left out by the border itself. A test calls level(), and where it matters
// ownAmulet() and the pet setting, before border(), because the border chooses its slots from that
// state.
class FieldBorderTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Config::iam = std::make_shared<User>();
        std::vector<Json> parts;
        for (const auto& name : SLOTS) parts.push_back(at(name, 0, -380));
        // "C2" is the top piece, which the border needs for its placing, so it stands at -320
        // while the other pieces stay at 0.
        for (const auto& name : IngameBorder::staticElementsList()) {
            pictures[name] = "gui";
            parts.push_back(at(name, 0, name == "C2" ? -320 : 0));
        }
        pictures["PAVLIN_GUI2"] = "gui";
        pictures["TIMER"] = "gui";
        clipFrames["TIMER"] = 25;
        addLayout("INGAME_SHADOW_V", layoutOf(2, same(2, parts), {{"finish", 2}}));
        ScreenSources::get().elementsCreatorGet = [this](const std::string& name,
                                                         const std::string&) -> NodePtr {
            // Empty groups are enough here: these tests ask whether a slot is filled, not how its
            // element behaves. Names that get null, such as "TIMER", fall through to the pictures.
            if (name == "TUCHA_INACTIVE" || name == "LEVEL_INDIKATOR" || name == "AMULETH_VISIBILITY" ||
                name == "NEXTCUBE")
                return std::make_shared<vexel::DisplayGroup>();
            return slotMaker ? slotMaker(name) : nullptr;
        };
        // The id has to match the amulete_id that ownAmulet() puts in the player's list.
        UserAmuletes::setDataAmulet(Json::parse(R"({"4": {"id": 4, "name": "visibility", "price": 2000}})"));
    }
    // The field, the user and the amulet catalogue are global, so they are cleared here; otherwise
    // the next test would start with this one's level and player.
    void TearDown() override {
        Field::resetForTests();
        Config::iam.reset();
        UserAmuletes::setDataAmulet(Json::object());
        ScreenFixture::TearDown();
    }
    using NodePtr = std::shared_ptr<vexel::DisplayNode>;
    std::shared_ptr<LevelInfo> level(const std::string& type, int rows, bool rocket) {
        auto field = Field::create();
        // One record carries the goal values of several level types, so a test can change the type
        // without changing anything else.
        Json record = {{"type", type},
                       {"height", rows},
                       {"hasRocket", rocket},
                       {"steps", 20},
                       {"starPoints", {3000, 2000, 1000}},
                       {"eggsCount", 2},
                       {"blocksPercent", 50}};
        auto info = LevelInfo::create(record);
        // The rows are set twice because the record's height and realHeight are separate values,
        // and realHeight is the one that changes as the field moves.
        info->realHeight = rows;
        field->setLevelInfo(info);
        return info;
    }
    static void ownAmulet(bool owned) {
        // The whole list is replaced, so passing false also takes away an amulet given by an
        // earlier case.
        UserAmuletes::setList(owned ? Json::array({{{"amulete_id", 4}}}) : Json::array());
    }
    std::shared_ptr<IngameBorder> border() {
        auto b = onStage(std::make_shared<IngameBorder>());
        frame(3);
        return b;
    }
    std::function<NodePtr(const std::string&)> slotMaker;
};

TEST_F(FieldBorderTest, SlotsFollowTheLevelTypeHeightAmuletPetAndCloud) {
    struct Case {
        std::string type;
        int rows;
        bool rocket;
        bool amulet;
        std::string pet;
        std::set<std::string> shown;
    };
    // The cases together give the rules: the indicator and the amulet need more than 9 rows, and
    // the amulet must also be owned; the cloud needs the rocket; yellow brings the timer and
    // golden the next cube. The pet's slot appears for "PAVLIN" on the 9-row pink level, but not
    // on the 10-row green one or on the yellow and golden ones.
    const std::vector<Case> cases = {
        {"pink", 12, true, true, "", {"LEVEL_INDIKATOR", "TUCHA_INACTIVE", "AMULETH_VISIBILITY"}},
        {"pink", 12, true, false, "", {"LEVEL_INDIKATOR", "TUCHA_INACTIVE"}},
        {"pink", 9, false, true, "", {}},
        {"green", 10, false, true, "PAVLIN", {"LEVEL_INDIKATOR", "AMULETH_VISIBILITY"}},
        {"yellow", 9, true, true, "PAVLIN", {"TIMER"}},  // a yellow level never reads the cloud
        {"pink", 9, true, false, "PAVLIN", {"TUCHA_INACTIVE", "PAVLIN_GUI2"}},
        {"golden", 9, false, false, "PAVLIN", {"NEXTCUBE"}},
        {"blue", 9, true, false, "OWL", {"TUCHA_INACTIVE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + " " + std::to_string(c.rows) + (c.rocket ? " cloud" : "") +
                     (c.amulet ? " amulet" : "") + " " + c.pet);
        level(c.type, c.rows, c.rocket);
        ownAmulet(c.amulet);
        Config::iam->tamagotchiModel().petSpecies = c.pet;
        auto b = border();
        std::set<std::string> shown;
        for (const auto& name : SLOTS)
            if (b->part(name)) shown.insert(name);
        EXPECT_EQ(shown, c.shown);
        // Both layout frames list the pieces, so a border that added them on each frame would hold
        // 18 children here.
        EXPECT_EQ(b->staticLayer()->numChildren(), 9) << "the nine pieces, each once";
        EXPECT_TRUE(b->staticLayer()->isFlattened());
        EXPECT_EQ(b->staticLayer()->parent(), b->dialog().get());
        // The border goes before the field is reset, so the next case starts with neither the old
        // border nor the old level.
        b->removeFromParent(true);
        Field::resetForTests();
    }
}

TEST_F(FieldBorderTest, ItIsListedUnderItsKeyWhileItLives) {
    level("yellow", 9, false);
    auto b = border();
    ASSERT_TRUE(BaseConstructor::dialogsList().count("INGAME_SHADOW"));
    // The list holds plain pointers that own nothing, so the border must take itself off the list
    // when it is removed, or a dangling entry would stay behind.
    auto* listed = dynamic_cast<IngameBorder*>(BaseConstructor::dialogsList().at("INGAME_SHADOW"));
    ASSERT_EQ(listed, b.get());
    EXPECT_TRUE(listed->timer());
    b->removeFromParent(true);
    EXPECT_FALSE(BaseConstructor::dialogsList().count("INGAME_SHADOW"));
}

TEST_F(FieldBorderTest, RowTimerRunsOnceInFiveSecondsAfterEachRowAndPausesWhileStopped) {
    level("yellow", 9, false);
    auto b = border();
    auto timer = b->timer();
    ASSERT_TRUE(timer);
    EXPECT_DOUBLE_EQ(timer->fps(), 5) << "25 frames in 5 s";
    EXPECT_FALSE(timer->loop());
    EXPECT_FALSE(timer->isPlaying()) << "stopped until the field starts it";
    // The timer is driven through the global dispatcher, with one event for both directions: the
    // "play" flag starts or pauses it.
    auto send = [](bool play) {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_TIMER, false,
                                                                 Json{{"play", play}});
    };
    send(true);
    // 60 passes are 2 s, so at 5 frames a second the clip should stand near frame 10; the
    // tolerance of 1 allows for rounding at a frame's edge.
    frame(60);  // 2 s
    EXPECT_NEAR(timer->currentFrame(), 10, 1);
    const int paused = timer->currentFrame();
    send(false);
    // 90 passes are 3 s, in which a running clip would have moved on by 15 frames.
    frame(90);
    EXPECT_EQ(timer->currentFrame(), paused) << "paused while the field is stopped";
    send(true);
    // 120 passes are 4 s, or 20 more frames. From about 10 that would lead past the end, so the
    // clip must halt at 24, the last index of 25 frames counted from 0.
    frame(120);
    EXPECT_TRUE(timer->isComplete()) << "one run, no loop";
    EXPECT_EQ(timer->currentFrame(), 24);
    send(true);  // the next row: from the start again
    // Three passes are 0.1 s, half a frame at this speed, so a timer that restarted can be at 1 at
    // most.
    frame(3);
    EXPECT_LE(timer->currentFrame(), 1);
    EXPECT_TRUE(timer->isPlaying());
}

TEST_F(FieldBorderTest, UpdateScalePositionGivesTheFrameTheFieldWidthPlusTheBorderUniformly) {
    // With the cloud, its slot holds an element whose empty holder stands far to the right of
    // the frame (as the cloud's own element does at the stage's middle): the frame keeps its width.
    ScreenSources::get().elementsCreatorGet = [](const std::string& name, const std::string&) -> NodePtr {
        // This creator replaces the one from SetUp, so here the cloud is the only slot the creator
        // fills.
        if (name != "TUCHA_INACTIVE") return nullptr;
        auto element = std::make_shared<vexel::DisplayGroup>();
        auto holder = std::make_shared<vexel::DisplayGroup>();
        holder->setX(900);
        element->addChild(holder);
        return element;
    };
    for (const bool cloud : {false, true}) {
        SCOPED_TRACE(cloud ? "with the cloud" : "without the cloud");
        level("pink", 9, cloud);
        auto b = border();
        ASSERT_EQ(b->part("TUCHA_INACTIVE") != nullptr, cloud);
        auto frame = b->staticLayer();
        ASSERT_TRUE(frame);
        // The width is 650 times the scale, rounded up to a whole number: 0.61 gives 396.5 and so
        // 397, and 0.333 gives 216.45 and so 217.
        const std::vector<std::pair<double, double>> cases = {
            {1.0, 650}, {0.9, 585}, {0.61, 397}, {0.333, 217}, {1.5, 975}};
        for (const auto& [a, width] : cases) {
            SCOPED_TRACE(a);
            FieldContainer::activeScale = a;
            // One border goes through all five scales, so each result has to come from the frame's
            // unscaled width; building on the scale left by the previous step would make the
            // widths drift.
            b->updateScalePosition();
            EXPECT_NEAR(frame->getBounds(nullptr).width, width, 1e-6);
            EXPECT_DOUBLE_EQ(b->scaleY(), b->scaleX());
        }
        // The scale is static and would outlive the test, so it is set back to -1.
        FieldContainer::activeScale = -1;
        b->removeFromParent(true);
        Field::resetForTests();
    }
}

TEST_F(FieldBorderTest, ALayoutWithoutTheTopPieceIsLoggedAndLeftUnplaced) {
    // "C2" is left out on purpose. This layout replaces the one from SetUp and has to be in place
    // before border() builds anything; the border then keeps its scale of 1 and its y of 0.
    std::vector<Json> parts = {at("C1"), at("C3")};
    addLayout("INGAME_SHADOW_V", layoutOf(1, same(1, parts), {{"finish", 1}}));
    level("pink", 9, false);
    FieldContainer::activeScale = 1;
    auto b = border();
    b->updateScalePosition();
    EXPECT_DOUBLE_EQ(b->scaleX(), 1);
    EXPECT_DOUBLE_EQ(b->y(), 0);
    FieldContainer::activeScale = -1;
}

TEST_F(FieldBorderTest, TheCloudGetsItsControllerAndLosesItWithTheBorder) {
    addLayout("TUCHA_INACTIVE", layoutOf(2, same(2, {at("TEXT_TUCHA")}), {{"pause1", 1}, {"pause2", 2}}));
    slotMaker = nullptr;
    // The real cloud element is used here instead of an empty group, because the controller needs
    // a widget to work with.
    ScreenSources::get().elementsCreatorGet = [](const std::string& name, const std::string&) -> NodePtr {
        if (name == "TUCHA_INACTIVE") return std::make_shared<TuchaInActive>();
        return nullptr;
    };
    level("pink", 9, false);
    auto plain = border();
    EXPECT_FALSE(plain->tuchaMain());
    EXPECT_FALSE(TuchaMain::tuchka.lock()) << "no widget and no cloud without the rocket";
    plain->removeFromParent(true);
    Field::resetForTests();
    level("pink", 12, true);
    auto b = border();
    ASSERT_TRUE(b->tuchaMain());
    // The static reference is weak: it gives access to the controller's widget without keeping it
    // alive.
    EXPECT_EQ(TuchaMain::tuchka.lock(), b->tuchaMain()->widget());
    b->removeFromParent(true);
    // The test still holds the border through b, so the removal itself has to release the
    // controller and the widget; waiting for the border's destructor would leave the reference
    // valid.
    EXPECT_FALSE(TuchaMain::tuchka.lock()) << "none after the level";
}

// Puts the border's widgets on the stage by themselves, with no border around them. They take
// their numbers from global state and update on events, so a test changes the value first and then
// sends the event.
class BorderWidgetsTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Config::iam = std::make_shared<User>();
        texts["TEXT_CNTR"] = "3";
        pictures["AMULETH_OBZORA"] = "gui";
        addLayout("LEVEL_INDIKATOR_V", layoutOf(2, same(2, {at("TEXT_LEVEL_INDIKATOR")}), {{"finish", 2}}));
        addLayout("AMULETH_VISIBILITY_V",
                  layoutOf(2, same(2, {at("TEXT_CNTR"), at("AMULETH_OBZORA")}), {{"finish", 2}}));
    }
    void TearDown() override {
        Field::resetForTests();
        ScreenFixture::TearDown();
    }
    std::shared_ptr<LevelInfo> level(int rows) {
        auto field = Field::create();
        auto info = LevelInfo::create(Json{{"type", "pink"}, {"height", rows}, {"steps", 20}});
        info->realHeight = rows;
        field->setLevelInfo(info);
        return info;
    }
    template <class T>
    static std::string text(const T& w, const std::string& name) {
        auto p = w.part(name);
        auto label = p ? std::dynamic_pointer_cast<vexel::TextLabel>(p->object()) : nullptr;
        return label ? label->text() : "<none>";
    }
    static void fieldMoved() {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::AFTER_MOVE_FIELD);
    }
};

TEST_F(BorderWidgetsTest, IndicatorShowsTheRowsBelowTheWindowAndGoesAtNine) {
    auto info = level(12);
    auto indicator = onStage(std::make_shared<LevelIndicator>());
    frame(3);
    // The window shows nine rows: 12 - 9 = 3 are below it, later 10 - 9 = 1. At 9 nothing is left
    // below, and the indicator removes and destroys itself.
    EXPECT_EQ(text(*indicator, "TEXT_LEVEL_INDIKATOR"), "3");
    info->realHeight = 10;
    fieldMoved();
    EXPECT_EQ(text(*indicator, "TEXT_LEVEL_INDIKATOR"), "1");
    info->realHeight = 9;
    fieldMoved();
    EXPECT_FALSE(indicator->stage());
    EXPECT_TRUE(indicator->isDestroyed());
    fieldMoved();  // no listener left
}

TEST_F(BorderWidgetsTest, AmuletCounterStartsAtThreeAndShowsThePreviewsLeft) {
    level(12);
    // A leftover count from an earlier level; showing the button must put it back to 0.
    AmuletManager::countVisibility = 2;
    auto button = onStage(std::make_shared<AmuletVisibility>());
    frame(3);
    EXPECT_EQ(AmuletManager::countVisibility, 0) << "the level's count starts when the button shows";
    EXPECT_EQ(text(*button, "TEXT_CNTR"), "3");
    for (int used = 1; used <= 3; ++used) {
        // The count holds the previews used, while the label shows those left: 3 - 1 = 2 after the
        // first and 3 - 3 = 0 after the third. The label changes on the event, not on the
        // assignment.
        AmuletManager::countVisibility = used;
        VexelGlobalEventDispatcher::instance().dispatchEventWith(
            EngineEvents::CHANGE_AMULET_OF_VISIBILITY_COUNT);
    }
    EXPECT_EQ(text(*button, "TEXT_CNTR"), "0");
    ASSERT_TRUE(button->amuletIcon());
    // The icon still takes taps when no previews are left.
    EXPECT_TRUE(button->amuletIcon()->object()->touchable());
}

TEST_F(BorderWidgetsTest, NextCubeRefusesEveryPart) {
    // The picture exists, so the part could be made; its absence below is the slot's own refusal.
    pictures["SOMETHING"] = "gui";
    addLayout("NEXTCUBE", layoutOf(1, same(1, {at("SOMETHING")}), {{"finish", 1}}));
    auto slot = onStage(std::make_shared<NextCube>());
    frame(2);
    EXPECT_FALSE(slot->part("SOMETHING"));
    EXPECT_EQ(slot->dialog()->numChildren(), 0);
}

}  // namespace
}  // namespace nestora::test
