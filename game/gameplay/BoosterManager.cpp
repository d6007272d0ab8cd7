/*
 * Carries a booster from the tap on its button to the point where its effect is applied. A tap
 * opens the using panel, whose "init" callback sets up cursor, hit area and animation controller;
 * touches then re-aim them, and "apply" or "hide" ends the session. The panel held in the shared
 * state is the sign that a booster is armed, and it carries the booster's name and the selected
 * cell, so many helpers read it and must run while it is set. init() and destroy() bracket a
 * level.
 */
#include "game/gameplay/BoosterManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "game/config/AmuletType.h"
#include "game/config/BoosterType.h"
#include "game/config/SoundNames.h"
#include "game/events/EngineEvents.h"
#include "game/events/GameEvent.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/figures/Userlevels.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/BlocksHighlighter.h"
#include "game/gameplay/BoosterManagerState.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/HintMouseOver.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/algorithms/Finding/FindingForAllVisibleAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForBallAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForNippersAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForSpringAlgorithm.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/Stone.h"
#include "game/gameplay/blocks/StoneManyColor.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/MenuOutOfCombinations.h"
#include "game/gui/dialogs/MenuYesNo.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/gui/game/boosters/BlockAnimated.h"
#include "game/gui/game/boosters/BoosterAnimation.h"
#include "game/gui/game/boosters/BoosterCursor.h"
#include "game/gui/game/boosters/KeyFx.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/GameRandom.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "game/utils/SoundManager.h"
#include "game/utils/SpritesUtils.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/Tween.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/Stage.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

// A static object registers the reset at start-up, so a test run reaches this class without naming
// it.
const vexel::TestReset resetsBoosterManager{vexel::ResetStage::Services, &BoosterManager::resetForTests};

constexpr int32_t W = static_cast<int32_t>(Config::FIELD_SIZE);
constexpr double CELL = Config::CELL_SIZE;

VexelGlobalEventDispatcher& bus() {
    return VexelGlobalEventDispatcher::instance();
}

bool fieldScrolls() {
    auto field = Field::instance();
    return field && field->isPlayFieldUpAnimation();
}

bool isCloudType(const std::string& type) {
    return type == BoosterType::PETARD || type == BoosterType::ROCKET;
}

// These aim at a single cell, while the clouds aim at a column. STEP_CANCEL is in neither group,
// so it can be applied without a target.
bool isOneCellType(const std::string& type) {
    return type == BoosterType::PICK || type == BoosterType::BALL || type == BoosterType::NIPPERS ||
           type == BoosterType::KEY || type == BoosterType::SPRING || type == BoosterType::RAINBOW;
}

bool strengthened() {
    return UserAmuletes::ownsAmulet(AmuletType::STRENGTHENING);
}

/// Whether a node of that class lies anywhere below the container.
template <class T>
bool onDisplayList(const vexel::DisplayNode* node) {
    // Searches depth first and counts the given node itself as a match.
    if (!node) return false;
    if (dynamic_cast<const T*>(node)) return true;
    if (const auto* group = dynamic_cast<const vexel::DisplayGroup*>(node))
        for (const auto& child : group->children())
            if (onDisplayList<T>(child.get())) return true;
    return false;
}

double distance(vexel::Point a, vexel::Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

BoosterManager::State& BoosterManager::state() {
    // Built on first use, so the state does not depend on the order in which static objects of
    // other files are set up.
    static State s;
    return s;
}

// ----- lifecycle

void BoosterManager::init() {
    auto& s = state();
    // An engaged, empty list during a level, as opposed to the empty optional that destroy()
    // leaves.
    s.steps = std::vector<Snapshot>{};
    s.movesBought = false;
    s.resize =
        bus().addEventListener(EngineEvents::STAGE_RESIZED, [](const GameEvent&) { onStageResized(); });
    s.movesBoughtSub = bus().addEventListener(EngineEvents::BUY_MOVES_RESULT, [](const GameEvent& e) {
        const auto& data = e.data.data;
        // The object check comes first because value() throws on JSON that is not an object.
        if (data->is_object() && data->value("isBuy", false)) onMovesBought();
    });
}

void BoosterManager::destroy() {
    auto& s = state();
    s.resize.reset();
    s.movesBoughtSub.reset();
    s.lastMoveCount = 0;
    s.steps.reset();
    s.movesBought = false;
    // The controller is moved out of the state before it is destroyed, so code called from its
    // destroy() finds none there.
    if (auto controller = std::move(s.controller)) controller->destroy();
    s.controller.reset();
    // Clips of boosters already disarmed may still be running. The list is emptied before the
    // walk, so a controller that leads back into this class cannot disturb the loop.
    for (const auto& weak : std::exchange(s.playingOn, {}))
        if (auto controller = weak.lock()) controller->destroy();
    if (auto bounce = std::move(s.bounce)) bounce->destructor();
    s.bounce.reset();
    // A key effect cut off by the level's end must not leave its chains listed (nor key-block
    // mode on) for the next level.
    KeyFx::resetRegistries();
    animationNotBooster = false;
    // The state is cleared directly and not through setActiveBooster(nullptr), which would start
    // the idle hint's wait again while the level is going away.
    if (auto panel = std::move(s.panel)) {
        s.panel.reset();
        panel->removeFromParent(false);
        if (!panel->isDestroyed()) panel->destructor();
    }
    stopGlide();
    if (s.highlight) s.highlight->cancel();
    s.highlight.reset();
    removeCloudHitArea();
}

void BoosterManager::resetForTests() {
    auto& s = state();
    if (s.controller) s.controller->destroy();
    for (const auto& weak : s.playingOn)
        if (auto controller = weak.lock()) controller->destroy();
    // The glide, the delayed highlight and the hit area are also known to the animator or their
    // parent, so they are withdrawn there first; replacing the state just drops this class's
    // pointers.
    if (s.glide) vexel::Animator::shared().remove(s.glide.get());
    if (s.highlight) s.highlight->cancel();
    if (s.hitArea) s.hitArea->removeFromParent(true);
    if (s.panel && !s.panel->isDestroyed()) {
        s.panel->removeFromParent(false);
        s.panel->destructor();
    }
    s = State{};
    animationNotBooster = false;
    useFreeTutorialBooster = false;
}

void BoosterManager::onStageResized() {
    // The aiming rectangle is measured once, when the booster is armed, and holds stage
    // coordinates. A resize makes it stale, so the booster is disarmed and not re-laid.
    if (state().panel) setSavedBooster(std::nullopt);
}

// ----- arming

void BoosterManager::onBoosterTouch(const std::string& type) {
    auto& s = state();
    const bool outOfCombinations = onDisplayList<MenuOutOfCombinations>(Config::vexelStage.get());
    auto field = Field::instance();
    // A paused level ignores the tap, with two exceptions: an open panel, so that the booster can
    // still be cancelled, and the out-of-combinations menu.
    if (Config::isIngame && field && field->pause() && !s.panel && !outOfCombinations) return;
    if (s.panel) {
        // Read before the disarm, because the name comes from the panel that the next call clears.
        const std::string armed = savedBooster().value_or("");
        setSavedBooster(std::nullopt);
        bus().dispatchEventWith(EngineEvents::CANCELED_BOOSTER, false,
                                vexel::Payload(nlohmann::json{{"type", armed}}));
        // While a booster is armed, a tap on any button just cancels it; arming another takes a
        // second tap.
        return;
    }
    if (Config::isIngame && !isBoosterAvailable(type)) return;
    int32_t count = 0;
    // A type the lookup rejects with an exception counts as not owned and goes on to the shop
    // branch.
    try {
        count = UserBoosters::getCountByName(type);
    } catch (const std::exception&) {
        count = 0;
    }
    // Outside a level the stock does not matter: a player holding 3 is still sent to the purchase.
    // The free tutorial flag skips both tests.
    if ((count <= 0 || !Config::isIngame) && !useFreeTutorialBooster) {
        buyBoosterInShop(type, outOfCombinations ? Connection::BUY_FROM_BOOSTER_NO_COMBIBNATIONS
                                                 : Connection::BUY_FROM_BOOSTER_INGAMEPANEL);
        return;
    }
    bus().dispatchEventWith(EngineEvents::ACTIVATING_BOOSTER, false,
                            vexel::Payload(nlohmann::json{{"type", type}}));
    readyBoosterSound(type);
    openPanel(type, false);
}

void BoosterManager::buyBoosterInShop(const std::string& type, const std::string& reason) {
    auto field = Field::instance();
    // The shop dialog is opened when a level is loaded; elsewhere the request goes out as an
    // event.
    if (field && field->levelInfo()) {
        auto record = std::make_shared<DialogData>();
        record->boosterName = type;
        record->reason = reason;
        DisplayManager::openDialog(DisplayManager::SHOW_SHOP_BOOSTER, record);
        return;
    }
    bus().dispatchEventWith(EngineEvents::BUY_BOOSTER, false, vexel::Payload(nlohmann::json{{"type", type}}));
}

void BoosterManager::openPanel(const std::string& type, bool isSpecBlock) {
    auto record = std::make_shared<DialogData>();
    record->boosterName = type;
    record->isSpecBlock = isSpecBlock;
    record->callback = [](const std::string& action) {
        // The "init" action comes while the panel is not yet in the state, so it is fetched from
        // MenuYesNo::opening(); the other actions work on the stored one.
        onActiveBoosterCallback(action, action == "init" ? MenuYesNo::opening() : nullptr);
    };
    DisplayManager::openDialog(DisplayManager::SHOW_INGAME_BOOSTER_USING, record);
}

std::optional<std::string> BoosterManager::savedBooster() {
    const auto& panel = state().panel;
    if (!panel) return std::nullopt;
    return panel->boosterName();
}

// A type opens the panel, and the state changes when that panel reports "init", not here. An empty
// value disarms. The request can be refused, so a caller that depends on it has to look at
// savedBooster() afterwards, as launchAutoRocket() does.
void BoosterManager::setSavedBooster(const std::optional<std::string>& type) {
    auto& s = state();
    if (type) {
        // A cloud aims at columns of a resting field, so it is refused while the field scrolls.
        if (isCloudType(*type) && fieldScrolls()) return;
        readyBoosterSound(*type);
        openPanel(*type, animationNotBooster);
        return;
    }
    if (!s.panel) return;
    hideSavedBooster(true);
    if (!VersionGame::MOBILE) BoosterCursor::destroy();
    // A nested disarm (the panel's "hide") may have cleared it already.
    if (s.panel) setActiveBooster(nullptr);
}

const std::shared_ptr<MenuYesNo>& BoosterManager::activeBooster() {
    return state().panel;
}

// The switch that keeps the idle hint in step with the panel: a shown hint is taken away and its
// wait stopped while a booster is armed, and the wait starts again on disarm.
void BoosterManager::setActiveBooster(const std::shared_ptr<MenuYesNo>& panel) {
    state().panel = panel;
    if (panel) {
        if (BlocksHighlighter::isHighlight()) BlocksHighlighter::removeHighlight();
        BlocksHighlighter::pause();
    } else {
        BlocksHighlighter::go();
    }
}

std::shared_ptr<BoosterAnimation> BoosterManager::currentAnimationPlaying() {
    return state().controller;
}

std::shared_ptr<BlockAnimated> BoosterManager::targetBounce() {
    return state().bounce;
}

std::shared_ptr<vexel::DisplayGroup> BoosterManager::cloudHitArea() {
    return state().hitArea;
}

bool BoosterManager::cursorGliding() {
    const auto& glide = state().glide;
    // A finished tween stays in the state until the next glide or stop, so its presence alone does
    // not mean movement.
    return glide && !glide->isComplete();
}

void BoosterManager::readyBoosterSound(const std::string& type) {
    static const std::map<std::string, std::string> sounds{
        {BoosterType::PICK, SoundNames::READY_SPOON},
        {BoosterType::BALL, SoundNames::READY_BALLS},
        {BoosterType::NIPPERS, SoundNames::READY_BRUSH},
        {BoosterType::KEY, SoundNames::READY_KEY},
        {BoosterType::SPRING, SoundNames::READY_MARSHMELOW},
        {BoosterType::RAINBOW, SoundNames::READY_RAINBOW},
        {BoosterType::PETARD, SoundNames::CLOUD_READY},
        {BoosterType::ROCKET, SoundNames::CLOUD_READY},
        {BoosterType::STEP_CANCEL, SoundNames::READY_TIME}};
    // A type outside the table stays silent; both clouds share one sound.
    if (auto it = sounds.find(type); it != sounds.end()) SoundManager::playSound(it->second);
}

// ----- the panel's callback

void BoosterManager::onActiveBoosterCallback(const std::string& action,
                                             const std::shared_ptr<MenuYesNo>& panel) {
    if (action == "init") {
        if (panel) initPanel(panel);
    } else if (action == "hide") {
        if (TutorialBase::instance) TutorialBase::instance->closeTutorial(true);
        setSavedBooster(std::nullopt);
    } else if (action == "apply") {
        // Taken by reference, so reset() clears the pointer in the state and not a copy. The
        // bouncing copy ends before the effect starts.
        if (auto& bounce = state().bounce) {
            bounce->die();
            bounce.reset();
        }
        applyBoosterAction();
    }
}

// Arms the booster in a fixed order: panel into the state, hit area, cursor, first aim, then the
// controller. Each step reads what the earlier ones stored.
void BoosterManager::initPanel(const std::shared_ptr<MenuYesNo>& panel) {
    auto& s = state();
    // Must come first: savedBooster(), validCells() and selectedBlockIndex() all read the panel
    // from the state.
    setActiveBooster(panel);
    if (Config::vexelStage) Config::vexelStage->addChild(panel->boosterCursor());
    if (!IngameWindow::gameContainer()) return;
    const std::string type = panel->boosterName().value_or("");
    if (!VersionGame::MOBILE) BoosterCursor::create(type);
    const vexel::Rect rect = aimingRect();
    // Clouds get the hit area on each platform, since they follow the finger by column; in the
    // browser build the other boosters need it too. It has to exist before cloudCursorY() is read,
    // which returns 0 without it.
    if (isCloudType(type) || !VersionGame::MOBILE) createCloudHitArea(rect);
    auto cursor = panel->boosterCursor();
    // Starting from the middle of the field makes the first search settle on the valid cell
    // closest to the centre.
    cursor->setPosition(rect.x + std::floor(rect.width / 2), rect.y + std::floor(rect.height / 2));
    if (isCloudType(type)) {
        cursor->setY(cloudCursorY());
        // A cloud stays on the top edge of the field and moves sideways, so y is fixed and left
        // out of the search.
        moveBoosterCursorToNearestBlock(-1, true, false, 0, cloudCursorY());
    } else {
        moveBoosterCursorToNearestBlock();
    }
    // When no valid cell was found, a block of the field stands in, so the controller still has a
    // target.
    if (selectedBlockIndex() == -1 && (isCloudType(type) || isOneCellType(type))) {
        auto field = Field::instance();
        auto any = field ? field->getAnyBlock() : nullptr;
        if (!any) {
            // Without a block there is nothing to aim at. The disarm goes through the animator
            // with no delay, because this code runs inside the panel's own "init" callback.
            s.disarm = vexel::Animator::shared().delayCall([] { delAnimationBooster(); }, 0);
            return;
        }
        setSelectedBlockIndex(any->index());
    }
    auto field = Field::instance();
    const int32_t selected = selectedBlockIndex();
    BoosterAnimation::Params params;
    params.target = field && selected >= 0 ? field->blockAt(selected) : nullptr;
    // Once the controller is in the state, cursorPosition() and moveCursorTo() act on it and no
    // longer on the panel's cursor, hence the copy of the cursor's place below.
    s.controller = std::make_shared<BoosterAnimation>(type, std::move(params), false);
    s.controller->setX(cursor->x());
    s.controller->setY(isCloudType(type) ? cloudCursorY() : cursor->y());
    if (isCloudType(type)) {
        if (s.bounce) {
            s.bounce->die();
            s.bounce.reset();
        }
        // Aimed a second time because the first pass ran before the controller existed, and
        // handToController() returned without giving it the two columns to preview.
        moveBoosterCursorToNearestBlock(-1, true, false, 0, cloudCursorY());
    }
}

// ----- aiming

vexel::Rect BoosterManager::aimingRect() {
    auto layer = IngameWindow::getAnimationLayer();
    // Without a layer the rectangle has no size; columnDrag() checks for that before dividing.
    if (!layer) return {};
    const vexel::Point origin = layer->localToGlobal({0, 0});
    // Stage pixels: 9 cells of 70 at an active scale of 0.5 give a side of 315. The browser build
    // multiplies the scales found up the display tree instead, so width and height may differ
    // there.
    double w = W * CELL * FieldContainer::activeScale;
    double h = w;
    if (!VersionGame::MOBILE) {
        const vexel::Point scale = SpritesUtils::getScaleRecursive(layer.get());
        w = W * CELL * Config::ingameScle * scale.x;
        h = W * CELL * Config::ingameScle * scale.y;
    }
    return {origin.x, origin.y, w, h};
}

double BoosterManager::cloudCursorY() {
    return state().hitArea ? state().hitRect.y : 0;
}

void BoosterManager::createCloudHitArea(const vexel::Rect& rect) {
    // Removing the old area first keeps repeated arming from stacking two of them over the field.
    removeCloudHitArea();
    auto& s = state();
    s.hitRect = rect;
    s.hitArea = std::make_shared<vexel::DisplayGroup>();
    s.hitArea->setName("BOOSTER_HIT_AREA");
    s.hitArea->setPosition(rect.x, rect.y);
    auto quad = std::make_shared<vexel::ColorQuad>(rect.width, rect.height, 0x000000);
    // Nearly clear rather than clear: the display list hit-tests nothing at opacity 0.
    quad->setAlpha(0.001);
    s.hitArea->addChild(quad);
    s.hitTouches =
        s.hitArea->addEventListener(vexel::EventType::Touch, [](vexel::Event& e) { secondTouchHandler(e); });
    if (Config::vexelStage) Config::vexelStage->addChild(s.hitArea);
}

void BoosterManager::removeCloudHitArea() {
    auto& s = state();
    // The listener goes before the group, and the group is held in a local, so it stays alive
    // until it has left the stage.
    s.hitTouches.reset();
    if (!s.hitArea) return;
    auto area = std::move(s.hitArea);
    s.hitArea.reset();
    area->removeFromParent(true);
}

bool BoosterManager::useCurrentFieldStoneEffect() {
    const auto type = savedBooster();
    return type && isOneCellType(*type);
}

bool BoosterManager::isActiveBoosterIsCloud() {
    const auto type = savedBooster();
    return type && isCloudType(*type);
}

// Keeps a two-column cloud inside the field: with the amulet and a width of 9, columns 0 to 7 stay
// and 8 becomes 7. Without it the column is unchanged.
int32_t BoosterManager::cloudColumn(int32_t column) {
    if (strengthened()) return std::min(column, W - 2);
    return column;
}

// The cells the armed booster may aim at. It depends on the armed type, so it is empty without a
// panel; the step cancel has no target and gets none either.
std::vector<int32_t> BoosterManager::validCells() {
    const auto type = savedBooster();
    if (!type || *type == BoosterType::STEP_CANCEL || !Field::instance()) return {};
    std::vector<int32_t> cells;
    if (auto found = FindingForAllVisibleAlgorithm().execute(-1, -1, *type))
        for (const auto& entry : *found) cells.push_back(entry.blocksIndex);
    return cells;
}

// Returns one slot per window row, holding the column's block or null, so the position in the list
// is the row. With width 9 and begin() 18, cell 38 of column 2 goes to slot (38 - 18) / 9 = 2. A
// column past the edge gives all nulls.
std::vector<std::shared_ptr<Block>> BoosterManager::getRowsNumbersOfNonEmptyBlocks(int32_t column) {
    std::vector<std::shared_ptr<Block>> rows(W);
    auto field = Field::instance();
    if (!field || column < 0 || column >= W) return rows;
    const int32_t limit = std::min(field->begin() + W * W, field->end());
    for (int32_t i = field->begin() + column; i < limit; i += W) {
        auto block = field->blockAt(i);
        if (block && block->isDeletingAvailable(BoosterType::PETARD)) rows[(i - field->begin()) / W] = block;
    }
    return rows;
}

// The place of whatever stands for the cursor now: the controller while it is active, otherwise
// the panel's cursor. moveCursorTo() chooses in the same order, and the two have to agree, or a
// glide would read one object and move the other.
vexel::Point BoosterManager::cursorPosition() {
    auto& s = state();
    if (s.controller && !s.controller->almostDead()) return {s.controller->x(), s.controller->y()};
    if (s.panel) return {s.panel->boosterCursor()->x(), s.panel->boosterCursor()->y()};
    return {};
}

void BoosterManager::moveCursorTo(vexel::Point point) {
    auto& s = state();
    if (s.controller && !s.controller->almostDead()) {
        s.controller->setX(point.x);
        s.controller->setY(point.y);
    } else if (s.panel) {
        s.panel->boosterCursor()->setPosition(point.x, point.y);
    }
}

void BoosterManager::stopGlide() {
    auto& s = state();
    if (s.glide) vexel::Animator::shared().remove(s.glide.get());
    s.glide.reset();
}

// Ends the running glide before starting a new one, so two tweens do not pull at the cursor. The
// time follows the distance but has a lower bound: at 1000 pixels a second and a minimum of 0.1,
// 300 pixels take 0.3 s and 20 pixels take 0.1 s.
void BoosterManager::glideCursorTo(vexel::Point point) {
    stopGlide();
    auto& s = state();
    const vexel::Point from = cursorPosition();
    const double seconds = std::max(MIN_GLIDE_SECONDS, distance(from, point) / CURSOR_SPEED);
    // The tween gets a weak pointer to the object it moves, so the glide does not keep a discarded
    // controller or cursor alive. With neither there is nothing to move.
    std::shared_ptr<void> lifetime;
    if (s.controller && !s.controller->almostDead())
        lifetime = s.controller;
    else if (s.panel)
        lifetime = s.panel->boosterCursor();
    if (!lifetime) return;
    auto tween =
        vexel::Tween::create(std::weak_ptr<void>(lifetime), seconds * 1000, vexel::Transition::EaseOutQuad);
    // The axes run as two separate animations; each setter reads the other coordinate afresh, so
    // one does not undo the other's progress.
    tween->animate([] { return cursorPosition().x; },
                   [](double v) {
                       moveCursorTo({v, cursorPosition().y});
                   },
                   point.x);
    tween->animate([] { return cursorPosition().y; },
                   [](double v) {
                       moveCursorTo({cursorPosition().x, v});
                   },
                   point.y);
    s.glide = tween;
    vexel::Animator::shared().add(tween);
}

// Repeats the formula used in glideCursorTo(); a change to one belongs in both.
double BoosterManager::glideSeconds(vexel::Point from, vexel::Point to) {
    return std::max(MIN_GLIDE_SECONDS, distance(from, to) / CURSOR_SPEED);
}

void BoosterManager::handToController(int32_t cell, bool withPreview) {
    auto& s = state();
    if (!s.controller) return;
    if (withPreview) {
        // The preview is built for a column and its right neighbour. Past the edge the neighbour
        // comes back as empty rows, which clears the second preview.
        const int32_t column = cloudColumn(cell % W);
        s.controller->setDestroyableIndexes(getRowsNumbersOfNonEmptyBlocks(column), 0);
        s.controller->setDestroyableIndexes(getRowsNumbersOfNonEmptyBlocks(column + 1), 1);
    }
    auto field = Field::instance();
    if (field) s.controller->updateTargetBlock(field->blockAt(cell));
}

// Selects the valid cell closest to the cursor and moves the cursor there. A time of -1 jumps;
// other values glide, with the length set by the distance. An axis switched off is replaced by the
// given constant on both sides, so it drops out of the comparison: a cloud at x 140 between
// centres 100 and 170 takes 170, being 30 away and not 40.
void BoosterManager::moveBoosterCursorToNearestBlock(double time, bool useX, bool useY, double x0,
                                                     double y0) {
    const auto cells = validCells();
    auto field = Field::instance();
    if (cells.empty() || !field) return;
    vexel::Point reference = cursorPosition();
    if (!useX) reference.x = x0;
    if (!useY) reference.y = y0;
    int32_t best = -1;
    vexel::Point bestCentre{};
    double bestDistance = 0;
    for (int32_t cell : cells) {
        auto block = field->blockAt(cell);
        auto centre = stageCoord({CELL / 2, CELL / 2}, block.get());
        // A cell whose block is null has no stage position and is passed over.
        if (!centre) continue;
        if (!useX) centre->x = x0;
        if (!useY) centre->y = y0;
        const double d = distance(*centre, reference);
        // The strict comparison keeps the earlier cell when two are equally near.
        if (best == -1 || d < bestDistance) {
            best = cell;
            bestCentre = *centre;
            bestDistance = d;
        }
    }
    if (best == -1) return;
    setSelectedBlockIndex(best);
    handToController(best, true);
    vexel::Point target = bestCentre;
    // A strengthened cloud aimed at the last column covers the last two, so the cursor goes to the
    // left one. With width 630 at x 0, column 8 becomes 7 and the cursor stands at 7.5 * 70 = 525.
    if (isActiveBoosterIsCloud() && strengthened() && best % W == W - 1) {
        const vexel::Rect& rect = state().hitRect;
        target.x = rect.x + (cloudColumn(best % W) + 0.5) * (rect.width / W);
    }
    if (time == -1)
        moveCursorTo(target);
    else
        glideCursorTo(target);
}

// Follows the finger by whole columns: the stage position is made local to the hit area, divided
// by the column width and rounded down. With columns of 70, a local x of 255 gives column 3, whose
// centre is 245.
void BoosterManager::columnDrag(double stageX, double row) {
    auto& s = state();
    if (!s.hitArea) return;
    const double columnWidth = s.hitRect.width / W;
    if (columnWidth <= 0) return;
    const double local = s.hitArea->globalToLocal({stageX, row}).x;
    // The clamp lets a finger slide past either side of the field and still hold the outermost
    // column.
    int32_t column = std::clamp(static_cast<int32_t>(std::floor(local / columnWidth)), 0, W - 1);
    column = cloudColumn(column);
    moveCursorTo({s.hitRect.x + column * columnWidth + columnWidth / 2, row});
    if (!s.controller) return;
    handToController(column, true);
    // On mobile the selection stays as it was during the drag; it is set on release, when
    // secondTouchHandler() snaps to the nearest cell.
    if (!VersionGame::MOBILE) setSelectedBlockIndex(column);
}

// Tests the finger against the stage box of each valid cell. Outside them the previous selection
// stays, so the booster keeps a target while the finger crosses a gap.
void BoosterManager::selectUnderFinger(vexel::Point point) {
    auto& s = state();
    auto field = Field::instance();
    if (!s.controller || !field || field->isPlayFieldUpAnimation()) return;
    for (int32_t cell : validCells()) {
        auto block = field->blockAt(cell);
        auto from = stageCoord({0, 0}, block.get());
        auto to = stageCoord({CELL, CELL}, block.get());
        if (!from || !to) continue;
        // The right and lower edges are excluded, so a point on a shared border belongs to one
        // cell: with a box from 70 to 140, x 140 falls to the next one.
        if (point.x >= from->x && point.y >= from->y && point.x < to->x && point.y < to->y) {
            setSelectedBlockIndex(cell);
            s.controller->updateTargetBlock(block);
            return;
        }
    }
}

// The two builds differ at the end of a touch. On mobile, lifting the finger just settles the
// cursor on the nearest target and the panel's button applies; in the browser build hovering
// already aims, and a click applies at once.
void BoosterManager::secondTouchHandler(vexel::Event& event) {
    auto* touchEvent = dynamic_cast<vexel::TouchEvent*>(&event);
    if (!touchEvent || !state().panel) return;
    const vexel::Touch* touch = nullptr;
    // The first touch that is not resting decides, so a second finger lying still on the field
    // does not block the aiming one.
    for (const auto& t : touchEvent->touches())
        if (t.phase != vexel::TouchPhase::Stationary) {
            touch = &t;
            break;
        }
    if (!touch) return;
    const std::string type = savedBooster().value_or("");
    const vexel::Point point{touch->globalX, touch->globalY};
    const bool cloud = isCloudType(type);
    const bool browser = !VersionGame::MOBILE;
    const bool aims = touch->phase == vexel::TouchPhase::Began || touch->phase == vexel::TouchPhase::Moved ||
                      (browser && touch->phase == vexel::TouchPhase::Hover);
    if (aims) {
        if (cloud) {
            columnDrag(point.x, cloudCursorY());
        } else {
            moveCursorTo(point);
            if (isOneCellType(type)) selectUnderFinger(point);
        }
        return;
    }
    if (touch->phase != vexel::TouchPhase::Ended) return;
    if (!browser) {
        if (cloud) {
            moveBoosterCursorToNearestBlock(0, true, false, 0, cloudCursorY());
        } else {
            // The cursor goes to the release point first, because the search measures from the
            // cursor's place.
            moveCursorTo(point);
            moveBoosterCursorToNearestBlock(0);
        }
        return;
    }
    // A copy of the pointer keeps the panel alive through the apply call below, which can clear
    // the one in the state.
    auto panel = state().panel;
    if (!panel || fieldScrolls()) return;
    // Under a shown tutorial shade the player applies through the panel's apply button.
    if (auto* tutorial = TutorialBase::instance; tutorial && !tutorial->emptyMask() && !tutorial->hitState())
        return;
    // A one-cell booster must be clicked on a valid cell; elsewhere the click does nothing. The
    // other types accept a click anywhere in the hit area.
    if (isOneCellType(type)) {
        const auto cells = validCells();
        auto field = Field::instance();
        const bool onValid = std::any_of(cells.begin(), cells.end(), [&](int32_t cell) {
            auto block = field->blockAt(cell);
            auto from = stageCoord({0, 0}, block.get());
            auto to = stageCoord({CELL, CELL}, block.get());
            return from && to && point.x >= from->x && point.y >= from->y && point.x < to->x &&
                   point.y < to->y;
        });
        if (!onValid) return;
        // Snaps cursor and selection to the clicked cell first, since the apply reads its target
        // from the panel.
        moveBoosterCursorToNearestBlock();
    }
    panel->applyBoosterActionClicked();
}

// ----- selection, highlight and hiding

int32_t BoosterManager::selectedBlockIndex() {
    const auto& panel = state().panel;
    // The index lives on the panel, so it vanishes with it; -1 stands for no selection.
    return panel ? panel->blockIndex : -1;
}

// Moves the selection and its bouncing copy together. With -1 it closes the copy but leaves the
// panel's blockIndex as it is; code that wants the index gone sets it itself, as
// animationVisible() does.
void BoosterManager::setSelectedBlockIndex(int32_t index) {
    auto& s = state();
    if (index == -1) {
        if (s.bounce) s.bounce->close();
        s.bounce.reset();
        return;
    }
    // Drag events repeat the same cell many times; leaving here keeps the bounce from restarting
    // each time.
    if (!s.panel || s.panel->blockIndex == index) return;
    if (s.bounce) s.bounce->close();
    s.bounce.reset();
    // During a scroll the old bounce is closed, but no new index is taken.
    if (fieldScrolls()) return;
    s.panel->blockIndex = index;
    auto field = Field::instance();
    auto block = field ? field->blockAt(index) : nullptr;
    if (useCurrentFieldStoneEffect() && block &&
        (dynamic_cast<Stone*>(block.get()) || dynamic_cast<StoneManyColor*>(block.get()))) {
        // The copy is made for the two stone classes and for one-cell boosters; create() may give
        // none, so the result is tested.
        s.bounce = BlockAnimated::create(block);
        if (s.bounce) s.bounce->showOnField();
    }
    scheduleHighlight();
}

void BoosterManager::scheduleHighlight() {
    auto& s = state();
    // Each new selection restarts the delay, so the highlight appears after the aim has rested on
    // one cell.
    if (s.highlight) s.highlight->cancel();
    s.highlight = vexel::Animator::shared().delayCall([] { showHighlight(); }, HIGHLIGHT_DELAY_MS);
}

void BoosterManager::showHighlight() {
    state().highlight.reset();
    const int32_t selected = selectedBlockIndex();
    auto field = Field::instance();
    if (selected < 0 || !field) return;
    const std::string type = savedBooster().value_or("");
    std::vector<DeleteObject> list;
    // Turns a search result into the cells the booster would really take, chain reactions included
    // and without repeats, the same two steps the strikes use.
    auto expand = [&](FindingAlgorithm::Result found) {
        if (!found) return;
        list = std::move(*found);
        field->findAllBlocksToDelete(list);
        list = field->createUniqList(list);
    };
    if (type == BoosterType::BALL)
        expand(FindingForBallAlgorithm().execute(selected));
    else if (type == BoosterType::NIPPERS) {
        // The nippers' list is used as found, without the expansion, which matches how their
        // effect removes it.
        if (auto found = FindingForNippersAlgorithm().execute(-1)) list = std::move(*found);
    } else if (type == BoosterType::SPRING)
        expand(FindingForSpringAlgorithm().execute(selected, -1));
    std::vector<std::shared_ptr<Block>> blocks;
    for (const auto& entry : list) {
        // The selected cell is passed to the hint separately, so it is left out here; blocks not
        // activated by colour are dropped as well.
        if (entry.blocksIndex == selected) continue;
        auto block = field->blockAt(entry.blocksIndex);
        if (block && dynamic_cast<IActivatingByColor*>(block.get())) blocks.push_back(block);
    }
    if (blocks.empty()) return;
    HintMouseOver::instance().selectFromBoosterManager(selected, blocks);
}

void BoosterManager::removeHighlight() {
    auto& s = state();
    if (s.highlight) s.highlight->cancel();
    s.highlight.reset();
    if (HintMouseOver::cells() > 0) HintMouseOver::instance().deselect();
}

// The common teardown for cancelling and applying. The selection is cleared after the controller
// has left the state, and the panel itself stays in the state for the caller to clear.
void BoosterManager::hideSavedBooster(bool withPanel) {
    auto& s = state();
    if (withPanel && s.panel) s.panel->hidePanel();
    // A controller that reports almostDead() is already on its way out and gets no cancel on top.
    if (s.controller && !s.controller->almostDead()) s.controller->doCancelAnimation();
    if (s.controller) {
        // The controller is remembered weakly, so its clip can play to the end on its own while
        // destroy() can still stop it if the level ends first. Dead entries are swept here, which
        // keeps the list short.
        std::erase_if(s.playingOn, [](const auto& weak) { return weak.expired(); });
        s.playingOn.push_back(s.controller);
    }
    s.controller.reset();
    removeCloudHitArea();
    setSelectedBlockIndex(-1);
    removeHighlight();
}

void BoosterManager::delAnimationBooster() {
    auto& s = state();
    // Harmless when nothing is armed, so the delayed disarm from initPanel() may arrive after the
    // panel has gone.
    if (s.panel && s.panel->boosterName()) {
        hideSavedBooster(true);
        if (s.panel) setActiveBooster(nullptr);
    }
}

void BoosterManager::launchAutoRocket(std::optional<vexel::Point> point) {
    setSavedBooster(BoosterType::ROCKET);
    // Arming is refused while the field scrolls, so the type is checked before the column is set.
    // This relies on the panel having reported "init" by the time the call above returns.
    if (savedBooster() == BoosterType::ROCKET && point) columnDrag(point->x, cloudCursorY());
}

void BoosterManager::freeTutorialBooster(const std::string& type) {
    // Opens the panel without the stock check in onBoosterTouch(); the flag then lets later taps
    // through at a count of zero.
    setSavedBooster(type);
    useFreeTutorialBooster = true;
}

void BoosterManager::freeBooster() {
    useFreeTutorialBooster = true;
}

// Aims at a display object as a finger on its centre would, by column for a cloud and by cell
// otherwise.
void BoosterManager::selectBlockForBooster(const vexel::DisplayNode& object) {
    auto centre = stageCoord({CELL / 2, CELL / 2}, &object);
    if (!centre) return;
    if (isActiveBoosterIsCloud()) {
        columnDrag(centre->x, cloudCursorY());
        return;
    }
    moveCursorTo(*centre);
    if (useCurrentFieldStoneEffect()) selectUnderFinger(*centre);
}

// The block passed in is not used: the effect goes to the cell already selected. The panel's
// action is set to "apply" by hand because its button was not pressed.
void BoosterManager::useTutorialBooster(const std::shared_ptr<Block>&) {
    auto& s = state();
    if (s.panel) s.panel->_typeAction = "apply";
    if (s.bounce) {
        s.bounce->die();
        s.bounce.reset();
    }
    applyBoosterAction();
}

void BoosterManager::fieldCoordYChanged(double offset) {
    // The controller's clips lie outside the field, so they are told of its shift; the running key
    // copies below get the same offset.
    if (auto& controller = state().controller) controller->fieldCoordYChanged(offset);
    // A copy may end inside the call: walk a copy of the registry.
    const auto copies = KeyFx::boosterAnims;
    for (const auto& [clip, controller] : copies)
        if (controller) controller->fieldCoordYChanged(offset);
}

void BoosterManager::animationVisible(bool visible) {
    auto& s = state();
    if (s.controller) {
        if (auto clip = s.controller->displayObject()) clip->setVisible(visible);
        if (auto clip = s.controller->displayObject2()) clip->setVisible(visible);
    }
    // Hiding also gives up the target, and showing again does not bring it back, so a new aim is
    // needed before a cell booster can be applied.
    if (visible) return;
    if (s.bounce) s.bounce->close();
    s.bounce.reset();
    if (s.panel) s.panel->blockIndex = -1;
}

// ----- availability and texts

bool BoosterManager::isBoosterAvailable(const std::string& type) {
    // Without a user nothing is available. The level needed is looked up by name, and a type that
    // makes the lookup throw counts as unavailable.
    if (isBoosterValidWinWheel(type) || !Config::iam) return false;
    try {
        return Config::iam->currentLvl() >= UserBoosters::getNeedLevelBoosterByName(type);
    } catch (const std::exception&) {
        return false;
    }
}

bool BoosterManager::isBoosterAvailableInUserLevel(const std::string& type) {
    // The level being played decides, not the player's progress: a replayed or opened level
    // above it has boosters of its own.
    if (auto field = Field::instance(); field && field->levelInfo())
        return field->levelInfo()->isBoosterAvailable(type);
    if (!Config::iam) return false;
    // With no level loaded, the answer comes from the record of the player's last level; a record
    // without a "boosters" list allows none.
    auto record = Userlevels::getLevelInfo(Config::iam->lastLocaton(), Config::iam->lastLevl());
    if (!record || !record->is_object()) return false;
    const auto list = record->find("boosters");
    if (list == record->end() || !list->is_array()) return false;
    return std::any_of(list->begin(), list->end(), [&](const nlohmann::json& b) { return b == type; });
}

std::string BoosterManager::langBoosterName(const std::string& type) {
    return LangData::get("name_" + type);
}

// Picks the text by the first reason that applies: the player has not reached the booster's first
// level, it is otherwise unavailable, or its plain description. With a first level of 12 and a
// player on 8, the first text is shown with "12". Without a user the level counts as 0.
std::string BoosterManager::langBoosterDesc(const std::string& type) {
    const int32_t first = Userlevels::getBoosterMinLevel(type);
    const int32_t current = Config::iam ? Config::iam->currentLvl() : 0;
    if (first > current)
        return LangData::getText("desc_booster_userlvl_not_available", {std::to_string(first)});
    if (!isBoosterAvailable(type)) return LangData::get("desc_booster_level_not_available");
    return LangData::get("desc_" + type);
}

std::vector<nlohmann::json> BoosterManager::sortBoosterByLevel(const std::vector<std::string>& types) {
    std::vector<nlohmann::json> out;
    for (const auto& type : types)
        out.push_back({{"lvlopen", Userlevels::getBoosterMinLevel(type)}, {"name", type}});
    // The stable sort keeps the given order among equal levels: a, b, c opening at 5, 3, 5 come
    // out as b, a, c.
    std::stable_sort(out.begin(), out.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return a["lvlopen"].get<int64_t>() < b["lvlopen"].get<int64_t>();
    });
    return out;
}

std::optional<std::string> BoosterManager::getRandomLevelActiveBosterName() {
    if (!Config::iam) return std::nullopt;
    auto record = Userlevels::getLevelInfo(Config::iam->lastLocaton(), Config::iam->lastLevl());
    if (!record || !record->is_object()) return std::nullopt;
    const auto list = record->find("boosters");
    // The empty list is turned away before the draw, which needs at least one entry to choose
    // from.
    if (list == record->end() || !list->is_array() || list->empty()) return std::nullopt;
    // Draws from the cosmetic generator, so this pick leaves the gameplay one used by
    // BlocksHighlighter untouched.
    const auto& pick = (*list)[GameRandom::cosmetic().below(static_cast<uint32_t>(list->size()))];
    if (!pick.is_string()) return std::nullopt;
    return pick.get<std::string>();
}

int32_t BoosterManager::getNomberFrame(const std::string& type) {
    static const std::map<std::string, int32_t> numbers{
        {BoosterType::BALL, 1},        {BoosterType::KEY, 2},     {BoosterType::SPRING, 3},
        {BoosterType::NIPPERS, 4},     {BoosterType::RAINBOW, 5}, {BoosterType::PETARD, 6},
        {BoosterType::STEP_CANCEL, 7}, {BoosterType::PICK, 8}};
    auto it = numbers.find(type);
    // A type outside the table, ROCKET among them, gets 1, the same number as BALL.
    return it == numbers.end() ? 1 : it->second;
}

// Converts a point of one node to the stage, or further into the target when one is given. The
// aiming code leaves the target out, which lets it compare cells directly with touch points and
// the cursor. A null source gives no value, so callers may pass a missing block.
std::optional<vexel::Point> BoosterManager::stageCoord(vexel::Point point, const vexel::DisplayNode* source,
                                                       const vexel::DisplayNode* target) {
    if (!source) return std::nullopt;
    const vexel::Point global = source->localToGlobal(point);
    return target ? target->globalToLocal(global) : global;
}

std::optional<vexel::Point> BoosterManager::stageCoordXY(double x, double y, const vexel::DisplayNode* source,
                                                         const vexel::DisplayNode* target) {
    return stageCoord({x, y}, source, target);
}

}  // namespace nestora
