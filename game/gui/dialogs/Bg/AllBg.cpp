#include "game/gui/dialogs/Bg/AllBg.h"

#include "game/gui/dialogs/ExactLayout.h"
#include "game/mobile/Config.h"
#include "game/utils/DeviceInfo.h"

namespace nestora {

AllBg::AllBg(const std::string& key)
    : BaseVexelDialog(key, exactLayout(key), false, true, GuiPosition::CENTER, GuiPosition::CENTER),
      staticLayer_(std::make_shared<vexel::DisplayGroup>()),
      isFirstLocation_(key == keyFor(1)) {
    // The base placed the inner container before this class existed.
    bgPosition();
    staticLayer_->setName(STATIC_LAYER);
    staticLayer_->setTouchable(false);
    dialog()->addChild(staticLayer_);
    show(KEY_FINISH, [this] { onShown(); });
}

bool AllBg::isWalker(const std::string& partName) {
    return partName.find("BIRD") != std::string::npos || partName == AnimationPetBg::VARAN;
}

void AllBg::setPositionForDialog() {
    BaseVexelDialog::setPositionForDialog();
    bgPosition();
}

bool AllBg::elementIsEnabledToAdd(const std::string& partName) {
    if (isWalker(partName) && DeviceInfo::instance().isLowDevice()) return false;
    // A part already moved into the static layer is not made a second time by a later frame.
    if (staticLayer_ && staticLayer_->getChildByName(partName)) return false;
    return true;
}

void AllBg::onNewElementAdded(const std::string& partName) {
    if (partName.find("BIRD") != std::string::npos) {
        birdName_ = partName;  // the last bird added walks
        return;
    }
    if (partName == AnimationPetBg::VARAN || !staticLayer_) return;
    auto holder = part(partName);
    if (!holder) return;
    // Place, size, turn and opacity stay: both containers share the inner container's space.
    dialog()->removeChild(holder.get());
    staticLayer_->addChildAt(holder, 0);
}

void AllBg::onShown() {
    if (shown_) return;
    shown_ = true;
    if (isFirstLocation_) shiftGrassTiles();
    if (!birdName_.empty()) {
        walkers_ = std::make_unique<AnimationPetBg>(AnimationPetBg::NORMAL_TIME, birdName_, dialog());
        walkers_->init();
    }
    dialog()->setChildIndex(staticLayer_.get(), 0);
    staticLayer_->flatten();
}

void AllBg::shiftGrassTiles() {
    // The tiles are laid out by their centres; their pictures hang from the top-left corner.
    for (int n = 1; n <= GRASS_TILES; ++n) {
        auto tile = staticLayer_->getChildByName("TEXTURE1__" + std::to_string(n));
        if (!tile) continue;  // a missing tile leaves a gap, nothing else moves
        tile->setPosition(tile->x() - GRASS_SHIFT, tile->y() - GRASS_SHIFT);
    }
}

void AllBg::RotateDlg() {
    if (!walkers_) return;
    if (Config::isSocialGUI) {
        walkers_->resize();  // the in-browser layouts keep their walkers across resizes
        return;
    }
    walkers_->destructor();
    walkers_.reset();
}

void AllBg::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    auto pin = shared_from_this();
    if (walkers_) {
        walkers_->destructor();
        walkers_.reset();
    }
    if (staticLayer_) {
        staticLayer_->removeChildren(0, -1, true);
        staticLayer_->removeFromParent(true);
        staticLayer_.reset();
    }
    BaseVexelDialog::destructor();
}

}  // namespace nestora
