/*
 * Runs the timed preview of a tall level and raises the multipliers of stones. A touch that passes
 * the checks in `onAmuletTouch` stops the field and starts one tween that moves the container to
 * the far end, holds it and brings it back, while `streamRows` adds and removes blocks along the
 * way. `complete` then redraws the field and starts it again; a lost level ends the preview
 * through `onLevelEnd` instead. `lockAmuletVisibility` keeps a second preview from starting by
 * touch, and the tween, tap layer and subscription live in one shared `Preview`.
 */
#include "game/gameplay/AmuletManager.h"

#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/blocks/Stone.h"
#include "game/gui/dialogs/MenuInGame.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/mobile/Config.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/Tween.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/Stage.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
// The field is a flat list of cells, W to a row, so row r starts at index W * r.
constexpr int32_t W = 9;
constexpr int32_t WINDOW_ROWS = 9;
// The bottom edge of the shown window in the container's coordinates.
constexpr double WINDOW_BOTTOM = WINDOW_ROWS * AmuletManager::ROW_PX;

const vexel::TestReset resetsAmuletManager{vexel::ResetStage::Services, &AmuletManager::resetForTests};

// Does nothing without a field. Empty cells and blocks of other kinds fail the cast and are
// skipped.
template <class Fn>
void eachStone(Fn fn) {
    auto field = Field::instance();
    if (!field) return;
    for (const auto& block : field->aGameField())
        if (auto* stone = dynamic_cast<Stone*>(block.get())) fn(*stone);
}
}  // namespace

struct AmuletManager::Preview {
    std::shared_ptr<vexel::Tween> animation;
    std::shared_ptr<vexel::DisplayGroup> layer;
    vexel::Subscription levelEnd;
    // The row position `streamRows` handled last, which lets it act once per row although it runs
    // on every tween update.
    int32_t remaining = WINDOW_ROWS;
};

AmuletManager::Preview& AmuletManager::preview() {
    static Preview p;
    return p;
}

const std::shared_ptr<vexel::Tween>& AmuletManager::previewAnimation() {
    return preview().animation;
}

const std::shared_ptr<vexel::DisplayGroup>& AmuletManager::tapLayer() {
    return preview().layer;
}

int32_t AmuletManager::remainingRows() {
    return preview().remaining;
}

void AmuletManager::init() {
    countVisibility = 0;
}

// Drops the listener, the tween and the tap layer together, so nothing of a running preview acts
// on the next level. It does not restart the field.
void AmuletManager::destroy() {
    countVisibility = 0;
    lockAmuletVisibility = false;
    auto& p = preview();
    p.levelEnd.reset();
    // Only the preview's own movement stops: the one scheduler runs every tween of the game.
    if (p.animation) vexel::Animator::shared().remove(p.animation.get());
    p.animation.reset();
    removeTapLayer();
}

void AmuletManager::calcMultiply() {
    eachStone([](Stone& stone) { stone.setMultiply(3); });
}

// Unlike `calcMultiply`, which sets every stone to 3, this raises only the stones that stand at 2.
void AmuletManager::amuletOfProsperity() {
    eachStone([](Stone& stone) {
        if (stone.multiply() == 2) stone.setMultiply(3);
    });
}

void AmuletManager::onAmuletTouch(const vexel::TouchEvent& event) {
    bool ended = false;
    for (const auto& touch : event.touches()) ended = ended || touch.phase == vexel::TouchPhase::Ended;
    if (!ended || lockAmuletVisibility) return;
    auto field = Field::instance();
    if (!field || !field->levelInfo()) return;
    // A level no taller than the window has nothing more to show, so the touch costs no use.
    if (countVisibility >= Config::COUNT_OF_VISIBILITY || field->levelInfo()->realHeight <= WINDOW_ROWS)
        return;
    // Counted before the event goes out, so listeners already read the new number.
    ++countVisibility;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_AMULET_OF_VISIBILITY_COUNT);
    amuletOfVisibility();
}

void AmuletManager::amuletOfVisibility() {
    auto field = Field::instance();
    if (!field || !field->container()) return;
    auto& p = preview();
    const auto container = field->container();
    const int32_t length = static_cast<int32_t>(field->aGameField().size());
    // The rows beyond `end()`, and 0 if the field is shorter than that. With 270 cells and an end
    // of 81 this is (270 - 81) / 9 = 21.
    const int32_t rows = std::max(0, (length - field->end()) / W);
    const double distance = rows * ROW_PX;
    // About 0.7 seconds a row, cut to whole seconds: 21 rows give 14.7, so 14000 ms, while a
    // single row gives 0.7, so 0 and a jump without a slide.
    const double moveMs = std::trunc(rows - 0.3 * rows) * 1000;

    p.remaining = WINDOW_ROWS;
    BoosterManager::setSavedBooster(std::nullopt);
    lockAmuletVisibility = true;
    // Paired with `start()` in `complete`, so the field stands still while its container is moved.
    field->stop();
    p.levelEnd = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::LOOSE_GAME_END, [](const GameEvent&) { onLevelEnd(); });

    // One timeline: down in moveMs, the hold, back in moveMs; the speed applies to all of it.
    const double startY = container->y();
    const double total = 2 * moveMs + HOLD_MS;
    // The tween animates this time value, not the position. It is shared because the getter and
    // setter lambdas outlive this function.
    auto clock = std::make_shared<double>(0);
    std::weak_ptr<vexel::DisplayGroup> weak = container;
    auto place = [weak, clock, startY, distance, moveMs](double t) {
        *clock = t;
        auto c = weak.lock();
        if (!c) return;
        // With a `moveMs` of 14000, t = 7000 gives half the distance, and so does the moment 7000
        // ms after the hold. At t = `total` it is 0, which puts the container back at `startY`.
        // The `moveMs > 0` tests avoid a division by zero.
        double down;
        if (t < moveMs)
            down = moveMs > 0 ? distance * t / moveMs : distance;
        else if (t < moveMs + HOLD_MS)
            down = distance;
        else
            down = moveMs > 0 ? distance * std::max(0.0, 2 * moveMs + HOLD_MS - t) / moveMs : 0;
        c->setY(startY - down);
    };
    // An earlier tween left in the scheduler would go on setting the same container's y.
    if (p.animation) vexel::Animator::shared().remove(p.animation.get());
    p.animation = vexel::Tween::create(std::weak_ptr<void>(container), total, vexel::Transition::Linear);
    p.animation->animate([clock] { return *clock; }, place, total)
        .onUpdate([] { streamRows(); })
        .onComplete([] { complete(); });
    // The first frame already shows the far end when the move takes no time.
    if (moveMs == 0) place(0);
    vexel::Animator::shared().add(p.animation);
    addTapLayer();
}

void AmuletManager::streamRows() {
    auto field = Field::instance();
    if (!field || !field->container()) return;
    auto& p = preview();
    const double y = field->container()->y();
    // The distance from the window's bottom edge in whole rows: a container y of -3 rows gives |-3
    // - 9| = 12, and a y of 0 gives 9, where nothing needs streaming.
    const int32_t e = static_cast<int32_t>(std::abs(y - WINDOW_BOTTOM) / ROW_PX);
    const int32_t end = field->end();
    if (e <= WINDOW_ROWS) return;
    // Out-of-range starts are skipped by the field's own range checks.
    if (e > p.remaining) {
        // Moving towards the far end. For e = 12 and an end of 81, blocks are added from index 108
        // and removed from 108 - 81 - 18 = 9.
        field->addBlocksFromPosition(W * e, 2 * W);
        field->removeBlocksFromPosition(W * e - end - 2 * W);
        p.remaining = e;
    } else if (e < p.remaining) {
        // Moving back, with the sides swapped: the same e = 12 adds from 108 - 81 - 9 = 18 and
        // removes from 108 + 18 = 126.
        field->addBlocksFromPosition(W * e - end - W, W);
        field->removeBlocksFromPosition(W * e + 2 * W);
        p.remaining = e;
    }
}

void AmuletManager::complete() {
    auto& p = preview();
    p.levelEnd.reset();
    if (auto field = Field::instance(); field && field->container()) {
        auto container = field->container();
        // Goes backwards because each removal shifts the children after it. Children that are not
        // blocks stay in the container.
        for (int i = container->numChildren() - 1; i >= 0; --i) {
            auto block = std::dynamic_pointer_cast<Block>(container->getChildAt(i));
            if (!block) continue;
            block->removeTouchListeners();
            container->removeChild(block.get());
        }
        field->drawField();
        lockAmuletVisibility = false;
        field->start();
    } else {
        lockAmuletVisibility = false;
    }
    removeTapLayer();
}

// Leaves `lockAmuletVisibility` set, so touches start no further preview until `destroy` clears
// it.
void AmuletManager::onLevelEnd() {
    auto& p = preview();
    p.levelEnd.reset();
    if (p.animation) vexel::Animator::shared().remove(p.animation.get());
    // The preview will not finish, so its layer must not keep taking the end dialogs' touches.
    removeTapLayer();
}

void AmuletManager::addTapLayer() {
    auto stage = Config::vexelStage;
    if (!stage) return;
    // Keeps it to one layer at a time, since `Preview` holds only the latest.
    removeTapLayer();
    vexel::Rect area{0, 0, stage->stageWidth(), stage->stageHeight()};
    // The bounds are taken in stage coordinates because the layer becomes a child of the stage.
    if (auto hud = IngameWindow::menuInGame(); hud && hud->fContainer())
        area = hud->fContainer()->getBounds(stage.get());
    auto layer = std::make_shared<vexel::DisplayGroup>();
    layer->setName("amuletVisibilityTapLayer");
    auto quad = std::make_shared<vexel::ColorQuad>(area.width, area.height, 0x000000);
    // Nearly clear rather than clear: a clear object takes no touches.
    quad->setAlpha(0.001);
    layer->addChild(quad);
    layer->setPosition(area.x, area.y);
    // The layer's own listener goes with the layer.
    layer
        ->addEventListener(vexel::EventType::Touch,
                           [](vexel::Event& e) {
                               if (auto* te = dynamic_cast<vexel::TouchEvent*>(&e)) onTapLayerTouch(*te);
                           })
        .release();
    stage->addChild(layer);
    preview().layer = layer;
}

void AmuletManager::onTapLayerTouch(const vexel::TouchEvent& event) {
    const auto& touches = event.touches();
    if (touches.size() != 1 || touches.front().tapCount != 1 ||
        touches.front().phase != vexel::TouchPhase::Ended)
        return;
    auto& p = preview();
    // Halves the time that is left, hold included. The layer goes right after, so this works once
    // per preview.
    if (p.animation) p.animation->setSpeed(p.animation->speed() * 2);
    removeTapLayer();
}

void AmuletManager::removeTapLayer() {
    auto& p = preview();
    if (!p.layer) return;
    // The local pointer keeps the layer alive until it has left its parent, even when the call
    // comes from the layer's own touch listener.
    auto layer = std::move(p.layer);
    p.layer.reset();
    layer->removeFromParent(true);
}

// Only lets go of the references; unlike `destroy`, it does not ask the animator or the layer's
// parent to remove anything.
void AmuletManager::resetForTests() {
    countVisibility = 0;
    lockAmuletVisibility = false;
    auto& p = preview();
    p.levelEnd.reset();
    p.animation.reset();
    p.layer.reset();
    p.remaining = WINDOW_ROWS;
}

}  // namespace nestora
