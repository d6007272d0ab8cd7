#include "game/gameplay/IngameWindow.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/MenuInGame.h"
#include "game/mobile/Config.h"
#include "game/statistics/MobileStats.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
constexpr double DESIGN_HEIGHT = 1024;
}

std::shared_ptr<IngameWindow>& IngameWindow::slot() {
    static std::shared_ptr<IngameWindow> held;
    return held;
}

std::weak_ptr<vexel::DisplayGroup>& IngameWindow::standIn() {
    static std::weak_ptr<vexel::DisplayGroup> held;
    return held;
}

std::weak_ptr<vexel::DisplayGroup>& IngameWindow::hudStandIn() {
    static std::weak_ptr<vexel::DisplayGroup> held;
    return held;
}

IngameWindow::IngameWindow(PassKey) {
    setName("IngameWindow");
}

std::shared_ptr<IngameWindow> IngameWindow::instance() {
    auto& held = slot();
    if (!held) {
        held = std::make_shared<IngameWindow>(PassKey{});
        // The listener holds a plain pointer, as a shared one would keep the container alive
        // through its own subscription. destroy drops that subscription.
        held->resize_ = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::INGAME_RESIZE, [self = held.get()](const GameEvent&) { self->onResizeIngame(); });
        // Places the container for the current stage size without waiting for a resize event.
        held->onResizeIngame();
    }
    return held;
}

std::shared_ptr<IngameWindow> IngameWindow::current() {
    return slot();
}

// The height above 1024, scaled: a stage of 1200 at scale 0.5 gives 176 * 0.5 = 88. Lower stages
// give 0, never a negative offset.
double IngameWindow::stageOffsetY() {
    const double shift = Config::stageHeight > DESIGN_HEIGHT ? Config::stageHeight - DESIGN_HEIGHT : 0;
    return shift * Config::my_scale;
}

void IngameWindow::onResizeIngame() {
    // Kept unscaled, unlike the position set on the next line.
    Y_SHIFT = Config::stageHeight > DESIGN_HEIGHT ? Config::stageHeight - DESIGN_HEIGHT : 0;
    setY(stageOffsetY());
    // A desktop window changes size mid-level: the field takes the size a level opened at the
    // new size has.
    if (gameContainer_) gameContainer_->measureFieldAgain();
}

bool IngameWindow::startGame(const std::vector<std::string>& colors,
                             const std::shared_ptr<LevelInfo>& levelInfo) {
    MobileStats::trackStartMission(levelInfo->mapLvl(), levelInfo->smart, levelInfo->type);
    GameUtils::rndColor = colors;
    // Runs, like the colours above, before the field is built, so that init works with this
    // level's values.
    GameRandom::startLevel(levelInfo->level);
    auto field = Field::create();
    field->init(levelInfo);
    // Index 0 keeps the field under the HUD, which is added last.
    addChildAt(field, 0);
    try {
        gameContainer_ = std::make_shared<MenuInGame>();
    } catch (const LayoutError& e) {
        Log::add("[IngameWindow] no in-level screen: ", e.what());
        // The field is already a child at this point and stays one until destroy is called.
        return false;
    }
    gameContainer_->setName("gameContainer");
    addChild(gameContainer_);
    return true;
}

void IngameWindow::destroy() {
    if (gameContainer_) {
        gameContainer_->destructor();
        gameContainer_->removeFromParent(true);
        gameContainer_.reset();
    }
    // Takes the first child each time instead of iterating, because removal changes the list; the
    // local pointer keeps the child alive until its turn ends.
    while (numChildren() > 0) {
        auto child = children().front();
        if (auto field = std::dynamic_pointer_cast<Field>(child)) field->destroy();
        child->removeFromParent(true);
    }
    resize_.reset();
    // Comes last because it may release the final owner of this object; no member may be used
    // after it.
    if (slot().get() == this) slot().reset();
}

std::shared_ptr<vexel::DisplayGroup> IngameWindow::getAnimationLayer() {
    if (const auto& screen = slot(); screen && screen->gameContainer_)
        return screen->gameContainer_->layerAnimation();
    return standIn().lock();
}

std::shared_ptr<vexel::DisplayGroup> IngameWindow::getEffectLayer() {
    if (const auto& screen = slot(); screen && screen->gameContainer_)
        if (auto effects = screen->gameContainer_->layerEffects()) return effects;
    return getAnimationLayer();
}

std::shared_ptr<MenuInGame> IngameWindow::menuInGame() {
    const auto& screen = slot();
    return screen ? screen->gameContainer_ : nullptr;
}

std::shared_ptr<vexel::DisplayGroup> IngameWindow::gameContainer() {
    if (auto hud = menuInGame()) return hud;
    return hudStandIn().lock();
}

void IngameWindow::setGameContainer(const std::shared_ptr<vexel::DisplayGroup>& container) {
    hudStandIn() = container;
}

void IngameWindow::setAnimationLayer(const std::shared_ptr<vexel::DisplayGroup>& layer) {
    standIn() = layer;
}

void IngameWindow::resetForTests() {
    // The local copy keeps the screen alive while destroy empties the slot.
    if (auto screen = slot()) screen->destroy();
    slot().reset();
    standIn().reset();
    hudStandIn().reset();
    Y_SHIFT = 0;
}

namespace {
const vexel::TestReset resetsIngameWindow{vexel::ResetStage::Owners, &IngameWindow::resetForTests};
}  // namespace

}  // namespace nestora
