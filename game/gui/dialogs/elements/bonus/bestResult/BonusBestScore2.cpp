/*
 * Animates two parts that belong to another dialog, using its own layout purely as a table of
 * positions. The constructor finds the parts and starts the frame passes; tick then copies one
 * frame's placement to them.
 */
#include "game/gui/dialogs/elements/bonus/bestResult/BonusBestScore2.h"

#include <numbers>

#include "game/gui/dialogs/elements/bonus/bestResult/BonusBestScore.h"

namespace nestora {

BonusBestScore2::BonusBestScore2()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    const auto& live = BaseConstructor::dialogsList();
    // The lookup happens once, so the scene must already be live with its parts built; otherwise
    // the pointers stay empty and tick moves nothing.
    if (auto it = live.find(BonusBestScore::KEY); it != live.end())
        if (auto* scene = dynamic_cast<BonusBestScore*>(it->second)) {
            bird_ = scene->getBird();
            clip_ = scene->getClip();
        }
    resumeFramePasses();
}

void BonusBestScore2::tick() {
    if (!layout() || isDestroyed()) return;
    if (curFrame() >= layout()->totalFrames()) setCurFrame(1);
    for (const auto& entry : layout()->frame(curFrame())) {
        std::shared_ptr<vexel::DisplayNode> sprite;
        if (entry.name == BonusBestScore::BIRD)
            sprite = bird_.lock();
        else if (entry.name == BonusBestScore::CLIP)
            sprite = clip_.lock();
        if (!sprite) continue;
        sprite->setX(entry.X);
        sprite->setY(entry.Y);
        // The layout holds percent and degrees: XS 50 becomes 0.5 and R 90 becomes pi / 2.
        sprite->setScaleX(entry.XS / 100);
        sprite->setScaleY(entry.YS / 100);
        sprite->setRotation(entry.R * std::numbers::pi / 180);
    }
    setCurFrame(curFrame() + 1);
}

}  // namespace nestora
