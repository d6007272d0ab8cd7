/*
 * Cycles a spoon until its action or cancel, and dresses it in the target's colours as parts
 * arrive. `changeBlock` only stores the colour list; `onNewElementAdded` reads it to show or hide
 * each jelly part. The action reports its middle by frame and its finish by the segment's end.
 */
#include "game/gui/game/boosters/LojkaAnimation.h"

#include <algorithm>

#include "game/gui/game/boosters/fx/BubbleFX9.h"

namespace nestora {

namespace {

std::vector<std::string> jellyNames() {
    std::vector<std::string> names;
    for (const char* c : {"PINK", "BLUE", "GREEN", "YELLOW", "RED"})
        names.push_back(LojkaAnimation::JELLY + c);
    for (const char* c : {"BLUE", "PINK", "GREEN", "YELLOW", "RED"})
        names.push_back(LojkaAnimation::HALF_JELLY + c);
    return names;
}

}  // namespace

LojkaAnimation::LojkaAnimation(const std::shared_ptr<Block>& target)
    : BoosterEffectClip("LojkaAnimation", "LOJKA_ANIMATION", Key::Oriented), arrNamesToHide_(jellyNames()) {
    playCycling("start", "loop1", "loop1", "goto_loop1");
    changeBlock(target);
}

void LojkaAnimation::changeBlock(const std::shared_ptr<Block>& block) {
    // Jelly already on display keeps its look; the new colours count from the next part added.
    blockColors_ = colorsOf(block);
}

bool LojkaAnimation::showsJelly(const std::string& partName,
                                const std::optional<std::vector<std::string>>& colors) {
    if (!colors) return false;
    if (colors->size() == 1) return partName == JELLY + (*colors)[0];
    // For RED then BLUE, the parts ending in HALF_RED and JELLY_BLUE show and the other eight stay
    // hidden.
    if (colors->size() == 2) return partName == HALF_JELLY + (*colors)[0] || partName == JELLY + (*colors)[1];
    return false;
}

void LojkaAnimation::action(Callback finish, MiddleCallback middle) {
    beginAction(std::move(finish), std::move(middle));
    playSegment("action", "delete", [this] { runOnce(onActionComplete_); });
}

void LojkaAnimation::afterDraw() {
    if (acting_ && curFrame() == MIDDLE_FRAME) runMiddleOnce();
}

void LojkaAnimation::disappear(Callback then) {
    playCancel("cancel", "stop", std::move(then));
}

void LojkaAnimation::onNewElementAdded(const std::string& partName) {
    // Visibility is settled before `startPartMovie` below, which then leaves the hidden jelly
    // unstarted.
    if (std::find(arrNamesToHide_.begin(), arrNamesToHide_.end(), partName) != arrNamesToHide_.end())
        setPartVisible(partName, showsJelly(partName, blockColors_));
    if (partName.rfind("BUBBLE_FX4", 0) == 0) setPartVisible(partName, false);
    if (partName.rfind("BUBBLE_FX9", 0) == 0) {
        // The burst is set up once even if its part is added again, and it animates itself, so it
        // never reaches `startPartMovie`.
        if (auto burst = partObject<BubbleFX9>(partName); burst && !burst->inited()) {
            burst->init();
            burst->setPosition(0, 0);
            burst->setSelfAnimated(true);
        }
        return;
    }
    startPartMovie(partName);
}

}  // namespace nestora
