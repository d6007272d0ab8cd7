/*
 * Drives a bird through falling, being freed from its cage, trembling, and running off the field.
 * The run-off is a chain of animations: play handles FALL, whose end starts FREE, whose end calls
 * onFreeEnd, which starts a last FALL marked "isRunAway" that finishes in onRunOffEnd. The cage is
 * the block's current state, and it decides which picture is shown and whether activation is
 * possible. Removing that state can start a fall or an activation straight away. Callbacks hold
 * weak pointers, while methods that may detach the bird hold a strong one.
 */
#include "game/gameplay/blocks/Nestling.h"

#include "game/AssetLib.h"
#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/DancingPetManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gameplay/algorithms/MovingDown/NestlingMovingBottomAlgorithm.h"
#include "game/gameplay/algorithms/MovingDown/RunningAwayAlgorithm.h"
#include "game/gameplay/movement/BlockActivator.h"
#include "game/gameplay/movement/BlocksMoverDown.h"
#include "game/gameplay/movement/FieldMovementLogic.h"
#include "game/gui/game/ActionTween.h"
#include "game/gui/game/LilBird.h"
#include "game/mobile/Config.h"
#include "game/utils/GameUtils.h"

namespace nestora {

namespace {
constexpr const char* SMALL = "BIRD_SMALL_";

// A missing, non-text or empty "name" falls back to a generated one, so the clip names built from
// it have a species part.
std::string nameOf(const nlohmann::json& record) {
    if (record.is_object())
        if (auto it = record.find("name");
            it != record.end() && it->is_string() && !it->get<std::string>().empty())
            return it->get<std::string>();
    return GameUtils::getNestlingName();
}
}  // namespace

Nestling::Nestling(const nlohmann::json& record) : nestlingName_(nameOf(record)) {
    Block::setType(BlockType::NESTLING);
    // Ground is the one entry placed in the activation list here.
    active_ = {BlockType::GROUND};
    setDeletingAvailable(std::vector<std::string>{Field::LOST, Field::NESTLING_SAVE});
    useUsualStrategies();
    movingBottom = std::make_unique<NestlingMovingBottomAlgorithm>();
    activating_ = std::make_unique<RunningAwayAlgorithm>();
    fallingGround = std::make_unique<RunningAwayAlgorithm>();
    const std::string name = GameUtils::upperCase(nestlingName_);
    const int lil = AnimationType::FROM_JSON_LIL, run = AnimationType::FROM_JSON_BIRDS_RUN;
    useUsualMoveSlots(ActionTween::LOST_ANIMATION, ActionTween::USUAL_FALL_FROM_TOP_ANIMATION);
    deleteAnimation = tweenSlot(ActionTween::USUAL_DELETE_ANIMATION);
    createAnimation = tweenSlot(ActionTween::NESTLING_CREATE_ANIMATION);
    fallAnimation = tweenSlot(ActionTween::NESTLING_FALL_ANIMATION);
    staticAnimation = clipSlot(SMALL + name, lil, 0, 0, true);
    freeAnimation = clipSlot(std::string(SMALL) + "FREE_" + name, run, 0, 0, false);
    afraidAnimation_ = clipSlot(std::string(SMALL) + "AFRAID_" + name, lil, 0, 0, true);
    runAnimation_ = clipSlot(std::string(SMALL) + "RUN_" + name, run, 0, 0, true);
    redraw();
}

void Nestling::addCagedBird(const std::string& pose) {
    addChild(std::make_shared<LilBird>(SMALL + pose + GameUtils::upperCase(nestlingName_), true));
}

void Nestling::tremor() {
    if (!afraidAnimation_) return;
    clear();
    // A caged bird gets a picture that includes the cage halves; a free one runs the looping clip
    // directly.
    if (currentState())
        addCagedBird("AFRAID_");
    else
        afraidAnimation_->execute(self());
}

void Nestling::stopTremor() {
    if (!afraidAnimation_) return;
    // While caged, tremor added a child and did not start this clip, so there is nothing to stop
    // and the redraw below clears the picture.
    if (!currentState()) afraidAnimation_->stop();
    redraw();
}

// The cage is a part of the bird's own look, so the states draw no picture of their own.
void Nestling::redraw() {
    // self() needs an owning shared pointer, which does not exist yet while the constructor runs,
    // so drawing has to wait for a later call.
    if (destroyed || weak_from_this().expired()) return;
    clear();
    if (!AssetLib::isAssetsLoaded)
        simpleGraphics();
    else if (currentState())
        addCagedBird("");
    else if (staticAnimation)
        staticAnimation->execute(self());
}

void Nestling::run() {
    if (!runAnimation_) return;
    clear();
    runAnimation_->execute(self());
}

void Nestling::stopRun() {
    if (!runAnimation_) return;
    // Listeners get the bird's name before its picture is cleared and the clip stops.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::EGG_STOP_RUN, false, vexel::Payload(nlohmann::json{{"name", nestlingName_}}));
    clear();
    runAnimation_->stop();
}

bool Nestling::removeState(const std::string& kind) {
    // Keeps the bird alive through the moves and activation below, which may take it off the
    // field.
    auto keep = self();
    if (!Block::removeState(kind)) return false;
    // A result of -1 means the bird has nowhere to fall; anything else is a move that must be
    // animated and followed by a pass over the field.
    if (movingBottom && movingBottom->execute(index()) != -1) {
        BlocksMoverDown::playAnimations({keep});
        fallPassAfterFreeing();
    }
    // Tried after the fall, so the bird is judged at the place it has reached. The static flag on
    // the next line then tells whether an activation took place.
    BlockActivator::activateBlockIfAvaible(keep);
    if (BlockActivator::isActivate) fallPassAfterFreeing();
    return false;
}

void Nestling::fallPassAfterFreeing() {
    auto field = Field::instance();
    if (!field || !field->movementLogic()) return;
    auto logic = field->movementLogic();
    logic->moveAllDown();
    // The shift to the left waits until the downward moves are finished.
    if (logic->allMovedToDown()) logic->moveAllLeft();
}

void Nestling::setActive() {
    isActive_ = true;
    // The algorithm slot is empty after destructor, so a late activation only sets the flag.
    if (activating_) activating_->execute(index());
}

bool Nestling::isActivateAvailable() {
    // The cage check comes first, so a caged bird is refused even where the base rule would accept
    // it.
    if (currentState()) return false;
    return ActivatedBlock::isActivateAvailable();
}

void Nestling::simpleGraphics() {
    drawSquare(0x333333);
}

void Nestling::play(const std::string& type, nlohmann::json params) {
    // The default argument is null; turning it into an object lets the lookups below work and
    // gives the tween an object to read.
    if (!params.is_object()) params = nlohmann::json::object();
    std::weak_ptr<Block> weak = self();
    if (type == AnimationType::FALL) {
        if (!fallAnimation) return onCompleteTypeAnimation(type);
        bool runAway = false;
        if (auto it = params.find("isRunAway"); it != params.end()) {
            runAway = it->is_boolean() && it->get<bool>();
            // The marker is meant for this method alone, so it is taken out before the parameters
            // go to the tween.
            params.erase(it);
        }
        fallAnimation->execute(
            self(),
            [weak, runAway] {
                auto b = std::static_pointer_cast<Nestling>(weak.lock());
                if (!b) return;
                // The same FALL type serves both the first move and the final run-off, and this
                // flag picks what follows. Without it the final run would lead to FREE again and
                // start the chain over.
                if (runAway)
                    b->onRunOffEnd();
                else
                    b->playAnimationByType(AnimationType::FREE);
            },
            &params);
        return;
    }
    if (type == AnimationType::FREE) {
        if (!freeAnimation) return onCompleteTypeAnimation(type);
        freeAnimation->execute(self(), [weak] {
            if (auto b = std::static_pointer_cast<Nestling>(weak.lock())) b->onFreeEnd();
        });
        return;
    }
    Block::play(type, std::move(params));
}

void Nestling::onFreeEnd() {
    auto keep = self();
    // The bird leaves the dancing list and the level's count before the last run, so neither waits
    // for that animation to end.
    DancingPetManager::remove(this);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::EGG_END_RUN, false,
        vexel::Payload(nlohmann::json{{"name", nestlingName_}, {"X", x()}, {"Y", y()}}));
    LevelCompleteSystem::removeNestling(keep);
    // Steps are the column plus one, which carries the bird past the left edge. For index 22 the
    // column is 22 % 9 = 4, giving 5 steps, an x of -45 and a duration of 15 times
    // ANIMATION_SPEED. Column 0 still gives one step.
    const int32_t steps = index() % 9 + 1;
    addAnimation(AnimationInfo(AnimationType::FALL, steps * Config::ANIMATION_SPEED * 3,
                               nlohmann::json{{"x", -9 * steps}}));
    playAnimationByType(AnimationType::FALL, nlohmann::json{{"isRunAway", true}});
}

void Nestling::onRunOffEnd() {
    // Removal from the parent may drop the last other owner, and the calls after it still use this
    // object.
    auto keep = self();
    // The payload is built from the bird, and stopRun needs the run clip, so both come before
    // destructor releases anything.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ANIMATION_COMPLETE, false,
                                                             payloadOf(*this));
    stopRun();
    removeFromParent();
    dispose();
    destructor();
}

Nestling::~Nestling() = default;

void Nestling::destructor() {
    // A second call returns here, so the clips and the base are torn down once.
    if (destroyed) return;
    // These two clips belong to this class and are released before the base clears its own slots.
    for (auto* slot : {&runAnimation_, &afraidAnimation_}) {
        if (*slot) (*slot)->destructor();
        slot->reset();
    }
    active_.clear();
    activating_.reset();
    ActivatedBlock::destructor();
}

}  // namespace nestora
