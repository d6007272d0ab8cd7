/*
 * Cycles a key until its action, which then spreads over the field: the primary clip finds the
 * chains, lists their blocks and starts a copy for the others. Copies share the static list and
 * the controller map with the primary. When a clip receives its grey break part, it hides every
 * listed block, so the breaking animation takes their place. A copy leaves the map through its own
 * `destructor`, while `resetRegistries` ends whatever is still running.
 */
#include "game/gui/game/boosters/KeyFx.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/algorithms/Finding/FindingForKeyAlgorithm.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gui/game/boosters/BoosterAnimation.h"
#include "game/mobile/Config.h"
#include "vexel/display/FrameClip.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const vexel::TestReset resetsKeyRegistries{vexel::ResetStage::Services, &KeyFx::resetRegistries};
}

KeyFx::KeyFx() : BoosterEffectClip("KeyFx", "KEY_FX", Key::Oriented) {
    playCycling("start", "loop1", "loop1", "goto_loop1");
}

void KeyFx::action(Callback finish, MiddleCallback middle) {
    beginAction(std::move(finish), std::move(middle));
    _useSmartClean = true;
    // Copies get a null middle callback, so they fail this test and never make copies of their
    // own.
    if (onActionComplete_ && onReadyToContinue_) makeCopies();
    if (BoosterManager::animationNotBooster) setAlpha(0);
    playSegment("action", KEY_FINISH, [this] {
        if (!onActionComplete_) return;
        // The list is emptied before the event goes out, so listeners see no chains; in key-block
        // mode it stays filled.
        if (!BoosterManager::animationNotBooster) blokcsAnimamtion = {};
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::KEY_FNISH_ANIMATION);
        runOnce(onActionComplete_);
    });
}

void KeyFx::makeCopies() {
    auto field = Field::instance();
    if (!field) return;
    const auto chains = FindingForKeyAlgorithm().execute();
    if (!chains) return;
    const double half = Config::CELL_SIZE / 2;
    for (const auto& chain : *chains) {
        auto block = field->blockAt(chain.blocksIndex);
        if (!block) continue;
        // Listed before the skip below, so the selected chain, which the primary itself covers, is
        // hidden with the rest.
        blokcsAnimamtion.push_back(block);
        if (chain.blocksIndex == BoosterManager::selectedBlockIndex() && !BoosterManager::animationNotBooster)
            continue;
        auto at = BoosterManager::stageCoord({half, half}, block.get(), field->container().get());
        if (!at) continue;
        auto controller = std::make_shared<BoosterAnimation>(std::nullopt, BoosterAnimation::Params{});
        auto copy =
            controller->KeyAnimationFX(static_cast<int32_t>(at->x), static_cast<int32_t>(at->y), nullptr);
        if (!copy) continue;
        // The map keeps the controller alive after this loop turn, until the copy is destroyed.
        boosterAnims[copy.get()] = controller;
        KeyFx* raw = copy.get();
        // A raw pointer is captured because a shared one, stored inside the clip's own callback,
        // would make the clip keep itself alive.
        copy->action([raw] { raw->release(); }, nullptr);
    }
}

void KeyFx::disappear(Callback then) {
    _useSmartClean = false;
    playCancel("cancel", "delete1", std::move(then));
}

void KeyFx::onNewElementAdded(const std::string& partName) {
    if (partName != "BLOCK_GREY_DESTROY") return;
    startMovie(partObject<vexel::FrameClip>(partName));
    for (const auto& block : blokcsAnimamtion)
        if (block) block->setVisible(false);
}

bool KeyFx::elementIsEnabledToAdd(const std::string& partName) {
    return partName != "BLOCK_ZAMOK_STATIC";
}

void KeyFx::destructor() {
    if (isDestroyed()) return;
    auto pin = shared_from_this();
    // The controller holds this clip: it goes only after the base release.
    std::shared_ptr<BoosterAnimation> controller;
    if (auto it = boosterAnims.find(this); it != boosterAnims.end()) {
        controller = std::move(it->second);
        // The entry goes first, while the local `controller` still holds the object until the base
        // has finished.
        boosterAnims.erase(it);
    }
    BoosterEffectClip::destructor();
}

void KeyFx::resetRegistries() {
    blokcsAnimamtion = {};
    // Destroying a copy erases its entry from `boosterAnims`; walking a moved-out map keeps that
    // from invalidating the loop.
    auto copies = std::move(boosterAnims);
    boosterAnims.clear();
    for (auto& [clip, controller] : copies)
        if (controller) controller->destroy();
}

}  // namespace nestora
