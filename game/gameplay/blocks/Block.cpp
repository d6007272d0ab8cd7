/*
 * Runs the life of a block on the field: its pictures, moves, covering states and removal. The
 * work is handed to strategy objects, which change the field, and to animation slots, which show
 * the change; a null strategy or slot means the block lacks that ability. Moves queue records that
 * are later taken out and played, and the end of a clip sends an event or starts the next record.
 * While a state covers the block, that state answers for its type, moves and removal. A removal
 * goes from destroy through the delete clip to onFinishDestroy and the final teardown in
 * destructor.
 */
#include "game/gameplay/blocks/Block.h"

#include <algorithm>

#include "game/AssetLib.h"
#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/config/SoundNames.h"
#include "game/config/StateType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/algorithms/Deleting/DeletingAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingAlgorithm.h"
#include "game/gameplay/algorithms/Losting/LostingAlgorithm.h"
#include "game/gameplay/algorithms/MovingDown/MovingBottomAlgorithm.h"
#include "game/gameplay/algorithms/MovingDown/RunningAwayAlgorithm.h"
#include "game/gameplay/algorithms/MovingLeft/MovingLeftAlgorithm.h"
#include "game/gameplay/blocks/StoneManyColor.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gameplay/interfaces/IFindingWhenDelete.h"
#include "game/gameplay/states/StateBox.h"
#include "game/gameplay/states/StateGrid.h"
#include "game/gui/game/ActionBlock.h"
#include "game/gui/game/ActionTween.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/SoundManager.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/TextLabel.h"

namespace nestora {

namespace {
// These two kinds concern the cover itself, so the block handles them even while a state is on
// top.
bool isStateKind(const std::string& type) {
    return type == AnimationType::ADD_STATE || type == AnimationType::REMOVE_STATE;
}
}  // namespace

Block::Block() : graphicsContainer(std::make_shared<vexel::DisplayGroup>()) {
    // The base method is named outright because the block's own addChildAt forwards into
    // graphicsContainer, which would put the container into itself.
    DisplayGroup::addChildAt(graphicsContainer, 0);
    chestnuttingAnimation =
        std::make_unique<BlockAnimation>(ActionBlock::MOULD_BLOCK_IN, AnimationType::FROM_MOVIE, 0, 0, false);
}

Block::~Block() {
    // A block freed in the middle of its last clip still takes its one back out of the count.
    markInFlight(false);
}

void Block::markInFlight(bool on) {
    // The count moves only when the flag flips, so the calls from dispose, destructor and ~Block
    // together take away at most the one that destroy added.
    if (on == inFlight_) return;
    inFlight_ = on;
    clipsInFlight_ += on ? 1 : -1;
}

std::shared_ptr<Block> Block::self() {
    // shared_from_this throws when no shared_ptr owns the block, so self() must not be used in a
    // constructor or in ~Block.
    return std::static_pointer_cast<Block>(shared_from_this());
}

std::unique_ptr<BlockAnimation> Block::tweenSlot(const std::string& name) {
    return std::make_unique<BlockAnimation>(name, AnimationType::FROM_TWEEN, 0, 0, false);
}

std::unique_ptr<BlockAnimation> Block::clipSlot(const std::string& name, int kind, double x, double y,
                                                bool endless) {
    return std::make_unique<BlockAnimation>(name, kind, x, y, endless);
}

// Gives a block the default set. moveBottom and moveLeft read a null strategy as a block that
// cannot move, so a fixed kind has to leave or make those two null.
void Block::useUsualStrategies() {
    deleting = std::make_unique<DeletingAlgorithm>();
    losting = std::make_unique<LostingAlgorithm>();
    movingBottom = std::make_unique<MovingBottomAlgorithm>();
    movingLeft = std::make_unique<MovingLeftAlgorithm>();
}

void Block::useUsualMoveSlots(const std::string& lost, const std::string& fallFromTop) {
    downAnimation = tweenSlot(ActionTween::USUAL_DOWN_ANIMATION);
    leftAnimation = tweenSlot(ActionTween::USUAL_LEFT_ANIMATION);
    lostAnimation = tweenSlot(lost);
    fallFromTopAnimation = tweenSlot(fallFromTop);
}

void Block::drawSquare(uint32_t rgb) {
    // One unit less than the cell on both sides leaves a thin gap between neighbouring squares.
    addChild(std::make_shared<vexel::ColorQuad>(Config::CELL_SIZE - 1, Config::CELL_SIZE - 1, rgb));
}

vexel::Payload Block::payloadOf(Block& block) {
    // type is the covering state's kind while there is one, so realType is sent along with it for
    // listeners that need the block's own kind.
    vexel::Payload p(
        nlohmann::json{{"index", block.index()}, {"type", block.type()}, {"realType", block.realType()}});
    p.setRef("block", block.self());
    return p;
}

std::shared_ptr<Block> Block::fromPayload(const vexel::Payload& payload) {
    // The name and the pointer type must match those used in payloadOf; a payload without a block
    // gives null.
    const auto* ref = payload.ref<std::shared_ptr<Block>>("block");
    return ref ? *ref : nullptr;
}

// The child methods here work on graphicsContainer and not on the block, so pictures can be
// cleared or shifted without moving the block on the field. After destructor they do nothing and
// return null, or -1 for an index.
std::shared_ptr<vexel::DisplayNode> Block::addChild(std::shared_ptr<vexel::DisplayNode> child) {
    return destroyed ? nullptr : graphicsContainer->addChild(std::move(child));
}
std::shared_ptr<vexel::DisplayNode> Block::addChildAt(std::shared_ptr<vexel::DisplayNode> child, int i) {
    return destroyed ? nullptr : graphicsContainer->addChildAt(std::move(child), i);
}
std::shared_ptr<vexel::DisplayNode> Block::removeChild(const vexel::DisplayNode* child, bool dispose) {
    return destroyed ? nullptr : graphicsContainer->removeChild(child, dispose);
}
std::shared_ptr<vexel::DisplayNode> Block::removeChildAt(int i, bool dispose) {
    return destroyed ? nullptr : graphicsContainer->removeChildAt(i, dispose);
}
std::shared_ptr<vexel::DisplayNode> Block::getChildAt(int i) const {
    return destroyed ? nullptr : graphicsContainer->getChildAt(i);
}
std::shared_ptr<vexel::DisplayNode> Block::getChildByName(const std::string& name) const {
    return destroyed ? nullptr : graphicsContainer->getChildByName(name);
}
int Block::getChildIndex(const vexel::DisplayNode* child) const {
    return destroyed ? -1 : graphicsContainer->getChildIndex(child);
}

void Block::gotoXYasIndex() {
    setPosition(getOnFieldX(), getOnFieldY());
}
int32_t Block::getOnFieldX() const {
    // Index 22 is column 4 and row 2, so x is 4 cell sizes and getOnFieldY gives 2.
    return (index_ % 9) * static_cast<int32_t>(Config::CELL_SIZE);
}
int32_t Block::getOnFieldY() const {
    return (index_ / 9) * static_cast<int32_t>(Config::CELL_SIZE);
}

void Block::addAnimation(AnimationInfo info) {
    // A move of a covered block is queued with its state, and playAnimationByType looks for it
    // there. Both methods must choose the queue by the same test, or a record would be queued in
    // one place and sought in another.
    if (currentState_ && !isStateKind(info.type))
        currentState_->addAnimation(std::move(info));
    else
        animations.push_back(std::move(info));
}

// Takes the oldest record of that type out of the queue, so each record is handed out once;
// records of other types keep their order.
std::optional<AnimationInfo> Block::getAnimationInfo(const std::string& type) {
    auto it = std::find_if(animations.begin(), animations.end(),
                           [&](const AnimationInfo& a) { return a.type == type; });
    if (it == animations.end()) return std::nullopt;
    AnimationInfo info = std::move(*it);
    animations.erase(it);
    return info;
}

void Block::playAnimationByType(const std::string& type, const nlohmann::json& extra, double delay) {
    if (currentState_ && !isStateKind(type)) {
        currentState_->playAnimationByType(*this, type, extra, delay);
        return;
    }
    // A block that may not wobble drops the request before the queue is touched.
    if ((type == AnimationType::JELLY_DOWN || type == AnimationType::JELLY_SIDE) && !mayPlayJelly) return;
    if (auto info = getAnimationInfo(type)) {
        if (delay != 0) info->params["delay"] = delay;
        // Values in extra win over queued ones: a queued x of 210 with an extra x of 0 plays with
        // x 0, and keys found only in the record stay.
        if (extra.is_object())
            for (auto it = extra.begin(); it != extra.end(); ++it) info->params[it.key()] = it.value();
        play(info->type, info->params);
    } else {
        play(type, extra);
    }
}

BlockAnimation* Block::slotFor(const std::string& type) const {
    // Both jelly types share one slot; play tells them apart by a flag in the params.
    if (type == AnimationType::JELLY_DOWN || type == AnimationType::JELLY_SIDE) return jellyAnimation.get();
    if (type == AnimationType::DOWN) return downAnimation.get();
    if (type == AnimationType::LEFT) return leftAnimation.get();
    if (type == AnimationType::DELETE) return deleteAnimation.get();
    if (type == AnimationType::ACTIVATE) return activateAnimation.get();
    if (type == AnimationType::FALL) return fallAnimation.get();
    if (type == AnimationType::LOST) return lostAnimation.get();
    if (type == AnimationType::CREATE) return createAnimation.get();
    if (type == AnimationType::FALL_FROM_TOP) return fallFromTopAnimation.get();
    if (type == AnimationType::FREE) return freeAnimation.get();
    // A type without a slot and a slot that was left empty both come out as null, and play treats
    // them alike.
    return nullptr;
}

void Block::play(const std::string& type, nlohmann::json params) {
    // Callers may pass a null value; the key lookups and assignments below need an object.
    if (!params.is_object()) params = nlohmann::json::object();
    if (type == AnimationType::ADD_STATE) {
        // Adding a state has no clip of its own, so the finish event follows at once, even when no
        // usable name was given.
        if (params.contains("state") && params["state"].is_string())
            addState(params["state"].get<std::string>());
        onFinish();
        return;
    }
    BlockAnimation* slot = slotFor(type);
    if (!slot) {
        onCompleteTypeAnimation(type);
        return;
    }
    // The callback holds the block weakly: a running clip does not keep it alive, and a clip that
    // ends after the block is gone does nothing.
    std::weak_ptr<Block> weak = self();
    std::function<void()> finish = [weak] {
        if (auto b = weak.lock()) b->onFinish();
    };
    if (type == AnimationType::JELLY_DOWN || type == AnimationType::JELLY_SIDE) {
        // The sound is played once for a fall that asked for it. The flag is set when the fall
        // starts and cleared by whichever comes first, this wobble or the end of a fall without a
        // jelly slot.
        if (type == AnimationType::JELLY_DOWN && jellyMusic) {
            SoundManager::playSound(SoundNames::JELLY_UP);
            jellyMusic = false;
        }
        if (type == AnimationType::JELLY_SIDE) params["isHorizontal"] = true;
        finish = [weak] {
            if (auto b = weak.lock()) b->redrawIfOnField();
        };
    } else if (type == AnimationType::DOWN) {
        // This key is a message to the block and not a tween value, so it is taken out before the
        // slot sees the params.
        if (auto it = params.find("jellyMusic"); it != params.end()) {
            if (it->is_boolean() && it->get<bool>()) jellyMusic = true;
            params.erase(it);
        }
        // The target comes from the index at the time of playing, so the index must already be
        // that of the landing cell.
        params["y"] = getOnFieldY();
        finish = [weak] {
            if (auto b = weak.lock()) b->onMoveDownAnimFinish();
        };
    } else if (type == AnimationType::LEFT) {
        finish = [weak] {
            if (auto b = weak.lock()) b->onMoveLeftAnimFinish();
        };
    } else if (type == AnimationType::LOST) {
        // The fall is measured from where the block is now: with a stage height of 1000 and y at
        // 140 the target is 1090. A given time is doubled.
        params["y"] = y() + Config::stageHeight - 50;
        if (params.contains("time") && params["time"].is_number())
            params["time"] = params["time"].get<double>() * 2;
    }
    // params is a local value, so the pointer is valid only until this call returns.
    slot->execute(self(), std::move(finish), &params);
}

void Block::setRightCoords() {
    // With records still waiting the block is left where it is, since a queued move has yet to
    // bring it to its cell.
    if (!animations.empty()) return;
    if (x() != getOnFieldX() || y() != getOnFieldY()) gotoXYasIndex();
    if (graphicsContainer->x() != 0 || graphicsContainer->y() != 0) graphicsContainer->setPosition(0, 0);
}

void Block::changeInfoColor(const std::string& color) {
    auto* coloured = dynamic_cast<IActivatingByColor*>(this);
    if (!coloured) return;
    // The colour is set before the clip starts and holds even when there is no clip; a block
    // without the colour interface is left alone.
    coloured->setColor(color);
    if (!changeColorAnimation) return;
    std::weak_ptr<Block> weak = self();
    nlohmann::json params = {{"state", "test"}};
    changeColorAnimation->execute(
        self(),
        [weak] {
            if (auto b = weak.lock()) b->onFinish();
        },
        &params);
}

void Block::recolourWithShine(const std::string& color) {
    // The slot must be filled first, because changeInfoColor plays whatever clip it finds there.
    changeColorAnimation =
        std::make_unique<BlockAnimation>("block_" + color + "_COLOR", AnimationType::FROM_MOVIE, 0, 0, false);
    changeInfoColor(color);
}

Block::DeleteList Block::findBlocksForDelete(bool notExpanding) {
    // No value means that this block starts no search, which differs from a list with nothing in
    // it. notExpanding skips the interface test, but a finder or a covering state is still needed.
    if (!notExpanding && !dynamic_cast<IFindingWhenDelete*>(this)) return std::nullopt;
    if (currentState_) return currentState_->find(index_);
    if (!finding) return std::nullopt;
    return finding->execute(index_);
}

// True means the block itself took the request. False covers a cause that is not allowed, a hit
// that only peeled off a state, and a strategy that emptied no cell, so a caller must not read it
// as "nothing happened".
bool Block::destroy(const std::string& who, double delay) {
    if (!isDeletingAvailable(who)) return false;
    if (who == "lost") {
        SoundManager::playSound(type() == BlockType::NESTLING ? SoundNames::BIRD_LOST
                                                              : SoundNames::JELLY_LOST);
        if (losting && !currentState_) {
            // Touches are cut off before the strategy runs, so the player cannot act on a block
            // that is already leaving.
            beeingDeleted = true;
            removeTouchListeners();
            setTouchable(false);
            if (losting->execute(index_)) {
                markInFlight(true);
                playAnimationByType(AnimationType::LOST);
            }
            return true;
        }
    }
    // The cover takes the hit for the block: only the top state goes, and the block stays in its
    // cell. This also holds for "lost" on a covered block.
    if (currentState_) {
        if (currentState_->type() == StateType::GRID && who == "nippers")
            currentState_->dropDeleteAnimation();
        removeState(currentState_->type());
        return false;
    }
    if (!deleting) return false;
    beeingDeleted = true;
    removeTouchListeners();
    setTouchable(false);
    const bool emptied = deleting->execute(index_);
    if (!emptied) return false;
    markInFlight(true);
    auto field = Field::instance();
    // Asked after the strategy has reported the cell emptied, so the loop goes on only while other
    // active bombs are left. Without a field it is stopped too.
    if (realType() == BlockType::BOMB && !(field && field->isFieldHaveActiveBombs()))
        SoundManager::stopInfinitySound();
    const bool frog = realType() == BlockType::IRON;
    // A "petard" or "rocket" removal skips the clip and tears the block down at once; IRON is the
    // exception and plays its clip for these causes as well.
    if ((who != "petard" && who != "rocket") || frog) {
        // The slot is swapped just before playing, so the clip fits the cause; IRON keeps its own
        // clip for a bomb.
        if (who == "bomb" && !frog) {
            replaceDeleteSlot(std::make_unique<BlockAnimation>("BLOCK_BOMB_EXPLODE",
                                                               AnimationType::FROM_MOVIE, -70, -60, false));
        } else if (who == "ball") {
            if (const auto* many = dynamic_cast<StoneManyColor*>(this)) {
                // This clip is described by a JSON text given as the slot's name, since it is
                // built from several colours; a block of colour "RED" below gets
                // "BUBBLE_RED_DESTROY".
                const nlohmann::json d = {{"type", "BALL_DESTROY"}, {"params", many->getRealColors()}};
                replaceDeleteSlot(std::make_unique<BlockAnimation>(d.dump(), AnimationType::CONSTRUCT_BLOCKS,
                                                                   35, 35, false));
            } else {
                const auto* coloured = dynamic_cast<IActivatingByColor*>(this);
                replaceDeleteSlot(std::make_unique<BlockAnimation>(
                    "BUBBLE_" + (coloured ? coloured->color() : std::string()) + "_DESTROY",
                    AnimationType::FROM_JSON, 35, 35, false));
            }
        }
        // Without a delay a null value is passed on, which playDestroyAnimation reads as "start
        // now".
        playDestroyAnimation(delay > 0 ? nlohmann::json{{"delayAnim", delay}} : nlohmann::json());
    } else {
        onFinishDestroy();
    }
    return true;
}

void Block::playDestroyAnimation(nlohmann::json params) {
    if (params.is_object() && params.contains("delayAnim") && params["delayAnim"].is_number()) {
        const double delay = params["delayAnim"].get<double>();
        // Removed so that the delay does not reach the clip's own params; the value is multiplied
        // by 1000 for the call, so 0.25 is passed on as 250.
        params.erase("delayAnim");
        std::weak_ptr<Block> weak = self();
        vexel::Animator::shared().delayCall(
            [weak, params] {
                if (auto b = weak.lock()) b->destroyAnimation(params);
            },
            delay * 1000.0);
        return;
    }
    destroyAnimation(params);
}

void Block::destroyAnimation(const nlohmann::json& params) {
    // A delayed start can come after the block was torn down by another path, when its slots are
    // gone.
    if (destroyed) return;
    if (currentState_) {
        currentState_->playDestroyAnimation(*this, params);
        return;
    }
    if (!deleteAnimation) {
        onCompleteTypeAnimation(AnimationType::DELETE);
        return;
    }
    // The block is moved to the top of the container so that its clip is drawn over the
    // neighbours; a block under another parent is left as it is, since it has no index here to
    // set.
    if (auto field = Field::instance(); field && field->container() && parent() == field->container().get())
        field->container()->setChildIndex(this, field->container()->numChildren() - 1);
    nlohmann::json p = params;
    std::weak_ptr<Block> weak = self();
    deleteAnimation->execute(
        self(),
        [weak] {
            if (auto b = weak.lock()) b->onFinishDestroy();
        },
        &p);
}

void Block::onFinishDestroy() {
    // Removal from the parent may drop the last owner, so this pointer keeps the block alive
    // through the steps below.
    auto keep = self();
    if (staticAnimation) staticAnimation->killAll();
    removeFromParent();
    dispose();
    destructor();
}

void Block::sendOwnEvent(const std::string& type) {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(type, false, payloadOf(*this));
}

void Block::onMoveDownAnimFinish() {
    // Without a jelly slot no wobble follows to play the landing sound, so it is played here.
    if (!jellyAnimation && jellyMusic) {
        SoundManager::playSound(SoundNames::JELLY_UP);
        jellyMusic = false;
    }
    // Listeners hear of the finished move before the next queued record starts.
    sendOwnEvent(EngineEvents::MOVE_DOWN_ANIMATION_COMPLETE);
    redrawIfOnField();
}

void Block::onMoveLeftAnimFinish() {
    sendOwnEvent(EngineEvents::MOVE_LEFT_ANIMATION_COMPLETE);
}

void Block::onFinish() {
    sendOwnEvent(EngineEvents::ANIMATION_COMPLETE);
}

void Block::redrawIfOnField() {
    // Starts the oldest waiting record and redraws nothing itself. An empty queue ends the chain
    // of clips.
    if (destroyed || animations.empty()) return;
    AnimationInfo head = std::move(animations.front());
    animations.pop_front();
    playAnimationByType(head.type, head.params);
}

void Block::changeByChestnut() {
    auto field = Field::instance();
    // The cell must still hold this very block, as its index may be out of date after a removal.
    // The block only announces the change and leaves it to the listeners.
    if (!field || field->blockAt(index_).get() != this) return;
    if (type() != BlockType::STONE && type() != BlockType::STONE_MANY_COLORS) return;
    sendOwnEvent(EngineEvents::BLOCK_IS_BECAME_CHESTNUT);
}

void Block::removeBrush() {
    if (!brush_) return;
    // A redraw may have taken the brush out of the container already, so its parent is checked
    // first.
    if (brush_->parent() == graphicsContainer.get()) graphicsContainer->removeChild(brush_.get());
    brush_.reset();
}

void Block::setBrush(const std::string& shape, const std::string& color) {
    // The old brush goes first, so a block carries at most one; the new one is placed at half the
    // default width and height.
    removeBrush();
    if (destroyed) return;
    brush_ = AssetLib::getBrushImage(shape, color);
    brush_->setPosition(defaultWidth_ / 2, defaultHeight_ / 2);
    addChild(brush_);
}

// A state moves its block only when the block moves at all: a covered chain stays put.
int32_t Block::moveBottom() {
    if (!movingBottom) return -1;
    return currentState_ ? currentState_->moveBottom(index_) : movingBottom->execute(index_);
}

int32_t Block::moveLeft() {
    if (!movingLeft) return -1;
    return currentState_ ? currentState_->moveLeft(index_) : movingLeft->execute(index_);
}

std::shared_ptr<StateBase> Block::createState(const std::string& name) {
    if (name == StateType::GRID) return std::make_shared<StateGrid>();
    if (name == StateType::BOX) return std::make_shared<StateBox>();
    return nullptr;
}

void Block::addState(const std::string& name) {
    auto state = createState(name);
    if (!state) {
        // Nothing is stacked for a name that makes no state: the block stays as it was.
        Log::add("[Block] unknown state " + name);
        return;
    }
    auto& stack = stackForFill();
    // The former top goes under the new one: after "grid" and then "box", the stack holds the grid
    // and the box is current.
    if (currentState_) stack.push_back(currentState_);
    currentState_ = std::move(state);
}

std::vector<std::shared_ptr<StateBase>>& Block::stackForFill() {
    if (!states_) states_.emplace();
    return *states_;
}

// Returns true only when the top state goes. With a grid under a box, removing "box" uncovers the
// grid and plays the box's clip, while removing "grid" drops it from the stack without a clip and
// returns false.
bool Block::removeState(const std::string& name) {
    if (!currentState_) return false;
    if (currentState_->type() == name) {
        // The local pointer keeps the state alive for its clip call, and the next state is already
        // in place by then, so type() gives the new answer.
        auto removed = std::move(currentState_);
        if (states_ && !states_->empty()) {
            currentState_ = states_->back();
            states_->pop_back();
        }
        removed->playDestroyAnimation(*this);
        return true;
    }
    if (states_)
        states_->erase(std::remove_if(states_->begin(), states_->end(),
                                      [&](const std::shared_ptr<StateBase>& s) { return s->type() == name; }),
                       states_->end());
    return false;
}

void Block::releasePeeled(const StateBase* state) {
    auto it = std::find_if(peeling_.begin(), peeling_.end(),
                           [&](const std::shared_ptr<StateBase>& s) { return s.get() == state; });
    if (it == peeling_.end()) return;
    // Held until the end of the method, so that the state is not destroyed while the list is being
    // changed. An unknown state is ignored.
    auto last = std::move(*it);
    peeling_.erase(it);
}

bool Block::isDeletingAvailable(const std::string& who) const {
    // The state's answer replaces the block's own list and is not added to it. A block with no
    // list refuses every cause, which is also how it behaves after destructor.
    if (currentState_) return currentState_->isDeletingAvailable(who);
    return deletingAvailable_ && std::find(deletingAvailable_->begin(), deletingAvailable_->end(), who) !=
                                     deletingAvailable_->end();
}

std::string Block::type() const {
    return currentState_ ? currentState_->type() : type_;
}

void Block::setType(const std::string& type) {
    // Sets the block's own kind; while a state is on top, type() goes on giving the state's.
    type_ = type;
    redraw();
}

void Block::setIndex(int32_t i) {
    // Only the number changes here; the block stays where it is until a move plays or
    // gotoXYasIndex is called.
    index_ = i;
    if (auto* label = dynamic_cast<vexel::TextLabel*>(debugLabel_.get())) label->setText(std::to_string(i));
}

void Block::setDefaultWidth(int32_t) {
    defaultWidth_ = static_cast<int32_t>(Config::CELL_SIZE);
}
void Block::setDefaultHeight(int32_t) {
    defaultHeight_ = static_cast<int32_t>(Config::BLOCK_GRAPHIC_HEIGHT);
}

void Block::listenForAssets() {
    // Several redraws before the assets arrive must not stack up listeners.
    if (assetsListener_.active()) return;
    std::weak_ptr<Block> weak = self();
    assetsListener_ = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::ASSETS_LOAD,
                                                                              [weak](const GameEvent&) {
                                                                                  auto b = weak.lock();
                                                                                  if (!b) return;
                                                                                  // The listener is dropped before redrawing, so that
                                                                                  // redraw can register again if the assets are still
                                                                                  // not there.
                                                                                  b->assetsListener_.reset();
                                                                                  b->redraw();
                                                                              });
}

void Block::redraw() {
    // Not drawn before it is owned (constructors set their values through redrawing setters).
    if (destroyed || weak_from_this().expired()) return;
    // Everything is rebuilt from the bottom up: the picture, the lower states, the top state and
    // last the debug label, which has to stay readable.
    clear();
    if (!AssetLib::isAssetsLoaded) {
        simpleGraphics();
        listenForAssets();
    } else {
        if (staticAnimation) staticAnimation->execute(self());
        if (!staticAnimation || alwaysUseFineGraphics) fineGraphics();
    }
    // Levels count from 1 at the lowest cover: a grid under a box gives the grid 1 and the box 2,
    // and a single state gets 1.
    int32_t level = 1;
    if (states_)
        for (const auto& s : *states_) addChild(s->getImage(level++));
    if (currentState_) addChild(currentState_->getImage(level));
    if (debugLabel_) addChild(debugLabel_);
}

void Block::clear() {
    if (graphicsContainer) graphicsContainer->removeChildren();
}

void Block::dispose() {
    markInFlight(false);
    // Without this a late load event could draw into a block that is already disposed.
    assetsListener_.reset();
    if (graphicsContainer) graphicsContainer->dispose();
    DisplayGroup::dispose();
}

void Block::useDefaultDeleteAnimation() {
    if (deleteAnimation && deleteAnimation->animation()) deleteAnimation->animation()->setVisible(false);
}

std::shared_ptr<vexel::DisplayNode> Block::getGraphic() {
    if (staticAnimation && staticAnimation->animation()) return staticAnimation->animation();
    // A fresh empty group stands in for a missing static clip, so callers need no null check.
    return std::make_shared<vexel::DisplayGroup>();
}

void Block::addDebugId() {
    if (!Config::DEBUG_BLOCK || debugLabel_) return;
    debugLabel_ = std::make_shared<vexel::TextLabel>(70, 70, std::to_string(index_), "Arial", 24, 0x000000);
    addChild(debugLabel_);
}

void Block::removeDebugId() {
    if (!debugLabel_) return;
    debugLabel_->removeFromParent(true);
    debugLabel_.reset();
}

void Block::destructor() {
    // A second call does nothing. The flag is set before the finish handlers run, so they send
    // their events but start no further queued record.
    if (destroyed) return;
    destroyed = true;
    // Both move events are sent even if no move was running, so a listener counting on the end of
    // a move is not left waiting. They need self(), so an owner must still exist.
    onMoveDownAnimFinish();
    onMoveLeftAnimFinish();
    for (auto* slot :
         {&downAnimation, &leftAnimation, &deleteAnimation, &lostAnimation, &activateAnimation,
          &clickAnimation, &fallAnimation, &staticAnimation, &changeColorAnimation, &createAnimation,
          &fallFromTopAnimation, &jellyAnimation, &freeAnimation, &chestnuttingAnimation}) {
        // Each slot is told to stop before it is freed.
        if (*slot) (*slot)->destructor();
        slot->reset();
    }
    deleting.reset();
    movingBottom.reset();
    movingLeft.reset();
    losting.reset();
    finding.reset();
    fallingGround.reset();
    brush_.reset();
    deletingAvailable_.reset();
    states_.reset();
    currentState_.reset();
    peeling_.clear();
    animations.clear();
    // The animator could otherwise go on driving a block that has been taken apart.
    if (lastTween) vexel::Animator::shared().remove(lastTween.get());
    lastTween.reset();
    removeDebugId();
    graphicsContainer->removeFromParent(true);
    // The base method is used because the block's own child methods no longer act once destroyed
    // is set.
    DisplayGroup::removeChildren(0, -1, true);
    assetsListener_.reset();
    touchListener_.reset();
    markInFlight(false);
}

}  // namespace nestora
