#include "game/gui/dialogs/boosterPanel/BoosterStripSlot.h"

#include "game/gameplay/BoostersBlock.h"
#include "game/utils/Log.h"
#include "vexel/display/DisplayGroup.h"

namespace nestora {

void BoosterStripSlot::onPartAdded(const std::string& partName, vexel::DisplayNode* holder) {
    if (partName != PART || strip_) return;
    auto* group = dynamic_cast<vexel::DisplayGroup*>(holder);
    if (!group) {
        Log::add("[BoosterStripSlot] the part " + PART + " holds no container: no booster strip");
        return;
    }
    // The dialog's arrows step it left and right, in a landscape level too.
    strip_ = std::make_shared<BoostersBlock>(0, BoostersBlock::Axis::Row);
    // Five buttons of the strip are wider than the dialogs that hold it.
    strip_->setScale(STRIP_SCALE);
    group->addChild(strip_);
}

bool BoosterStripSlot::onArrow(const std::string& partName) {
    if (partName != ARROW_RIGHT && partName != ARROW_LEFT) return false;
    if (!strip_) return true;
    if (partName == ARROW_RIGHT)
        strip_->right();
    else
        strip_->left();
    return true;
}

void BoosterStripSlot::remove() {
    if (!strip_) return;
    strip_->remove();
    strip_.reset();
}

}  // namespace nestora
