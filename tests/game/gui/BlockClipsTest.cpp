/*
 * Plays the animated clips of the field's blocks frame by frame and checks which parts they show,
 * which frame they are on, where they sit and when they report their end. A test usually gets a
 * clip from GameElementCreater by name and kind, puts it on the stage, advances it with loopFrames
 * and then destroys it. Kind 2 goes with plain names, kind 7 with a JSON text that holds a type
 * and its colours. Several tests change shared state such as the stage size, the device check or
 * the log, and set it up themselves before they rely on it. The last test draws the clips on one
 * sheet and looks at the pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gameplay/blocks/Bomb.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/BusterPrujinkaStatic.h"
#include "game/gui/game/FlowerAction.h"
#include "game/gui/game/FrogAction.h"
#include "game/gui/game/JsonAnimatedBlock.h"
#include "game/gui/game/ManyColorsBallDestroy.h"
#include "game/gui/game/ManyColorsDestroy.h"
#include "game/gui/game/TransitionGrayBlock.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/Log.h"
#include "tests/game/gui/BuiltIngameFixture.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/StageShot.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/FrameClip.h"

namespace nestora::test {
namespace {

class BlockClipsTest : public BuiltIngameFixture {
protected:
    // Makes a clip through the same factory call for every class and casts it to the one the test
    // expects. A missing clip or one of another class records a failure but still returns null, so
    // a caller that goes on to use it needs its own assertion to stop in time.
    template <class T = JsonAnimatedBlock>
    std::shared_ptr<T> clip(const std::string& name, int kind = 2) {
        auto made = std::dynamic_pointer_cast<T>(GameElementCreater::get(name, kind));
        EXPECT_TRUE(made) << name;
        return made;
    }
    /// The names of the parts the clip has made so far.
    static std::set<std::string> parts(const BaseConstructor& c) {
        std::set<std::string> out;
        // Children that are not a PartContainer are passed over, so only layout parts are
        // compared. The set also makes the result independent of drawing order.
        for (const auto& child : c.gameElement()->children())
            if (dynamic_cast<PartContainer*>(child.get())) out.insert(child->name());
        return out;
    }
    /// Counts "finishAnimation" on a node.
    static std::shared_ptr<int> finishes(vexel::DisplayNode& node, std::vector<vexel::Subscription>& keep) {
        // The listener holds its own share of the counter, so the count stays valid whichever goes
        // first. Counting lasts as long as the subscription in keep, which the caller must hold on
        // to.
        auto count = std::make_shared<int>(0);
        keep.push_back(
            node.addEventListener(EngineEvents::FINISH_ANIMATION, [count](vexel::Event&) { ++*count; }));
        return count;
    }
};

// Looks whose first frame varies from one instance to the next. A name added here needs at least
// five frames: the last is excluded as a start, and frames 1 to 4 are the fewest that give the
// four different starts the test asks for.
const std::vector<std::string> STATIC_LOOKS = {"BUSTER_PRUJINKA_STATIC_RED",
                                               "BUSTER_PRUJINKA_VERTICAL_STATIC_PINK",
                                               "BALL_BLUE",
                                               "EGG_STATIC_GREEN",
                                               "BLOCK_GLASS_YELLOW",
                                               "BLOCK_GLASS_ACTIVE_RED",
                                               "FROG_STATIC",
                                               "BLOCK_ZAMOK_STATIC",
                                               "FLOWER_STATIC",
                                               "MOULD_BLOCK_STATIC",
                                               "KEY_ACTIVE"};

TEST_F(BlockClipsTest, NoStaticLookStartsOnItsLastFrameAndNeighboursDiffer) {
    for (const auto& name : STATIC_LOOKS) {
        std::set<int> starts;
        for (int i = 0; i < 30; ++i) {
            auto look = clip(name);
            ASSERT_TRUE(look);
            EXPECT_GE(look->curFrame(), 1) << name;
            // The last frame is ruled out: a look of 10 frames may start on 1 to 9. The max keeps
            // the range valid for a look of a single frame, which can start only on 1.
            EXPECT_LE(look->curFrame(), std::max(1, look->totalFrame - 1)) << name;
            starts.insert(look->curFrame());
            look->destructor();
        }
        // A look that began on the same frame each time would leave one entry here, and neighbours
        // on the field would move in step. Thirty instances must give at least four different
        // starts.
        EXPECT_GT(starts.size(), 3u) << name;
    }
}

TEST_F(BlockClipsTest, DetachedAndAddedAgainALookGoesOnFromItsFrame) {
    auto look = onStageAt(clip("EGG_STATIC_RED"));
    loopFrames(3);
    const int reached = look->curFrame();
    look->removeFromParent();
    // Frames that pass while the look is off the stage must not count: it has to come back on the
    // frame it had when it left.
    loopFrames(5);
    EXPECT_FALSE(look->isDestroyed());
    EXPECT_EQ(look->curFrame(), reached);
    stage->addChild(look);
    loopFrames(1);
    // One step forward with a wrap at the end: in a look of 20 frames, 7 is followed by 8, and 20
    // by 20 % 20 + 1 = 1. The wrap matters because the starting frame varies.
    EXPECT_EQ(look->curFrame(), reached % look->totalFrame + 1);
    EXPECT_TRUE(look->part("EGG_NEST"));
    look->destructor();
    EXPECT_TRUE(look->isDestroyed());
}

TEST_F(BlockClipsTest, AResizeRedrawsTheSameFrameInPlace) {
    for (const std::string name : {"FLOWER_STATIC", "BLOCK_ZAMOK_STATIC"}) {
        SCOPED_TRACE(name);
        auto look = onStageAt(clip(name));
        loopFrames(2);
        const int frame = look->curFrame();
        std::map<std::string, vexel::Point> where;
        // Positions are taken in global coordinates, so a shift in any container above the part
        // would show up too, not just a change in the part itself.
        for (const auto& p : parts(*look)) where[p] = look->part(p)->localToGlobal({0, 0});
        Config::stageWidth = 1024;
        Config::stageHeight = 768;
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::STAGE_RESIZED);
        // The frame after the resize goes to drawing the current frame again, so the number must
        // not advance here as it does on an ordinary tick.
        loopFrames(1);
        EXPECT_EQ(look->curFrame(), frame);
        for (const auto& [p, at] : where) {
            const auto now = look->part(p)->localToGlobal({0, 0});
            EXPECT_NEAR(now.x, at.x, 1e-6) << p;
            EXPECT_NEAR(now.y, at.y, 1e-6) << p;
        }
        // The stage size is shared, so it is put back before the next look in the loop is made and
        // measured.
        Config::stageWidth = 768;
        Config::stageHeight = 1024;
        look->destructor();
    }
}

TEST_F(BlockClipsTest, AClipShowsOnlyThePartsOfItsColours) {
    struct Case {
        std::string name;
        int kind;
        std::set<std::string> parts;
    };
    // The colour in a name need not match the part: the yellow egg shows BLOCK_EGG_ORANGE. Colours
    // in the JSON form are accepted in either case, so "red" gives TOP_RED, and without params
    // both halves are grey.
    const std::vector<Case> cases = {
        {"EGG_STATIC_YELLOW", 2, {"EGG_NEST", "BLOCK_EGG_ORANGE"}},
        {"EGG_STATIC_RED", 2, {"EGG_NEST", "BLOCK_EGG_RED"}},
        {R"({"type":"STATIC"})", 7, {"TOP_GREY", "BOTTOM_GREY"}},
        {R"({"type":"STATIC","params":["red","BLUE"]})", 7, {"TOP_RED", "BOTTOM_BLUE"}},
        {"BUSTER_PRUJINKA_STATIC_GREEN", 2, {"PRUJINKA_COIL_H", "MARSHMELOW_GREEN"}},
        {"BLOCK_GLASS_PINK", 2, {"BLOCK_SPARK", "PINK_JELLY_GLASS"}},
        {"BLOCK_GLASS_ACTIVE_BLUE", 2, {"BLUE_JELLY_GLASS", "JELLY1_BLUE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto look = onStageAt(clip(c.name, c.kind));
        ASSERT_TRUE(look);
        // The look may start on any frame, so a whole cycle is played before comparing. A part of
        // a wrong colour that shows up only on some later frame is then caught as well.
        loopFrames(look->totalFrame);
        EXPECT_EQ(parts(*look), c.parts);
        look->destructor();
    }
}

TEST_F(BlockClipsTest, TheSpringKeepsItsMarshmallowAsItsImage) {
    auto spring = onStageAt(clip<BusterPrujinkaStatic>("BUSTER_PRUJINKA_VERTICAL_STATIC_PINK"));
    // The colour is cut off the name to find the layout, so the spring's layout is not tied to one
    // colour and the colour decides the marshmallow part instead.
    EXPECT_EQ(spring->dialogKey, "BUSTER_PRUJINKA_VERTICAL_STATIC");
    // The image exists only between the first drawn frame and the destructor. Code that reads it
    // earlier or later must expect null.
    EXPECT_EQ(spring->image, nullptr);
    loopFrames(1);
    ASSERT_TRUE(spring->image);
    EXPECT_EQ(spring->image->name(), "MARSHMELOW_PINK");
    spring->destructor();
    EXPECT_EQ(spring->image, nullptr);
}

TEST_F(BlockClipsTest, TheMouldsSmokeMovesAndTheLockSitsSevenPixelsUpAndLeft) {
    auto mould = onStageAt(clip("MOULD_BLOCK_STATIC"));
    loopFrames(1);
    auto smoke = std::dynamic_pointer_cast<vexel::FrameClip>(mould->part("GREEN_SMOKE")->object());
    ASSERT_TRUE(smoke);
    ASSERT_GT(smoke->numFrames(), 1);
    // The smoke is a clip inside a clip: the shared animator advances it, separately from the
    // frame counter of the mould that holds it.
    EXPECT_TRUE(vexel::Animator::shared().contains(smoke.get()));
    const int before = smoke->currentFrame();
    loopFrames(3);
    EXPECT_NE(smoke->currentFrame(), before);
    auto lock = clip("BLOCK_ZAMOK_STATIC");
    auto egg = clip("EGG_DESTROY");
    // The egg's destroy clip serves as the reference, so the check is on the lock's extra shift of
    // 7 pixels and does not depend on the offset the two have in common.
    EXPECT_EQ(lock->gameElement()->x(), egg->gameElement()->x() - 7);
    EXPECT_EQ(lock->gameElement()->y(), egg->gameElement()->y() - 7);
    for (auto* c : {mould.get(), lock.get(), egg.get()}) c->destructor();
}

TEST_F(BlockClipsTest, TheMouldsDestroyClipDropsPartsThatLeaveTheFrames) {
    auto clipOnStage = onStageAt(clip("MOULDBLOCKDESTROY"));
    // Starts from a known frame, so the eight frames played below reach the same point each run:
    // the body has left the layout by then and the first puff has appeared.
    clipOnStage->setCurFrame(1);
    loopFrames(1);
    EXPECT_TRUE(clipOnStage->part("MOULD_BLOCK_BODY"));
    loopFrames(7);
    EXPECT_FALSE(clipOnStage->part("MOULD_BLOCK_BODY"));
    EXPECT_TRUE(clipOnStage->part("MOULD_PUFF__1"));
    clipOnStage->destructor();
}

TEST_F(BlockClipsTest, TheFrogsDestroyClipLeapsAboveTheHud) {
    // With a scale of 1 the expected position below is a plain sum of offsets.
    FieldContainer::activeScale = 1;
    auto field = std::make_shared<vexel::DisplayGroup>();
    field->setPosition(69, 197);
    stage->addChild(field);
    // Added after the field, so it is drawn above it. The frog's layer must in turn end up as the
    // last child of the stage, above both.
    auto hud = std::make_shared<vexel::DisplayGroup>();
    stage->addChild(hud);
    auto frog = clip<FrogAction>("FROG_ACTION");
    EXPECT_EQ(frog->curFrame(), 1);
    auto cell = std::make_shared<vexel::DisplayGroup>();
    cell->setPosition(140, 210);
    field->addChild(cell);
    cell->addChild(frog);
    // Bound as a reference to the frog's own pointer, so it shows null once the destructor has
    // cleared it. A copy would keep the layer alive and the check at the end would fail.
    const auto& layer = frog->gameElement();
    EXPECT_EQ(layer->parent(), stage.get());
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), layer);
    // The cell's corner plus half the stage (the parts' offset) plus half a cell.
    EXPECT_EQ(layer->x(), 69 + 140 + 384 + 35);
    // On the 768 by 1024 stage the layer stands at x = 628 and y = 954.
    EXPECT_EQ(layer->y(), 197 + 210 + 512 + 35);
    loopFrames(2);
    EXPECT_TRUE(frog->part("FROG_BLOCK_BODY"));
    frog->destructor();
    EXPECT_EQ(layer, nullptr);
    // The field and the hud remain. The layer hangs on the stage and not under the frog's cell, so
    // the destructor has to take it away itself.
    EXPECT_EQ(stage->numChildren(), 2);
}

TEST_F(BlockClipsTest, TheRubysClipLeavesItsStarsOutOnALowEndDevice) {
    // A layout of two equal frames with one lotus and two bubble stars, the second star with a
    // numbered name, so that both forms of the name are checked.
    overrides["FLOWER_ACTION"] = std::make_shared<Json>(
        layoutOf(2, same(2, {at("FLOWER_LOTUS"), at("BUBBLE_FX12"), at("BUBBLE_FX12__2")})));
    for (bool low : {false, true}) {
        // The device check is a shared instance, so it is reset before each pass; otherwise the
        // answer from the first pass could carry over to the second.
        DeviceInfo::resetForTests();
        DeviceInfo::platform().loadLowDevice = [low] { return std::optional<bool>(low); };
        // Hands back an empty subscription and never calls the function it is given, so the answer
        // can come only from loadLowDevice and not from measured frames.
        DeviceInfo::platform().onEachFrame = [](std::function<void(double)>) {
            return vexel::Subscription();
        };
        DeviceInfo::instance().checkDeviceForLow();
        ASSERT_EQ(DeviceInfo::instance().isLowDevice(), low);
        auto flower = onStageAt(clip<FlowerAction>("FLOWER_ACTION"));
        loopFrames(1);
        EXPECT_TRUE(flower->part("FLOWER_LOTUS"));
        EXPECT_EQ(flower->part("BUBBLE_FX12") != nullptr, !low);
        EXPECT_EQ(flower->part("BUBBLE_FX12__2") != nullptr, !low);
        flower->removeFromParent();
        EXPECT_TRUE(flower->isDestroyed());  // frees itself off the display list
    }
}

TEST_F(BlockClipsTest, TheActiveKeyLosesItsGreyCoverOnce) {
    auto key = onStageAt(clip("KEY_ACTIVE"));
    // Counts the covers among the key's direct children. After three seconds the cover must be
    // gone while the key itself lives on.
    auto covers = [&] {
        int n = 0;
        for (const auto& c : key->children()) n += dynamic_cast<TransitionGrayBlock*>(c.get()) != nullptr;
        return n;
    };
    EXPECT_EQ(covers(), 1);
    loopSeconds(3);
    EXPECT_EQ(covers(), 0);
    EXPECT_FALSE(key->isDestroyed());
    key->destructor();
}

TEST_F(BlockClipsTest, TheGreyCoverOfAnActivatingBombTakesNoTapOutsideItsCell) {
    // A bomb at cell 0 and its neighbours, drawn as the field sorts them: the top-left block last.
    AssetLib::isAssetsLoaded = true;
    auto cells = onStageAt(std::make_shared<vexel::DisplayGroup>(), 100, 200);
    // Positions 1 and 9 are the neighbours to the right of and below position 0, as on a field
    // nine cells wide.
    auto right = BlockFactory::create(nlohmann::json{{"type", "stone"}, {"color", "red"}}, 1);
    auto below = BlockFactory::create(nlohmann::json{{"type", "stone"}, {"color", "blue"}}, 9);
    auto bomb = std::dynamic_pointer_cast<Bomb>(BlockFactory::create(nlohmann::json{{"type", "bomb"}}, 0));
    ASSERT_TRUE(right && below && bomb);
    // The bomb is added last and so lies on top of both neighbours, which is what lets its cover
    // reach over them.
    for (const auto& block : {right, below, std::static_pointer_cast<Block>(bomb)}) {
        cells->addChild(block);
        block->redraw();
    }
    bomb->setActive();
    loopFrames(2);
    // Searches the tree depth first and returns the first cover found, or null. It is a
    // std::function because the lambda has to call itself.
    std::function<vexel::DisplayNode*(vexel::DisplayNode&)> coverIn = [&](vexel::DisplayNode& node) {
        if (dynamic_cast<TransitionGrayBlock*>(&node)) return &node;
        vexel::DisplayNode* found = nullptr;
        if (auto* group = dynamic_cast<vexel::DisplayGroup*>(&node))
            for (const auto& child : group->children())
                if (!found) found = coverIn(*child);
        return found;
    };
    auto* cover = coverIn(*bomb);
    ASSERT_TRUE(cover) << "the cover crumbles while the taps come";
    // A cover that stayed within the cell could not take a neighbour's tap, and the cases below
    // would then prove nothing.
    ASSERT_GT(cover->getBounds(cells.get()).width, 70) << "larger than its cell";
    struct Case {
        const char* what;
        vexel::Point at;  // in the cells' container
        const Block* owner;
    };
    // With cells 70 wide, x = 105 is 70 + 35, the middle of the second column.
    const std::vector<Case> cases = {
        {"the middle of the cell to the right", {105, 35}, right.get()},
        {"the upper part of the cell below", {35, 80}, below.get()},
        {"the bomb's own cell", {35, 35}, bomb.get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Block* hit = nullptr;
        // The node hit may be a picture deep inside a block, so the walk goes up through the
        // parents to the nearest Block. If there is none, hit stays null and the comparison fails.
        for (auto* node = stage->hitTest(cells->localToGlobal(c.at)); node && !hit; node = node->parent())
            hit = dynamic_cast<const Block*>(node);
        EXPECT_EQ(hit, c.owner);
    }
    for (const auto& block : {right, below, std::static_pointer_cast<Block>(bomb)}) block->destructor();
}

TEST_F(BlockClipsTest, TheManyColourStoneEndsWithTheFirstOfItsTwoMovies) {
    struct Case {
        std::string first, second;
        size_t movies;
    };
    // There is no destroy movie for ORANGE, so the number of movies falls from 2 to 1 to 0 as it
    // takes one place and then both.
    for (const Case& c :
         std::vector<Case>{{"RED", "BLUE", 2}, {"ORANGE", "RED", 1}, {"ORANGE", "ORANGE", 0}}) {
        SCOPED_TRACE(c.first + "/" + c.second);
        // The log is shared, so a line left by an earlier pass would otherwise be found again by
        // the search below.
        Log::getInstanse().clear();
        auto destroy = clip<ManyColorsDestroy>(
            R"({"type":"DESTROY","params":[")" + c.first + R"(",")" + c.second + R"("]})", 7);
        ASSERT_TRUE(destroy);
        EXPECT_EQ(static_cast<size_t>(destroy->numChildren()), c.movies);
        EXPECT_EQ(Log::getInstanse().getLog().find("no movie BLOCK_ORANGE_DESTROY") != std::string::npos,
                  c.first == "ORANGE");
        std::vector<vexel::Subscription> keep;
        // Listens before the stone goes on the stage, so an end reported on the very first frame
        // is counted too.
        auto ended = finishes(*destroy, keep);
        onStageAt(destroy);
        loopFrames(1);
        if (c.movies == 0) {
            EXPECT_EQ(*ended, 1);  // nothing to play: over on the next frame
        }
        loopSeconds(2);
        // Two movies must still give a single end. A second report would tell the listener twice
        // that the same stone is gone.
        EXPECT_EQ(*ended, 1);
        EXPECT_EQ(destroy->numChildren(), 0);
        destroy->removeFromParent();
    }
}

TEST_F(BlockClipsTest, TheBallHitManyColourStoneEndsWithItsFirstBubble) {
    auto destroy = clip<ManyColorsBallDestroy>(R"({"type":"BALL_DESTROY","params":["PINK","GREEN"]})", 7);
    std::vector<vexel::Subscription> keep;
    auto ended = finishes(*destroy, keep);
    onStageAt(destroy);
    loopFrames(1);
    // The suffixes __1 and __2 follow the order of the params, so the first colour is the first
    // bubble.
    EXPECT_EQ(parts(*destroy), (std::set<std::string>{"BUBBLE_PINK_DESTROY__1", "BUBBLE_GREEN_DESTROY__2"}));
    // The stone's own clip stops after one frame while the bubbles inside it go on playing. The
    // end therefore has to come from a bubble, and the stone then destroys itself.
    EXPECT_FALSE(destroy->isPlaying());  // one frame drawn
    loopFrames(20);
    EXPECT_EQ(*ended, 1);
    EXPECT_TRUE(destroy->isDestroyed());
    destroy->removeFromParent();
}

// Every clip of the block family in every colour at its first frame, one per cell, written to
// build/<preset>/screenshots/block_clips.png.
TEST_F(BlockClipsTest, EveryClipAtItsFirstFrameOnOneSheet) {
    std::string why;
    // Without a renderer the test is skipped, not failed, and the text in why says what was
    // missing.
    auto window = openHeadlessWindow(768, 1024, why);
    if (!window) GTEST_SKIP() << "no renderer on this machine: " << why;
    struct Entry {
        std::string name;
        int kind;
        // Where its block puts it: the cell's centre, its corner, or (the spring's destroy clip)
        // half the stage inside the cell.
        enum { Centre, Corner, HalfStage } place;
    };
    std::vector<Entry> entries;
    const std::vector<std::string> colours = {"RED", "YELLOW", "BLUE", "GREEN", "PINK"};
    for (const auto& c : colours)
        for (const std::string& n :
             {"BUSTER_PRUJINKA_STATIC_" + c, "BUSTER_PRUJINKA_VERTICAL_STATIC_" + c, "BLOCK_GLASS_" + c,
              "BLOCK_GLASS_ACTIVE_" + c, "BLOCK_GLASS_DESTROY_" + c, "EGG_STATIC_" + c,
              "BUBBLE_" + c + "_STATIC", "BUBBLE_" + c + "_DESTROY", "BLOCK_" + c + "_DESTROY"})
            entries.push_back({n, 2, Entry::Centre});
    for (const auto& c : colours)
        for (const std::string& n : {"BUSTER_PRUJINKA_ACTIVE_" + c, "BUSTER_PRUJINKA_VERTICAL_ACTIVE_" + c})
            entries.push_back({n, 2, Entry::HalfStage});
    for (const std::string n :
         {"EGG_DESTROY", "BLOCK_ZAMOK_STATIC", "BLOCK_ZAMOK_OPEN", "MOULD_BLOCK_STATIC", "MOULDBLOCKDESTROY",
          "FROG_STATIC", "FLOWER_STATIC", "FLOWER_ACTION", "KEY_ACTIVE"})
        entries.push_back({n, 2, Entry::Centre});
    entries.push_back({"FROG_ACTION", 2, Entry::Corner});
    // Pairs each colour with the one two places further on, wrapping at the end: RED goes with
    // BLUE and PINK with YELLOW. With five colours the two are never the same.
    for (size_t i = 0; i < colours.size(); ++i) {
        const std::string pair =
            R"([")" + colours[i] + R"(",")" + colours[(i + 2) % colours.size()] + R"("])";
        for (const std::string type : {"STATIC", "BALL_DESTROY", "DESTROY"})
            entries.push_back({R"({"type":")" + type + R"(","params":)" + pair + "}", 7, Entry::Centre});
    }
    // The list has 45 + 10 + 9 + 1 + 15 = 80 entries, which fill 8 columns and 10 rows exactly.
    // One more would land at y = 56 + 10 * 100 = 1056, below the 1024 pixels of the stage.
    ASSERT_LE(entries.size(), 80u);
    // Magenta marks what no clip has painted. The quad goes in first so that it lies behind
    // everything else.
    stage->addChild(std::make_shared<vexel::ColorQuad>(768, 1024, 0xFF00FF));
    std::vector<std::shared_ptr<vexel::DisplayNode>> made;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        auto node = GameElementCreater::get(e.name, e.kind);
        ASSERT_TRUE(node) << e.name;
        // Looks that start on a varying frame are set to the first one, so the sheet does not
        // change from run to run.
        if (auto* player = dynamic_cast<BaseConstructor*>(node.get())) player->setCurFrame(1);
        // Entry 9 goes to column 1 and row 1, with its centre at 144, 156. The row relies on
        // whole-number division, so i / 8 is worked out before the cast.
        const double cx = 48 + static_cast<double>(i % 8) * 96, cy = 56 + static_cast<double>(i / 8) * 100;
        if (e.place == Entry::Centre)
            node->setPosition(cx, cy);
        else if (e.place == Entry::Corner)
            node->setPosition(cx - 35, cy - 35);
        else
            node->setPosition(cx - 35 + 384, cy - 35 + 512);
        stage->addChild(node);
        made.push_back(node);
    }
    loopFrames(1);
    // Nested clips (the bubbles of a ball-hit stone) draw their first frame a frame after their
    // holder: the first frame is drawn once more for everyone.
    for (auto& node : made)
        if (auto* player = dynamic_cast<BaseConstructor*>(node.get())) player->setCurFrame(1);
    loopFrames(1);
    const auto out = std::filesystem::path(NESTORA_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(out);
    auto pixels = shootStage(*window, *stage, out / "block_clips.png");
    ASSERT_FALSE(pixels.empty());
    for (size_t i = 0; i < entries.size(); ++i) {
        const int cx = 48 + static_cast<int>(i % 8) * 96, cy = 56 + static_cast<int>(i / 8) * 100;
        int drawn = 0;
        // Samples every third pixel of a 61 by 61 square around the centre, 21 by 21 = 441 points.
        // More than 20 must differ from the magenta, so a few stray pixels do not pass for a drawn
        // clip.
        for (int y = cy - 30; y <= cy + 30; y += 3)
            for (int x = cx - 30; x <= cx + 30; x += 3)
                drawn += !nearColour(rgbAt(pixels, x, y), 0xFF00FF, 8);
        EXPECT_GT(drawn, 20) << entries[i].name;
    }
    for (auto& node : made) {
        // The factory returns plain display nodes, and some may have no destructor method of this
        // kind. Those are just taken off the stage.
        if (auto* d = dynamic_cast<IAnimationDestructing*>(node.get())) d->destructor();
        node->removeFromParent();
    }
}

}  // namespace
}  // namespace nestora::test
