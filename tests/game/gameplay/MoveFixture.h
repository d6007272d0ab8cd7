#pragma once
// The move loop's tests: touches on blocks, small stand-ins for the special blocks not built
// yet, and the reports the field sends.

#include <memory>
#include <string>
#include <vector>

#include "game/events/EngineEvents.h"
#include "game/figures/levels/IPetLost.h"
#include "game/figures/levels/NestlingRescueLevel.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/DancingPetManager.h"
#include "game/gameplay/algorithms/Finding/FindingAlgorithm.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gameplay/blocks/Key.h"
#include "game/gameplay/blocks/Mould.h"
#include "game/gameplay/blocks/Paint.h"
#include "game/gameplay/blocks/Ruby.h"
#include "game/gameplay/interfaces/IActivating.h"
#include "game/gameplay/movement/FieldMovementLogic.h"
#include "game/gui/dialogs/MenuYesNo.h"
#include "game/gui/game/boosters/KeyFx.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "tests/game/gameplay/GameplayFixture.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"

namespace nestora::test {

/// Leaves its cell when a deleter it knows removes it, as a built special block would.
template <class Base>
class Removable : public Base {
public:
    explicit Removable(std::vector<std::string> deleters)
        : Base(nlohmann::json::object()), deleters_(deleters) {}
    bool destroy(const std::string& who, double delay) override {
        destroyedBy.push_back(who);
        if (std::find(deleters_.begin(), deleters_.end(), who) == deleters_.end()) return false;
        if (auto field = Field::instance(); field && field->blockAt(this->index()).get() == this)
            field->aGameField()[static_cast<size_t>(this->index())] = nullptr;
        this->removeFromParent();
        (void)delay;
        return true;
    }
    std::vector<std::string> destroyedBy;

private:
    std::vector<std::string> deleters_;
};

/// A ruby that is active or not, counting its clicks.
class TestRuby : public Removable<Ruby> {
public:
    explicit TestRuby(bool active) : Removable<Ruby>({"ruby"}), active_(active) {}
    void click() override { ++clicks; }
    void setActive() override { active_ = true; }
    bool isActivateAvailable() override { return false; }
    bool isActive() const override { return active_; }
    int clicks = 0;

private:
    bool active_;
};

/// An active key whose finding reaches nothing but itself (no chain in the window).
class TestKey : public Removable<Key> {
public:
    TestKey() : Removable<Key>({"key"}) {
        finding = std::make_unique<FindingAlgorithm>();
        isActive_ = true;
    }
};

/// A mould that would spread to the given cells.
class TestMould : public Removable<Mould> {
public:
    explicit TestMould(std::vector<int32_t> targets)
        : Removable<Mould>({"stone", "bomb"}), targets_(targets) {}
    std::vector<DeleteObject> getBlocksForInfection() override {
        std::vector<DeleteObject> out;
        for (int32_t t : targets_) out.emplace_back(t, "chestnut");
        return out;
    }

private:
    std::vector<int32_t> targets_;
};

/// A stone that notes the delay its removal was given.
class RecordingStone : public Stone {
public:
    explicit RecordingStone(const std::string& colour, int32_t multiply = 1)
        : Stone(nlohmann::json{
              {"type", "stone"}, {"color", colour}, {"colors", {colour}}, {"multiply", multiply}}) {}
    bool destroy(const std::string& who, double delay) override {
        delays.push_back(delay);
        return Stone::destroy(who, delay);
    }
    std::vector<double> delays;
};

/// Rows of a window with no two equal neighbours (four colours on diagonals); the columns
/// named by digits in `blankColumns` are empty.
inline std::vector<std::string> noPairs(int rows = 9, const std::string& blankColumns = "") {
    const std::string colours = "RBYG";
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c) {
            const bool blank = blankColumns.find(static_cast<char>('0' + c)) != std::string::npos;
            row += blank ? '.' : colours[static_cast<size_t>((r % 2 == 0 ? r + c : r + c + 2) % 4)];
        }
        out.push_back(row);
    }
    return out;
}

class MoveTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        resetMoveLoop();
        Config::isMobile = true;
        listen();
    }
    /// A clean game again within one test (a table's next case), still heard.
    void restart() {
        listeners_.clear();
        resetGameplay();
        resetMoveLoop();
        forgetSent();
        listen();
    }
    void listen() {
        auto& bus = VexelGlobalEventDispatcher::instance();
        listeners_.push_back(bus.addEventListener(
            EngineEvents::ADD_POINTS, [this](const GameEvent& e) { points.push_back(e.data.data); }));
        for (const auto* type :
             {&EngineEvents::CLICK_USER, &EngineEvents::FIELD_ACTION, &EngineEvents::DO_STEP,
              &EngineEvents::LOOSE_GAME_END, &EngineEvents::HIGHLIGHT_BLOCKS,
              &EngineEvents::ACTIVATING_BOOSTER, &EngineEvents::RETURN_LOST_PET_RESPONSE})
            listeners_.push_back(bus.addEventListener(*type, [this, type](const GameEvent& e) {
                sent.push_back(*type);
                payloads.push_back(e.data.data);
            }));
    }
    void TearDown() override {
        listeners_.clear();
        GameplayTest::TearDown();
        resetMoveLoop();
        Config::isMobile = false;
        vexel::FrameLoop::resetInstance();
        vexel::setClock(nullptr);
    }
    static void resetMoveLoop() {
        BoosterManager::resetForTests();
        KeyFx::blokcsAnimamtion.clear();
        DancingPetManager::resetForTests();
        MenuYesNo::needCheck = true;
        TutorialBase::instance = nullptr;
        Config::isMenuBocksLostShow = true;
    }

    /// Puts a block into a cell of the running field, drawn and touchable as the field's own.
    template <class B>
    std::shared_ptr<B> put(int32_t cell, std::shared_ptr<B> block) {
        auto field = Field::instance();
        block->setIndex(cell);
        block->gotoXYasIndex();
        field->aGameField()[static_cast<size_t>(cell)] = block;
        field->container()->addChild(block);
        return block;
    }
    static void touch(const std::shared_ptr<Block>& block, vexel::TouchPhase phase, vexel::Point at = {}) {
        vexel::Touch t;
        t.phase = phase;
        t.target = block;
        t.globalX = at.x;
        t.globalY = at.y;
        vexel::TouchEvent event({t});
        Field::instance()->touchHandler(block, event);
    }
    void tap(int32_t cell) { touch(Field::instance()->blockAt(cell), vexel::TouchPhase::Ended); }
    /// Runs frames with the frame queue, as the program's loop does.
    void playFrames(int n) {
        for (int i = 0; i < n; ++i) {
            EnterFramePlayer::onEnterFrame();
            frames(1);
        }
    }
    bool settleAll() {
        for (int i = 0; i < 600; ++i) {
            if (Field::instance() && Field::instance()->isSettled()) return true;
            playFrames(1);
        }
        return false;
    }
    /// Timers run on the frame loop's virtual clock from here on (until the test ends).
    static void useVirtualClock() {
        vexel::setClock(std::make_shared<vexel::VirtualClock>());
        vexel::FrameLoop::resetInstance();
    }
    /// Forgets what was sent so far (the start of a dead field ends it at once).
    void forgetSent() {
        sent.clear();
        payloads.clear();
        points.clear();
    }
    int count(const std::string& type) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), type));
    }

    std::vector<nlohmann::json> points;
    std::vector<std::string> sent;
    std::vector<nlohmann::json> payloads;

private:
    std::vector<vexel::Subscription> listeners_;
};

}  // namespace nestora::test
