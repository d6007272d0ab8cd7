/*
 * Loops the smoke part's movie and hands it to the shared animator, which moves it on; other
 * parts, and smoke without a frame clip, are left alone.
 */
#include "game/gui/game/MouldBlockStatic.h"

#include "vexel/animation/Animator.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

void MouldBlockStatic::onNewElementAdded(const std::string& partName) {
    if (head(partName) != "GREEN_SMOKE") return;
    auto holder = part(partName);
    auto clip = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
    if (!clip) return;
    clip->setLoop(true);
    clip->play();
    vexel::Animator::shared().add(clip);
}

}  // namespace nestora
