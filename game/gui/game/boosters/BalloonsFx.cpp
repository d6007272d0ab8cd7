/*
 * Shows the balloons of one colour and plays them through start, action and cancel segments. The
 * target sets the colour, which is applied to the known names at once and to each part as it is
 * added.
 */
#include "game/gui/game/boosters/BalloonsFx.h"

namespace nestora {

namespace {

std::vector<std::string> balloonNames() {
    std::vector<std::string> names;
    // Two kinds by five colours, ten names such as "BUBBLE_RED_STATIC".
    for (const char* kind : {"_STATIC", "_DESTROY"})
        for (const char* c : {"YELLOW", "BLUE", "GREEN", "PINK", "RED"})
            names.push_back(std::string("BUBBLE_") + c + kind);
    return names;
}

}  // namespace

BalloonsFx::BalloonsFx(const std::shared_ptr<Block>& target)
    : BoosterEffectClip("BalloonsFx", "BUBBLE_ACTIVATE", Key::Exact), arrNamesToHide_(balloonNames()) {
    // The balloons stand where the layout puts them: no centring in the holders, no stage shift.
    centring_ = false;
    resize_ = false;
    if (gameElement_) gameElement_->setPosition(0, 0);
    playSegment("start", KEY_PAUSE);
    changeBlock(target);
}

void BalloonsFx::changeBlock(const std::shared_ptr<Block>& block) {
    // No target keeps the colour shown so far.
    if (!block) return;
    strNameToShow_ = colorOf(block);
    // For "RED" the two red names show and the other eight are hidden.
    for (const auto& name : arrNamesToHide_)
        setPartVisible(name, name.find(strNameToShow_) != std::string::npos);
}

void BalloonsFx::action(Callback finish, MiddleCallback middle) {
    beginAction(std::move(finish), std::move(middle));
    playSegment(KEY_FINISH, "delete", [this] { runOnce(onActionComplete_); });
}

void BalloonsFx::afterDraw() {
    // Other segments may pass the same frame, so the callback is tied to the action.
    if (acting_ && curFrame() == MIDDLE_FRAME) runMiddleOnce();
}

void BalloonsFx::onNewElementAdded(const std::string& partName) {
    // Covers parts made after the last colour change.
    setPartVisible(partName, partName.find(strNameToShow_) != std::string::npos);
}

void BalloonsFx::disappear(Callback then) {
    playCancel("cancel", "stop", std::move(then));
}

}  // namespace nestora
