/*
 * Lays the frame around the field, fills the slots the running level allows and fits the whole to
 * the field's scale. While the layout is shown, elementIsEnabledToAdd filters the parts and
 * onNewElementAdded moves the border pieces into the static layer or picks up the timer and the
 * cloud. When the show ends, showed() attaches and flattens that layer, and updateScalePosition
 * then measures the pieces in it.
 */
#include "game/gui/dialogs/elements/IngameBorder.h"

#include <algorithm>
#include <cmath>

#include "game/config/AmuletType.h"
#include "game/config/LevelType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gui/dialogs/MenuInGame.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/gui/dialogs/elements/tucha/TuchaInActive.h"
#include "game/gui/dialogs/elements/tucha/TuchaMain.h"
#include "game/mobile/Config.h"
#include "game/tamagotchi/PetKinds.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/utils/Log.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

namespace {

std::shared_ptr<LevelInfo> runningLevel() {
    auto field = Field::instance();
    return field ? field->levelInfo() : nullptr;
}

bool petIsPeacock() {
    return Config::iam && Config::iam->tamagotchiModel().petSpecies == PetSpecies::PAVLIN;
}

}  // namespace

const std::vector<std::string>& IngameBorder::staticElementsList() {
    static const std::vector<std::string> pieces = {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9"};
    return pieces;
}

IngameBorder::IngameBorder()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    // The layer must exist before show, because border pieces are moved into it while the layout
    // is still being built.
    _staticLayer = std::make_shared<vexel::DisplayGroup>();
    _staticLayer->setName(STATIC_LAYER);
    _staticLayer->setTouchable(false);
    show(KEY_FINISH, [this] {
        // The finish callback may come again after a later show; shown_ keeps the layer from being
        // attached and flattened twice.
        if (!shown_) showed();
    });
}

bool IngameBorder::isStaticPiece(const std::string& partName) const {
    const auto& pieces = staticElementsList();
    return std::find(pieces.begin(), pieces.end(), partName) != pieces.end();
}

bool IngameBorder::alreadyStatic(const std::string& partName) const {
    return _staticLayer && findPart(*_staticLayer, partName) != nullptr;
}

bool IngameBorder::elementIsEnabledToAdd(const std::string& partName) {
    // A piece already moved into the static layer would otherwise be made again by the next
    // frame, which no longer finds it in the inner sprite.
    if (isStaticPiece(partName)) return !alreadyStatic(partName);
    // With no running level info is null and each slot tied to a level is refused; names not
    // listed here are always built.
    auto info = runningLevel();
    if (partName == "LEVEL_INDIKATOR") return info && info->isBigLevel();
    if (partName == TuchaInActive::KEY) return info && info->isRocketAvailable();
    if (partName == "TIMER" || partName == "TIMER2_") return info && info->type == LevelType::YELLOW;
    if (partName == "AMULETH_VISIBILITY")
        return info && info->isBigLevel() && UserAmuletes::ownsAmulet(AmuletType::VISIBILITY);
    if (partName == "NEXTCUBE") return info && info->type == LevelType::GOLDEN;
    if (partName == "PAVLIN_GUI2") return info && info->isRocketAvailable() && petIsPeacock();
    return true;
}

void IngameBorder::onNewElementAdded(const std::string& partName) {
    auto holder = part(partName);
    if (!holder) return;
    // Only the first cloud widget gets a controller; once tuchaMain_ is set, later parts skip the
    // cast.
    if (!tuchaMain_)
        if (auto widget = std::dynamic_pointer_cast<TuchaInActive>(holder->object()))
            tuchaMain_ = std::make_shared<TuchaMain>(widget);
    if (partName == "TIMER2_" || partName == "TIMER") {
        takeTimer(holder);
    } else if (isStaticPiece(partName)) {
        // The local holder keeps the piece alive between the two calls. Inserting at 0 reverses
        // the order: C1, C2, C3 arriving in turn end up as C3, C2, C1.
        dialog()->removeChild(holder.get());
        _staticLayer->addChildAt(holder, 0);
    }
}

void IngameBorder::takeTimer(const std::shared_ptr<PartContainer>& holder) {
    auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(holder->object());
    // The first timer clip is kept for good, so a rebuilt part neither replaces it nor subscribes
    // again.
    if (!clip || _mcTimer) return;
    _mcTimer = clip;
    // One run of the clip is one add-row interval.
    _mcTimer->setFps(static_cast<double>(_mcTimer->numFrames()) / Config::ADD_ROW_INTERVAL);
    // The clip rests on its first frame and runs only when a CHANGE_TIMER event says so.
    _mcTimer->setLoop(false);
    _mcTimer->pause();
    _mcTimer->setCurrentFrame(0);
    changeTimer_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_TIMER, [this](const GameEvent& e) {
            // Anything but an object with a truthy "play" counts as a pause.
            const nlohmann::json& data = *e.data.data;
            onChangeTimer(data.is_object() && data.contains("play") && JsonValue::truthy(data["play"]));
        });
}

void IngameBorder::onChangeTimer(bool play) {
    if (!_mcTimer) return;
    if (!play) {
        _mcTimer->pause();
        return;
    }
    // A finished run starts over, while a paused one goes on from the frame where it stopped.
    if (_mcTimer->isComplete()) _mcTimer->setCurrentFrame(0);
    _mcTimer->play();
}

void IngameBorder::showed() {
    shown_ = true;
    if (!dialog()) return;
    // Index 0 puts the border beneath the slots. Flattening comes last, when the pieces are all in
    // the layer.
    dialog()->addChildAt(_staticLayer, 0);
    _staticLayer->flatten();
    if (FieldContainer::activeScale != -1) updateScalePosition();
}

void IngameBorder::updateScalePosition() {
    if (isDestroyed() || !_staticLayer) return;
    const double a = FieldContainer::activeScale;
    // Written as !(a > 0) so that NaN is turned away too, along with zero and negative scales.
    if (!(a > 0) || !std::isfinite(a)) return;
    // The piece has left the dialog for the static layer, so it is looked up there.
    auto top = findPart(*_staticLayer, "C2");
    if (!top) {
        if (!missingPieceLogged_) Log::add("[IngameBorder] the layout ", dialogKey, " has no piece \"C2\"");
        missingPieceLogged_ = true;
        return;
    }
    // The nine pieces give the border its width: a slot's widget may reach past them (the
    // cloud's element keeps an empty holder at the stage's middle) and must not shrink the frame.
    const double frameWidth = _staticLayer->getBounds(this).width;
    if (!(frameWidth > 0) || !std::isfinite(frameWidth)) return;
    // The bounds above are taken in the border's own space, so an earlier scale does not feed into
    // the next fit. With a = 0.75 the target is ceil(472.5 + 15) = 488, and a frame 650 wide gets
    // the scale 488 / 650, about 0.751.
    setScale(std::ceil(a * FIELD_WIDTH + ADD_SCALE_BORDER * a) / frameWidth);
    auto screen = IngameWindow::menuInGame();
    auto holder = screen ? screen->fContainer() : nullptr;
    auto field = holder ? holder->containerField() : nullptr;
    if (!field) return;
    // The border's y is half the gap measured from its own place at 0: a second fit (a
    // resized window) must not halve the gap that the first one left.
    setY(0);
    // Both tops are measured after the new scale and the reset y, since either one would shift the
    // piece.
    const double pieceTop = top->getBounds(nullptr).y;
    const double fieldTop = field->getBounds(nullptr).y;
    const double gap = fieldTop - pieceTop;
    if (!std::isfinite(gap)) return;
    // The clamp keeps the cast within int32_t, as converting a larger double is undefined. A gap
    // of 25.8 becomes 25 and moves the border by 12.
    const auto whole = static_cast<int32_t>(std::clamp(gap, -1e9, 1e9));
    setY(whole >> 1);
}

void IngameBorder::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    if (tuchaMain_) tuchaMain_->destructor();
    tuchaMain_.reset();
    changeTimer_.reset();
    _mcTimer.reset();
    // Until showed() attaches it, the layer has no parent through which its pieces could be
    // disposed, so it is emptied here by hand.
    if (_staticLayer) {
        _staticLayer->removeChildren(0, -1, true);
        _staticLayer->removeFromParent(true);
        _staticLayer.reset();
    }
    BaseVexelDialog::destructor();
}

}  // namespace nestora
