/*
 * Holds the grid of blocks for one level and runs its life from `create` through `init` and
 * `start` to `destroy`. The cells lie in one row-by-row list, of which a window of nine rows,
 * `begin_` to `end_`, is in play. `init` builds the cells, lets them settle, draws them and leaves
 * the field stopped until `start`. Work arrives through events on the global bus, touches on
 * blocks and a timer, while the movers and the movement logic shift the blocks. At most one field
 * exists at a time, and `destroy` also resets the helpers that work on it.
 */
#include "game/gameplay/Field.h"

#include <algorithm>
#include <stdexcept>

#include "game/config/AmuletType.h"
#include "game/config/BlockType.h"
#include "game/config/LevelType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/levels/GoldenLevel.h"
#include "game/figures/levels/LevelDataRepair.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/AmuletManager.h"
#include "game/gameplay/BlocksHighlighter.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/DancingPetManager.h"
#include "game/gameplay/GameHint.h"
#include "game/gameplay/HintMouseOver.h"
#include "game/gameplay/KinetPhysicsField.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gameplay/interfaces/IActivating.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gameplay/movement/BlockActivator.h"
#include "game/gameplay/movement/BlocksMoverDown.h"
#include "game/gameplay/movement/BlocksMoverLeft.h"
#include "game/gameplay/movement/FieldMovementLogic.h"
#include "game/gameplay/movement/StateCreator.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/MenuYesNo.h"
#include "game/gui/game/GoldenFrogFigure.h"
#include "game/gui/game/LilBird.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "game/utils/SoundManager.h"
#include "vexel/animation/Animator.h"
#include "vexel/events/EventType.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
constexpr int32_t W = 9;
// Nine rows of nine cells, the part of the grid in play at one time.
constexpr int32_t WINDOW = 81;
constexpr double CELL = 70;
constexpr double SCROLL_S_PER_ROW = 0.9;
constexpr double ADD_ROW_TICK_MS = 1000;
// Level data is outside input: taller levels are cut rather than allocated.
}  // namespace

// The holder is a local static so that it exists from its first use, whatever order the program's
// other statics are set up in.
std::shared_ptr<Field>& Field::slot() {
    static std::shared_ptr<Field> held;
    return held;
}

std::shared_ptr<Field> Field::instance() {
    return slot();
}

Field::Field(PassKey) {
    // A second field would share the global movers and managers with the first, so this refuses to
    // exist beside another.
    if (slot()) throw std::logic_error(SINGLETON_ERROR);
}

Field::~Field() = default;

// The only way in: ends a leftover field first, as the constructor throws while the slot is taken,
// and installs the hooks before the new field can be used.
std::shared_ptr<Field> Field::create() {
    if (auto old = slot()) {
        Log::add("[Field] a field was left from an earlier level; destroying it");
        old->destroy();
    }
    installFieldHelpers();
    slot() = std::make_shared<Field>(PassKey{});
    return slot();
}

// Fills hooks in the utilities and level classes so that they can ask about the field. Each hook
// that needs the field looks it up when called, so the hooks may outlive a level.
void Field::installFieldHelpers() {
    GameUtils::currentField = []() -> const GameUtils::FieldState* {
        // One shared record: a later call overwrites what an earlier pointer shows, so callers
        // should read it at once and not keep it.
        static GameUtils::FieldState state;
        auto field = instance();
        if (!field) return nullptr;
        state.begin = field->begin_;
        state.end = field->end_;
        state.levelInfo = field->levelInfo_;
        state.blockAt = [](int32_t i) -> std::optional<GameUtils::FieldBlock> {
            // Looked up again here, so a kept copy of this function answers with nothing once the
            // field is gone.
            auto f = instance();
            auto b = f ? f->blockAt(i) : nullptr;
            if (!b) return std::nullopt;
            GameUtils::FieldBlock out{
                b->type(), b->realType(), b->currentState() != nullptr, {}, b->oldIndex()};
            if (const auto* coloured = dynamic_cast<const IActivatingByColor*>(b.get()))
                out.color = coloured->color();
            return out;
        };
        return &state;
    };
    LevelInfo::handleGameEnd = [] { LevelCompleteSystem::handleGameEnd(); };
    GoldenLevel::figureOnFloor = [] {
        auto field = instance();
        return field && field->kinetField && field->kinetField->win;
    };
    LevelInfo::lostBlockRealType = [](const vexel::Payload& payload) -> std::string {
        // The event may carry the block itself or only a JSON record of it; with neither, the type
        // is an empty string.
        if (auto block = Block::fromPayload(payload)) return block->realType();
        return payload.data->is_object() ? payload.data->value("realType", std::string()) : std::string();
    };
}

void Field::resetForTests() {
    if (auto field = slot()) field->destroy();
    slot().reset();
}

// Null stands for an empty cell and for an index outside the grid alike, so callers may probe past
// the edges.
std::shared_ptr<Block> Field::blockAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(aGameField_.size())) return nullptr;
    return aGameField_[static_cast<size_t>(index)];
}

void Field::setAGameField(std::vector<std::shared_ptr<Block>> cells) {
    aGameField_ = std::move(cells);
    // The row stays, but the window's end depends on the number of cells and must be worked out
    // again.
    setCurrentBeginRow(currentBeginRow_);
}

// The one place that sets the window, so the three values stay in step. With 180 cells, row 2
// gives 18 to 99; row 13 begins at 117 and its end is cut from 198 to 180.
void Field::setCurrentBeginRow(int32_t row) {
    currentBeginRow_ = row;
    begin_ = row * W;
    end_ = std::min(begin_ + WINDOW, static_cast<int32_t>(aGameField_.size()));
}

bool Field::isYellowLevel() const {
    return levelInfo_ && levelInfo_->type == LevelType::YELLOW;
}

bool Field::isBlockVisible(int32_t index) const {
    // On a yellow level the rows above the window count as visible too.
    if (isYellowLevel()) return index < end_;
    return index >= begin_ && index < end_;
}

// Builds the cells from the level's data. Needs `levelInfo_` and `container_` to be set, the
// latter because a golden level adds its figure there.
void Field::createGameField() {
    // The level record has cut its height to the limit already: the drop and end rules read it too.
    const int32_t h = std::clamp(levelInfo_->height, 0, LevelDataRepair::MAX_HEIGHT);
    std::vector<std::shared_ptr<Block>> cells(static_cast<size_t>(h * W));
    // A low level is filled up to nine rows with empty cells on top. A height of 6 adds 27 cells,
    // so the first data entry lands at index 27.
    const int32_t prepended = h < W ? (W - h) * W : 0;
    cells.insert(cells.begin(), static_cast<size_t>(prepended), nullptr);
    aGameField_ = std::move(cells);
    setCurrentBeginRow(0);
    const auto& data = levelInfo_->fieldData;
    const int32_t length = static_cast<int32_t>(aGameField_.size());
    // Without data every cell, the added top rows included, is left to the factory.
    if (!data || data->empty()) {
        for (int32_t i = 0; i < length; ++i)
            aGameField_[static_cast<size_t>(i)] = BlockFactory::create(nullptr, i);
    } else {
        int32_t bad = 0;
        for (int32_t i = prepended; i < length; ++i) {
            const size_t d = static_cast<size_t>(i - prepended);
            // Data shorter than the grid leaves the remaining cells empty; surplus entries are not
            // read.
            if (d >= data->size()) break;
            // A copy, so the factory gets a pointer to this and not to the level's own record.
            nlohmann::json datum = (*data)[d];
            if (datum.is_null()) continue;
            if (!datum.is_object()) {
                // Counted here and logged once after the loop, so a broken level does not flood
                // the log. A null entry is a plain empty cell and is not counted.
                ++bad;
                continue;
            }
            aGameField_[static_cast<size_t>(i)] = BlockFactory::create(&datum, i);
        }
        if (bad > 0)
            Log::add("[Field] " + std::to_string(bad) + " cells of the level data are not block records");
    }
    if (levelInfo_->type == LevelType::GOLDEN) {
        specJaba = std::make_shared<vexel::DisplayGroup>();
        // Without its picture the frog still falls: the level stays playable.
        if (auto frog = SpecJaba::create()) specJaba->addChild(frog);
        container_->addChild(specJaba);
        // Comes after the cells and the figure exist, since it is built from this field.
        kinetField = KinetPhysicsField::create(*this);
        updateCursorBlock();
    }
}

// The handlers reach the field through a weak pointer, so a subscription does not keep it alive.
// `busListeners_` holds the subscriptions until `destroy` clears it.
void Field::listenToBus() {
    auto& bus = VexelGlobalEventDispatcher::instance();
    std::weak_ptr<Field> weak = std::static_pointer_cast<Field>(shared_from_this());
    auto on = [&](const std::string& type, void (*handler)(Field&, const GameEvent&)) {
        busListeners_.push_back(bus.addEventListener(type, [weak, handler](const GameEvent& e) {
            if (auto field = weak.lock()) handler(*field, e);
        }));
    };
    // The lizard's head laughs at every lost block (the dialog manager shows one at a time).
    on(EngineEvents::LOST_BLOCK,
       [](Field&, const GameEvent&) { DisplayManager::openDialog(DisplayManager::SHOW_VARAN_HED); });
    on(EngineEvents::DO_STEP, [](Field& f, const GameEvent&) { f.doActionEveryStep(); });
    on(EngineEvents::RETURN_LOST_PET_REQUEST,
       [](Field& f, const GameEvent& e) { f.onReturnLostPetRequest(e); });
    on(EngineEvents::CANCELED_BOOSTER, [](Field& f, const GameEvent&) { f.onCanceledBooster(); });
}

// Prepares a level and leaves it stopped. `levelInfo` must not be null. The movers and managers
// are set up before the cells, and the movement logic after them, because the first fall below
// already needs both.
void Field::init(std::shared_ptr<LevelInfo> levelInfo) {
    needDoAction_ = false;
    StateCreator::init();
    BlocksMoverDown::init();
    BlocksMoverLeft::init();
    BoosterManager::init();
    GameHint::init();

    isPlayFieldUpAnimation_ = false;
    lastNestlingsNumOnField_ = 0;
    levelInfo_ = std::move(levelInfo);
    stop_ = false;
    pause_ = false;
    blocksToPaint_.clear();
    container_ = std::make_shared<vexel::DisplayGroup>();
    container_->setName("FieldContainer");
    freeAnimations_.clear();
    removedList_.clear();

    createGameField();

    movementLogic_ = FieldMovementLogic::create(std::static_pointer_cast<Field>(shared_from_this()));
    setCurrentBeginRow(0);
    listenToBus();
    setNestlingTremor();
    movementLogic_->moveAllDown();
    // Blocks close up to the left only once nothing is still falling.
    if (movementLogic_->allMovedToDown()) movementLogic_->moveAllLeft();

    // The timer is only made here; `fieldPlayMove` starts it, so no rows come in before the level
    // runs.
    if (levelInfo_->isAddingRowsByInterval()) {
        timer_ = std::make_unique<vexel::Timer>(ADD_ROW_TICK_MS);
        std::weak_ptr<Field> weakTick = std::static_pointer_cast<Field>(shared_from_this());
        timerTick_ = timer_->onTick([weakTick] {
            if (auto field = weakTick.lock()) field->onAddRowTick();
        });
    }
    // Subscribed after the first fall, so these three events do not reach the handlers below if
    // that fall sends them.
    auto& bus = VexelGlobalEventDispatcher::instance();
    std::weak_ptr<Field> weak = std::static_pointer_cast<Field>(shared_from_this());
    busListeners_.push_back(bus.addEventListener(EngineEvents::ADD_ANIMAL, [weak](const GameEvent& e) {
        auto field = weak.lock();
        // The payload is checked for an integer index first, as reading a missing key or a wrong
        // type from the JSON would fail.
        if (field && e.data.data->is_object() && e.data.data->contains("index") &&
            e.data.data["index"].is_number_integer())
            field->waitingAnimalsToAdd_.push_back(e.data.data["index"].get<int32_t>());
    }));
    busListeners_.push_back(bus.addEventListener(EngineEvents::EGG_END_RUN, [weak](const GameEvent& e) {
        if (auto field = weak.lock()) field->onEggEndRun(e);
    }));
    busListeners_.push_back(
        bus.addEventListener(EngineEvents::ADD_POINTS_TO_USER, [weak](const GameEvent& e) {
            if (auto field = weak.lock()) field->onAddPointsToUser(e);
        }));

    // Only the blocks of the initial field count among the level's blocks.
    levelInfo_->stopCountingNewBlocks();
    HintMouseOver::init(static_cast<int32_t>(aGameField_.size()));
    BlocksHighlighter::init();

    // The order matters: the scroll shifts the container and may draw only part of the cells,
    // `drawField` then adds those still missing, and `stop` leaves touch, movement and timer off
    // until `start`.
    stopAndMoveField();
    drawField(true);
    stop();
}

// Sets the field going, for the first time or after `stop`. Touch and both flags are switched back
// on before the movement logic, which then looks for blocks that can fall.
void Field::start() {
    Log::add("Field.start()");
    SoundManager::startInfinitySound();
    BlockActivator::activateAllAvaibleBlocks(*this);
    if (container_) container_->setTouchable(true);
    pause_ = false;
    stop_ = false;
    // A block that landed while the field was stopped was never told; it is at rest.
    for (const auto& block : aGameField_)
        if (block && block->isMoving && !BlocksMoverDown::hasBlock(block.get()) &&
            !BlocksMoverLeft::hasBlock(block.get()))
            block->isMoving = false;
    if (movementLogic_) {
        movementLogic_->start();
        movementLogic_->moveAllDown();
        // Asked directly, because when nothing has to fall no block would report the end of a
        // movement.
        movementLogic_->tryOnAllBlocksMovementComplete();
    }
    // `stop` has destroyed the highlighter. Destroying it again covers a start without a stop
    // before it.
    BlocksHighlighter::destroy();
    BlocksHighlighter::init();
    fieldPlayMove();
}

// The counterpart of `start`: touch, movement, highlighting, sound and the row timer all halt. The
// cells stay as they are, so `start` can pick up from here.
void Field::stop() {
    Log::add("Field.stop()");
    SoundManager::pauseInfinitySound();
    BlocksHighlighter::removeHighlight();
    BlocksHighlighter::destroy();
    if (container_) container_->setTouchable(false);
    pause_ = true;
    stop_ = true;
    if (movementLogic_) movementLogic_->stop();
    fieldStopMove();
}

void Field::fieldPlayMove() {
    // Only levels that add rows by interval have a timer, and it stays still while a booster is
    // active.
    if (!timer_ || BoosterManager::hasActiveBooster()) return;
    timer_->start();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_TIMER, false,
                                                             nlohmann::json{{"play", true}});
}

void Field::fieldStopMove() {
    if (!timer_) return;
    timer_->stop();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_TIMER, false,
                                                             nlohmann::json{{"play", false}});
}

// The drawing methods call this again for blocks they have already seen, hence the check for an
// existing listener. Both pointers are weak: the block owns the listener, so a strong one to the
// block would keep it alive for good.
void Field::attachTouch(const std::shared_ptr<Block>& block) {
    if (block->hasTouchListener()) return;
    std::weak_ptr<Field> weakField = std::static_pointer_cast<Field>(shared_from_this());
    std::weak_ptr<Block> weakBlock = block;
    block->setTouchListener(
        block->addEventListener(vexel::EventType::Touch, [weakField, weakBlock](vexel::Event& e) {
            auto field = weakField.lock();
            auto b = weakBlock.lock();
            if (field && b) field->touchHandler(b, e);
        }));
}

// Puts blocks that are not yet in the container into it. Without `all` it covers the window and
// one row on either side, so a scroll has the next row ready: a window of 18 to 99 draws 9 to 107.
void Field::drawField(bool all) {
    if (!container_) return;
    const int32_t length = static_cast<int32_t>(aGameField_.size());
    const int32_t from = all ? 0 : std::max(0, begin_ - W);
    const int32_t to = all ? length : std::min(length, end_ + W);
    for (int32_t i = from; i < to; ++i) {
        auto block = blockAt(i);
        if (!block || block->parent() == container_.get()) continue;
        block->redraw();
        attachTouch(block);
        container_->addChildAt(block, 0);
    }
    // The figure drops out when the container is emptied, as `restoreSnapshot` does, and is put
    // back here.
    if (specJaba && specJaba->parent() != container_.get()) container_->addChild(specJaba);
    sortBlocks();
}

// A range that does not fit the grid is refused as a whole. Unlike `drawField`, this redraws and
// adds blocks that are already shown.
void Field::addBlocksFromPosition(int32_t index, int32_t count) {
    const int32_t length = static_cast<int32_t>(aGameField_.size());
    if (!container_ || index < 0 || index + count > length) return;
    for (int32_t i = index + count - 1; i >= index; --i) {
        auto block = blockAt(i);
        if (!block) continue;
        block->redraw();
        attachTouch(block);
        container_->addChild(block);
    }
    sortBlocks();
}

// Takes one row out of the display. The cells themselves stay in the grid.
void Field::removeBlocksFromPosition(int32_t index) {
    const int32_t length = static_cast<int32_t>(aGameField_.size());
    if (index < 0 || index + W > length) return;
    for (int32_t i = index; i < index + W; ++i) {
        auto block = blockAt(i);
        if (!block) continue;
        block->clear();
        block->removeTouchListeners();
        block->removeFromParent();
    }
}

void Field::sortBlocks() {
    if (!container_) return;
    // Larger x + y comes first in the child list, so a block nearer the top left is drawn over its
    // neighbours to the right and below.
    container_->sortChildren([](const vexel::DisplayNode& a, const vexel::DisplayNode& b) {
        return a.x() + a.y() > b.x() + b.y();
    });
}

// Rows below the window, less the full rows at the top that hold only empty cells or static
// blocks. With 180 cells and a window ending at 81 there are 11 rows below; if the first other
// block sits at index 48, five full rows come off and the result is 6.
int32_t Field::calcRowScroll() const {
    const int32_t length = static_cast<int32_t>(aGameField_.size());
    const int32_t below = (length - end_) / W;
    int32_t leading = 0;
    if (length > WINDOW) {
        while (leading < end_) {
            auto b = blockAt(leading);
            if (b && !GameUtils::typeIsStatic(b->realType())) break;
            ++leading;
        }
    }
    return below - leading / W;
}

// Shifts the container at once, without a tween: 6 rows move it up by 420 px. The window's row is
// not changed here, and for a result of 0 or less nothing happens, `stop` included.
void Field::stopAndMoveField() {
    const int32_t n = calcRowScroll();
    if (n <= 0 || !container_) return;
    container_->setY(container_->y() - n * CELL);
    stop();
    const std::string& t = levelInfo_ ? levelInfo_->type : std::string();
    const int32_t length = static_cast<int32_t>(aGameField_.size());
    if (t == LevelType::PINK || t == LevelType::GREEN || t == LevelType::GOLDEN)
        addBlocksFromPosition(length - end_, end_);
    else
        drawField(true);
}

// Queues a scroll and starts it only if none is running; otherwise the running one picks it up
// when it ends. AFTER_MOVE_FIELD is therefore sent once for a chain of scrolls, right after its
// first tween has been set up.
void Field::moveFieldAnimation(int32_t rows) {
    drawField();
    freeAnimations_.push_back(rows);
    if (isPlayFieldUpAnimation_) return;
    isPlayFieldUpAnimation_ = true;
    nextScrollStep();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::AFTER_MOVE_FIELD);
}

void Field::nextScrollStep() {
    if (freeAnimations_.empty() || !container_) return;
    // Takes the latest request first. The target is relative to where the container stands now, so
    // the order does not change where the chain ends.
    const int32_t up = freeAnimations_.back();
    freeAnimations_.pop_back();
    const double startY = container_->y();
    // The time grows with the distance: 2 rows take 1800 ms and move the container up by 140 px.
    auto tween = vexel::Animator::shared().tween(container_, SCROLL_S_PER_ROW * up * 1000.0,
                                                 vexel::Transition::EaseOutQuad);
    tween->animate("y", startY - CELL * up);
    std::weak_ptr<Field> weak = std::static_pointer_cast<Field>(shared_from_this());
    tween->onStart([] { BoosterManager::fieldCoordYChanged(0); });
    tween->onUpdate([weak, startY] {
        auto field = weak.lock();
        if (!field || !field->container_) return;
        const auto& c = *field->container_;
        // The whole way since this tween began, not the change since the last frame.
        const double moved = c.y() - startY;
        // Measures how long one unit of the parent is on the stage, so the booster manager is told
        // the shift in stage units.
        const double scale =
            c.parent() ? c.parent()->localToGlobal({0, 1}).y - c.parent()->localToGlobal({0, 0}).y : 1;
        BoosterManager::fieldCoordYChanged(moved * scale);
    });
    tween->onComplete([weak] {
        auto field = weak.lock();
        if (!field) return;
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::COMPLETE_ANIMATION_FIELD);
        if (!field->isPlayFieldUpAnimation_) return;
        // The flag stays set between two steps, so a request made meanwhile only joins the queue.
        // `afterScroll` runs once the queue is empty.
        if (!field->freeAnimations_.empty()) {
            field->nextScrollStep();
            return;
        }
        field->isPlayFieldUpAnimation_ = false;
        field->afterScroll();
    });
}

// Looks at the window only; an active bomb in the rows outside it does not count.
bool Field::isFieldHaveActiveBombs() const {
    for (int32_t i = begin_; i < end_; ++i) {
        auto b = blockAt(i);
        if (b && b->realType() == BlockType::BOMB)
            if (auto* a = dynamic_cast<IActivating*>(b.get()); a && a->isActive()) return true;
    }
    return false;
}

// True only when nothing is pending: no moving block, scroll, queued frame call, clip, dancing
// nestling or delayed removal. A new kind of delayed work on the field needs its own term here, or
// the field will seem at rest too early.
bool Field::isSettled() const {
    return BlocksMoverDown::isEmpty() && BlocksMoverLeft::isEmpty() && !isPlayFieldUpAnimation_ &&
           freeAnimations_.empty() && !needDoAction_ && EnterFramePlayer::queuedCount() == 0 &&
           Block::clipsInFlight() == 0 && !LevelCompleteSystem::hasNestlings() && !keyFinished_.active() &&
           std::none_of(autoRemovals_.begin(), autoRemovals_.end(),
                        [](const auto& call) { return call && !call->isFinished(); });
}

// Takes the level apart once; later calls return at the flag. Things that could call back go
// first, then the level and the blocks, then the display, and last the shared helpers and the
// slot.
void Field::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Clearing the singleton at the end must not free the field while this runs.
    auto keepAlive = std::static_pointer_cast<Field>(shared_from_this());
    // Dropped before anything else, so events sent during the teardown do not reach this field's
    // handlers.
    busListeners_.clear();
    endPetPlacement();
    keyFinished_.reset();
    becameChestnut_.reset();
    goldenRecoloured_.reset();
    blockLostContinue_.reset();
    petResponse_.reset();
    // Cancelled before the list is cleared, because dropping the handle alone need not stop a call
    // that is still waiting.
    for (auto& pending : autoRemovals_)
        if (pending) pending->cancel();
    autoRemovals_.clear();
    // Nestlings still dancing belong to this level: their late notices find nothing to end.
    LevelCompleteSystem::clear();
    DancingPetManager::clear();
    needDoAction_ = false;
    SoundManager::stopInfinitySound();
    if (UserAmuletes::ownsAmulet(AmuletType::VISIBILITY)) AmuletManager::destroy();
    stop_ = true;
    removedList_.clear();
    if (movementLogic_) movementLogic_->destroy();
    movementLogic_.reset();
    HintMouseOver::destroy();
    if (timer_) timer_->stop();
    timerTick_.reset();
    timer_.reset();
    Log::add("FIELD LEVEL_INFO DESTROY");
    if (levelInfo_) levelInfo_->destroy();
    levelInfo_.reset();
    for (auto& block : aGameField_) {
        if (!block) continue;
        // Touch goes first, so a block that is being torn down cannot answer one.
        block->removeTouchListeners();
        block->destructor();
        block->removeFromParent();
        block->dispose();
    }
    aGameField_.clear();
    if (container_) {
        // The blocks are out already; this clears what else was put into the container, such as
        // the golden level's figure.
        container_->removeChildren(0, -1, true);
        container_->removeEventListeners();
        container_->removeFromParent();
        container_->dispose();
        container_.reset();
    }
    currentBeginRow_ = begin_ = end_ = 0;
    waitingAnimalsToAdd_.clear();
    freeAnimations_.clear();
    if (savedPaint_) savedPaint_->dispose();
    savedPaint_.reset();
    for (auto& b : blocksToPaint_)
        if (b) b->dispose();
    blocksToPaint_.clear();
    activeBlock_.reset();
    blockKey_.reset();
    BlocksHighlighter::destroy();
    BlocksMoverDown::destroy();
    BlocksMoverLeft::destroy();
    BoosterManager::destroy();
    StateCreator::destroy();
    GameHint::destroy();
    if (kinetField) kinetField->destroy();
    kinetField.reset();
    specJaba.reset();
    dispose();
    // Compared first, so that the slot is emptied only when it holds this field.
    if (slot().get() == this) slot().reset();
}

namespace {
// Its construction at program start registers the reset, so tests begin without a field left over
// from the one before.
const vexel::TestReset resetsField{vexel::ResetStage::Services, &Field::resetForTests};
}  // namespace

}  // namespace nestora
