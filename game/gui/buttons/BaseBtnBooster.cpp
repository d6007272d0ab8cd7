#include "game/gui/buttons/BaseBtnBooster.h"

#include <algorithm>

#include "game/gui/dialogs/boosterPanel/BaseBoosterPanel.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

BaseBtnBooster::BaseBtnBooster(std::string key, std::shared_ptr<const nlohmann::json> layout)
    : BaseVexelElement(std::move(key), std::move(layout)) {}

void BaseBtnBooster::setBoosterName(const std::string& name) {
    boosterName_ = name;
    const auto& types = BaseBoosterPanel::boosterTypes;
    auto at = std::find(types.begin(), types.end(), name);
    auto p = part(PICTURE_PART);
    auto clip = p ? std::dynamic_pointer_cast<vexel::FrameClip>(p->object()) : nullptr;
    if (!clip || at == types.end()) return;
    const int frame = static_cast<int>(at - types.begin());
    if (frame < clip->numFrames()) clip->setCurrentFrame(frame);
}

}  // namespace nestora
