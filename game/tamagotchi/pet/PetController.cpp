/*
 * Runs the pet as a state machine whose current state lives in the model. The frame player calls
 * step(), which hands the frame to one handler; the handler moves the pet, checks named timers and
 * may set the state that acts from the next frame on. Input arrives between frames: scene touches
 * fill touchPoint_ and chasePoint_, and added items join itemQueue_, which is read while the pet
 * idles or sleeps. When an activity ends, getActualIdleState() decides between going to sleep and
 * idling. destroy() ends the work and leaves the model pointer null.
 */
#include "game/tamagotchi/pet/PetController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/figures/UserBoosters.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/tamagotchi/IPetFood.h"
#include "game/tamagotchi/IPetToy.h"
#include "game/tamagotchi/PetKinds.h"
#include "game/tamagotchi/PetStates.h"
#include "game/tamagotchi/TamagotchiEvent.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/GameRandom.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/events/EventType.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/runtime/Clock.h"

namespace nestora {

namespace {

// These names are keys into timers_.
const std::string WALK = "walk";
const std::string STOP_DANCING = "stopDancing";
const std::string RUN_TO_CURSOR = "runToCursor";
const std::string CURSOR_STOP_FOLLOW = "cursorStopFollow";
const std::string CURSOR_AWAY_DELAY = "cursorAwayDelay";
const std::string CURSOR_HAVE_REST = "cursorHaveRest";
const std::string STOP_SLEEPING = "stopSleeping";
const std::string SEEK_SLEEP = "seekSleep";

// Above its home's position the peacock sleeps 25 pixels, the owl 15.
constexpr double kPeacockSleepRaise = 25;
constexpr double kOtherSleepRaise = 15;
constexpr double kDanceChance = 0.25;

vexel::Rect stageBounds() {
    return {0, 0, Config::stageWidth, Config::stageHeight};
}

// Halves round upwards.
double rounded(double v) {
    // Unlike std::round, this takes -2.5 to -2; 2.5 still becomes 3.
    return std::floor(v + 0.5);
}

vexel::Point itemPosition(const PetController::Item& item) {
    return {item->x(), item->y()};
}

}  // namespace

PetController::PetController(std::shared_ptr<TamagotchiModel> model)
    : model_(std::move(model)), petBounds_(stageBounds()) {
    // The fallback model receives the stage bounds; a model passed in keeps its own until
    // setPetBounds is called.
    if (!model_) {
        model_ = std::make_shared<TamagotchiModel>();
        model_->setPetBounds(petBounds_);
    }
    itemAdded_ = model_->addEventListener(TamagotchiEvent::ITEM_ADDED, [this](const GameEvent& e) {
        if (const Item* item = e.data.ref<Item>(TamagotchiEvent::ITEM_REF)) trowItemForPet(*item);
    });
    // Clearing active halts the steps but not the timers, whose deadlines are absolute, so several
    // may be due on the first step afterwards.
    frame_ = FunctionHandle::of([this] {
        if (active) step();
    });
    EnterFramePlayer::addFunction(frame_);
    // The first sleep falls due 300 seconds after construction, not after the first step.
    randomTimeSet(SEEK_SLEEP, TIME_WITHOUT_SLEEP, TIME_WITHOUT_SLEEP);
}

PetController::~PetController() {
    // The frame callback captures this, so it must leave the player before the object goes.
    EnterFramePlayer::removeFunction(frame_);
}

void PetController::setPetBounds(const vexel::Rect& bounds) {
    petBounds_ = bounds;
    if (model_) model_->setPetBounds(bounds);
}

void PetController::setPetScene(const std::shared_ptr<vexel::DisplayNode>& scene) {
    if (scene == petScene_) return;
    sceneTouches_.reset();
    petScene_ = scene;
    if (!petScene_) return;
    sceneTouches_ = petScene_->addEventListener(
        vexel::EventType::Touch,
        vexel::EventDispatcher::typed<vexel::TouchEvent>([this](vexel::TouchEvent& e) { onSceneTouch(e); }));
}

void PetController::onSceneTouch(const vexel::TouchEvent& event) {
    const vexel::Touch* touch = event.getTouch(petScene_.get());
    if (!touch) {
        touchPoint_.reset();
        return;
    }
    const vexel::Point at = touch->getLocation(petScene_.get());
    // touchPoint_ says where the pet is being called to now, while chasePoint_ remembers the last
    // touch, even one outside the bounds, and is not cleared when the touch goes.
    touchPoint_ = at;
    chasePoint_ = at;
    const vexel::Rect& b = petBounds_;
    // Left and top edges count as inside, right and bottom as outside: with x 0 and width 100,
    // 99.9 is kept and 100 is dropped.
    if (at.x < b.x || at.x >= b.x + b.width || at.y < b.y || at.y >= b.y + b.height) touchPoint_.reset();
}

void PetController::initPetPosition() {
    if (!model_) return;
    const vexel::Point centre =
        correctInBoundsPoint({petBounds_.x + petBounds_.width / 2, petBounds_.y + petBounds_.height / 2});
    model_->setX(centre.x);
    model_->setY(centre.y);
}

vexel::Point PetController::correctInBoundsPoint(vexel::Point point) const {
    const vexel::Rect& b = petBounds_;
    point.x = std::max(b.x, std::min(point.x, b.x + b.width));
    point.y = std::max(b.y, std::min(point.y, b.y + b.height));
    return point;
}

// --- frames ---

void PetController::step() {
    // The model is null after destroy(); the step handlers and geometry helpers rely on this check
    // and do not repeat it.
    if (!model_) return;
    // Called before the state is read, so the handler is chosen on whatever this call leaves
    // behind.
    model_->invalidateAbilities();
    const std::string state = model_->state();
    if (PetStates::isIdle(state))
        stepIdle();
    else if (state == PetStates::WALKING)
        stepWalking();
    else if (state == PetStates::DANCING)
        stepDancing();
    else if (state == PetStates::PRE_FOLLOW_CURSOR)
        stepPreFollow();
    else if (state == PetStates::FOLLOW_CURSOR)
        stepFollow();
    else if (state == PetStates::GET_ITEM)
        stepGetItem();
    else if (state == PetStates::GO_TO_SLEEP)
        stepGoToSleep();
    else if (state == PetStates::SLEEP)
        stepSleep();
}

// The order sets the priority: a queued item first, then a walk that is due, then a touch to
// chase.
void PetController::stepIdle() {
    if (takeQueuedItem()) {
        // Dropping the walk timer makes the next idle spell draw a fresh wait of 10 to 45 seconds.
        randomTimeReset(WALK);
        model_->setState(PetStates::GET_ITEM);
        return;
    }
    if (!randomTimeIsSet(WALK)) randomTimeSet(WALK, WAIT_TO_WALK_MIN, WAIT_TO_WALK_MAX);
    if (randomTimeIsCompete(WALK)) {
        randomTimeReset(WALK);
        startWalkToRandomSpot();
        return;
    }
    // A rest timer that has run out stays set, so both tests are needed to tell a rest in progress
    // from one that is over.
    const bool resting = randomTimeIsSet(CURSOR_HAVE_REST) && !randomTimeIsCompete(CURSOR_HAVE_REST);
    if (touchPoint_ && !model_->isSad() && !resting && chaseDistance(touchPoint_)) {
        randomTimeReset(WALK);
        model_->setState(PetStates::PRE_FOLLOW_CURSOR);
    }
}

void PetController::stepWalking() {
    // A missing destination counts as distance 0, which ends the walk.
    const double distance = ptDestanation ? distanceTo(*ptDestanation) : 0;
    if (distance >= 1) {
        moveTowards(*ptDestanation, WALK_STEP);
        return;
    }
    const double r = GameRandom::cosmetic().unit();
    // About one walk in four ends in a dance, unless the pet is sad. getActualIdleState() is
    // called just when its result is used, because it can consume the sleep timer.
    model_->setState(r <= kDanceChance && !model_->isSad() ? PetStates::DANCING : getActualIdleState());
}

void PetController::stepDancing() {
    // Armed on the first dancing frame, so code that sets DANCING need not start a timer. Items
    // thrown meanwhile wait in the queue.
    if (!randomTimeIsSet(STOP_DANCING)) randomTimeSet(STOP_DANCING, DANCING_DURATION, DANCING_DURATION);
    if (!randomTimeIsCompete(STOP_DANCING)) return;
    randomTimeReset(STOP_DANCING);
    if (GameRandom::cosmetic().unit() <= kDanceChance)
        startWalkToRandomSpot();
    else
        model_->setState(getActualIdleState());
}

void PetController::stepPreFollow() {
    if (!randomTimeIsSet(RUN_TO_CURSOR))
        randomTimeSet(RUN_TO_CURSOR, CURSOR_PRE_RUN_WAIT, CURSOR_PRE_RUN_WAIT);
    if (!randomTimeIsCompete(RUN_TO_CURSOR)) return;
    randomTimeReset(RUN_TO_CURSOR);
    // The touch may have moved or gone during the two-second wait, so the distance is measured
    // again before the run.
    if (chaseDistance(touchPoint_)) {
        // Armed here because an unset timer never completes; it also overwrites the deadline left
        // by a run that ended in arrival.
        randomTimeSet(CURSOR_STOP_FOLLOW, CURSCHASE_DURATION, CURSCHASE_DURATION);
        model_->setState(PetStates::FOLLOW_CURSOR);
    } else {
        model_->setState(getActualIdleState());
    }
}

void PetController::stepFollow() {
    // The three-second grace period starts when the touch is lost, and the next line cancels it if
    // the touch returns in time.
    if (!touchPoint_ && !randomTimeIsSet(CURSOR_AWAY_DELAY))
        randomTimeSet(CURSOR_AWAY_DELAY, CURSOR_AWAY_WAIT, CURSOR_AWAY_WAIT);
    if (randomTimeIsSet(CURSOR_AWAY_DELAY) && touchPoint_) randomTimeReset(CURSOR_AWAY_DELAY);
    if (!chasePoint_ || randomTimeIsCompete(CURSOR_STOP_FOLLOW) || randomTimeIsCompete(CURSOR_AWAY_DELAY)) {
        randomTimeReset(CURSOR_STOP_FOLLOW);
        randomTimeReset(CURSOR_AWAY_DELAY);
        model_->setState(getActualIdleState());
        // For 30 seconds stepIdle() ignores touches, so the pet does not set off again at once.
        randomTimeSet(CURSOR_HAVE_REST, CURSORCHASE_REST, CURSORCHASE_REST);
        return;
    }
    const vexel::Point target = *chasePoint_;
    lookTowards(target);
    // The remembered point may lie outside the bounds; clamping stops the pet at the edge.
    moveTowards(target, WALK_STEP, true);
    // Arrival is tested against the live touch, so waiting at the edge for a lost one ends by
    // timer, not in a dance.
    if (touchPoint_ && arrivedAt(*touchPoint_)) {
        model_->setState(PetStates::DANCING);
        randomTimeReset(CURSOR_AWAY_DELAY);
        randomTimeSet(CURSOR_HAVE_REST, CURSORCHASE_REST, CURSORCHASE_REST);
    }
}

void PetController::stepGetItem() {
    if (!currentItem_) {
        model_->setState(getActualIdleState());
        return;
    }
    // Read anew on each frame, so the pet follows an item the player is dragging.
    const vexel::Point target = itemPosition(currentItem_);
    lookTowards(target);
    moveTowards(target, WALK_RUN);
    if (!arrivedAt(target)) return;
    // This copy keeps the item alive through its removal and use, whatever happens to currentItem_
    // meanwhile.
    const Item item = currentItem_;
    model_->removeItem(item);
    useItem(item);
    model_->setState(PetStates::DANCING);
    currentItem_.reset();
}

void PetController::stepGoToSleep() {
    const auto home = model_->getPetHomeCoordinates();
    if (!home) {
        // The sleep timer was reset when this state was chosen, so this call arms it for another
        // 300 seconds.
        model_->setState(getActualIdleState());
        return;
    }
    const double raise = model_->petSpecies == PetSpecies::PAVLIN ? kPeacockSleepRaise : kOtherSleepRaise;
    // A smaller y is higher on the screen: a home at y 400 puts the peacock at 375 and the owl at
    // 385.
    const vexel::Point target{home->x, home->y - raise};
    lookTowards(target);
    moveTowards(target, WALK_STEP);
    if (arrivedAt(target)) model_->setState(PetStates::SLEEP);
}

void PetController::stepSleep() {
    if (!randomTimeIsSet(STOP_SLEEPING)) randomTimeSet(STOP_SLEEPING, SLEEPING_DURATION, SLEEPING_DURATION);
    if (randomTimeIsCompete(STOP_SLEEPING)) {
        randomTimeReset(STOP_SLEEPING);
        // Left unset here; the 300 seconds start at the next getActualIdleState() call, once the
        // first activity after waking has ended.
        randomTimeReset(SEEK_SLEEP);
        startWalkToRandomSpot();
        return;
    }
    // An item wakes the pet before its 60 seconds are up.
    if (takeQueuedItem()) {
        randomTimeReset(STOP_SLEEPING);
        randomTimeReset(SEEK_SLEEP);
        model_->setState(PetStates::GET_ITEM);
    }
}

// Not a plain getter: it resets a due sleep timer or arms an unset one. Call it when the result
// becomes the new state, or a due sleep is lost.
std::string PetController::getActualIdleState() {
    if (randomTimeIsCompete(SEEK_SLEEP)) {
        randomTimeReset(SEEK_SLEEP);
        return PetStates::GO_TO_SLEEP;
    }
    if (!randomTimeIsSet(SEEK_SLEEP)) randomTimeSet(SEEK_SLEEP, TIME_WITHOUT_SLEEP, TIME_WITHOUT_SLEEP);
    return model_ ? model_->getActualIdleState() : PetStates::IDLE;
}

void PetController::startWalkToRandomSpot() {
    ptDestanation = randomSpot();
    model_->setState(PetStates::WALKING);
    lookTowards(*ptDestanation);
}

bool PetController::takeQueuedItem() {
    if (itemQueue_.empty()) return false;
    currentItem_ = itemQueue_.front();
    itemQueue_.pop_front();
    return true;
}

// --- items ---

bool PetController::trowItemForPet(const Item& item) {
    // The casts go across from the display node to the item's interface; a null item fails both
    // and is not queued.
    if (dynamic_cast<IPetFood*>(item.get()) || dynamic_cast<IPetToy*>(item.get())) itemQueue_.push_back(item);
    return false;
}

bool PetController::useItem(const Item& item) {
    if (!model_) return false;
    if (const auto* food = dynamic_cast<const IPetFood*>(item.get())) {
        model_->lastUsedItemType = TamagotchiModel::ITEM_TYPE_FOOD;
        model_->addHungerWithFood(*food);
        const std::string name = food->boosterType();
        // The id for the server is looked up before the local booster is deleted.
        const int32_t boosterId = UserBoosters::getBoosterIdByName(name);
        UserBoosters::deleteBoosterByName(name, 1, false);
        Connection::petGiveFood(model_->petID(), std::to_string(boosterId));
        return true;
    }
    if (const auto* toy = dynamic_cast<const IPetToy*>(item.get())) {
        model_->lastUsedItemType = TamagotchiModel::ITEM_TYPE_TOY;
        model_->addHappinessWithToy(*toy);
        const std::string name = toy->boosterType();
        const int32_t boosterId = UserBoosters::getBoosterIdByName(name);
        UserBoosters::deleteBoosterByName(name, 1, false);
        Connection::petGiveToy(model_->petID(), std::to_string(boosterId));
        return true;
    }
    return false;
}

void PetController::removeItemFromScene(const Item& item) {
    if (item) item->removeFromParent(true);
}

void PetController::destroy() {
    EnterFramePlayer::removeFunction(frame_);
    setPetScene(nullptr);
    itemAdded_.reset();
    model_.reset();
}

// --- timers ---

void PetController::randomTimeSet(const std::string& name, int32_t minSeconds, int32_t maxSeconds) {
    const double r = GameRandom::cosmetic().unit();
    // A wait of 10 to 45 seconds with a draw of 0.5 gives 27.5, stored as now + 27500 ms. Equal
    // limits give a fixed wait but still take one draw from the stream.
    const double seconds = r * (maxSeconds - minSeconds) + minSeconds;
    timers_[name] = vexel::clock().nowMs() + static_cast<int64_t>(std::trunc(seconds * 1000));
}

void PetController::randomTimeReset(const std::optional<std::string>& name) {
    if (name)
        timers_[*name] = 0;
    else
        timers_.clear();
}

bool PetController::randomTimeIsSet(const std::string& name) const {
    const auto it = timers_.find(name);
    return it != timers_.end() && it->second > 0;
}

bool PetController::randomTimeIsCompete(const std::string& name) const {
    // An unset timer is not complete; testing that first also keeps at() from throwing on an
    // unknown name.
    return randomTimeIsSet(name) && vexel::clock().nowMs() >= timers_.at(name);
}

// --- geometry ---

vexel::Point PetController::randomSpot() {
    vexel::Random& random = GameRandom::cosmetic();
    const double r1 = random.unit();
    const double r2 = random.unit();
    return {std::trunc(r1 * petBounds_.width + petBounds_.x),
            std::trunc(r2 * petBounds_.height + petBounds_.y)};
}

double PetController::distanceTo(const vexel::Point& target) const {
    return std::hypot(target.x - model_->x(), target.y - model_->y());
}

bool PetController::chaseDistance(const std::optional<vexel::Point>& target) const {
    if (!target) return false;
    const double d = distanceTo(*target);
    // Both limits are included: a touch 30 across and 40 down is exactly 50 away and starts a
    // chase, while a nearer one does not.
    return d >= CURSORCHASE_AREA_MIN && d <= CURSORCHASE_AREA_MAX;
}

void PetController::lookTowards(const vexel::Point& target) {
    // A target straight above or below counts as left.
    model_->setLookDirection(target.x > model_->x() ? 1 : -1);
}

void PetController::moveTowards(const vexel::Point& target, double speed, bool clampIntoBounds) {
    // The last step is shortened to the distance left, so the pet does not overshoot: 2 pixels
    // away at speed 3, it moves 2. At distance 0 it stays put.
    const double step = std::min(distanceTo(target), speed);
    const double angle = std::atan2(target.y - model_->y(), target.x - model_->x());
    vexel::Point next{model_->x() + std::cos(angle) * step, model_->y() + std::sin(angle) * step};
    if (clampIntoBounds) next = correctInBoundsPoint(next);
    model_->setX(next.x);
    model_->setY(next.y);
}

bool PetController::arrivedAt(const vexel::Point& target) const {
    // The sine and cosine leave small fractions, so positions are compared as whole pixels.
    return rounded(model_->x()) == rounded(target.x) && rounded(model_->y()) == rounded(target.y);
}

}  // namespace nestora
