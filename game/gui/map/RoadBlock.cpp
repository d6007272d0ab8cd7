/*
 * Filters the plate's parts while the layout is built and runs its light clips on the shared
 * animator from the moment they are added until teardown. The clips are held weakly, so this list
 * doesn't keep them alive; destructor() takes the surviving ones off the animator before the base
 * class tears the dialog down.
 */
#include "game/gui/map/RoadBlock.h"

#include "game/figures/User.h"
#include "game/gui/dialogs/ExactLayout.h"
#include "game/mobile/Config.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

RoadBlock::RoadBlock()
    : BaseVexelDialog(KEY, exactLayout(KEY), false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT, true) {
    show();
}

bool RoadBlock::elementIsEnabledToAdd(const std::string& partName) {
    if (partName == "TEXT_TOBECONTINUE1" || partName == "TEXT_TOBECONTINUE2") return false;
    // Without a user the location is unknown, so the birds are let in.
    const bool atLastLocation =
        Config::iam && Config::iam->loc() == static_cast<int32_t>(Config::MAX_NUM_LOCATION());
    return !(atLastLocation && partName.find("BIRD_") != std::string::npos);
}

void RoadBlock::onNewElementAdded(const std::string& partName) {
    if (partName != "BIRD_LIGHTING__1" && partName != "BIRD_LIGHTING__2") return;
    auto holder = part(partName);
    auto clip = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
    if (!clip) return;
    clip->setLoop(true);
    clip->play();
    vexel::Animator::shared().add(clip);
    lightVector.push_back(clip);
}

void RoadBlock::destructor() {
    // The owner must set isMustRemove beforehand; otherwise the lights keep running.
    if (!isMustRemove || isDestroyed()) return;
    for (auto& weak : lightVector) {
        auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(weak.lock());
        if (!clip) continue;
        clip->stop();
        vexel::Animator::shared().remove(clip.get());
    }
    lightVector.clear();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
