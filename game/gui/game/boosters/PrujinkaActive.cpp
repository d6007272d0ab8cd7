/*
 * Holds a spring at its pause label until the action, then reports progress through the middle
 * callback as the timeline passes the ring labels. `action` turns those labels into sorted frames,
 * and `afterDraw` compares them with the counter after each draw. Unlike a one-time cue, the
 * middle callback stays stored, since it is called for several rings and once more near the end.
 * Parts are shown or hidden as they arrive, by the colour from `changeBlock`.
 */
#include "game/gui/game/boosters/PrujinkaActive.h"

#include <algorithm>

#include "game/gui/game/boosters/fx/BubbleFX6.h"

namespace nestora {

namespace {

std::vector<std::string> splashNames() {
    std::vector<std::string> names;
    for (const char* c : {"PINK", "GREEN", "YELLOW", "RED", "BLUE", "WHITE"})
        names.push_back(PrujinkaActive::SPLASH + c);
    return names;
}

}  // namespace

const std::vector<std::string>& PrujinkaActive::ringLabels() {
    static const std::vector<std::string> labels = {DESTROY5, "DESTROY46", "DESTROY37", "DESTROY28",
                                                    "DESTROY19"};
    return labels;
}

PrujinkaActive::PrujinkaActive()
    : BoosterEffectClip("PrujinkaActive", "PRUJINKA_ACTIVE", Key::Oriented), arrNamesToHide_(splashNames()) {
    playSegment("start", KEY_PAUSE);
}

void PrujinkaActive::changeBlock(const std::shared_ptr<Block>& block) {
    blockColor_ = colorOf(block);
    // A target without a colour still gets a splash, the white one.
    if (blockColor_.empty()) blockColor_ = "WHITE";
    strNameToShow_ = SPLASH + blockColor_;
}

void PrujinkaActive::disappear(Callback then) {
    playCancel("cancel", "delete1", std::move(then));
}

void PrujinkaActive::action(Callback finish, MiddleCallback middle) {
    beginAction(std::move(finish), std::move(middle));
    arrProgressPoints_.clear();
    // Labels the layout lacks give 0 and are left out, so ranks count only the rings present.
    for (const auto& label : ringLabels())
        if (const int32_t frame = labelFrame(label); frame > 0) arrProgressPoints_.push_back(frame);
    // Rank follows time, not label order: frames 50, 30 and 40 become 30, 40, 50, and frame 30
    // reports 0.
    std::sort(arrProgressPoints_.begin(), arrProgressPoints_.end());
    reported_.assign(arrProgressPoints_.size(), false);
    playSegment("action", "delete2", [this] { runOnce(onActionComplete_); });
}

void PrujinkaActive::afterDraw() {
    const int32_t counter = curFrame();
    if (onReadyToContinue_) {
        bool ring = false;
        for (size_t i = 0; i < arrProgressPoints_.size(); ++i) {
            if (arrProgressPoints_[i] != counter || reported_[i]) continue;
            reported_[i] = true;
            ring = true;
            // Calling a copy leaves the member ready for the next ring and keeps the function
            // alive if it releases the clip.
            auto call = onReadyToContinue_;
            call(static_cast<double>(i));
            break;
        }
        // With 200 total frames this is counter 155; a ring reported in the same tick takes
        // precedence.
        if (!ring && counter == totalFrame - 45 && onReadyToContinue_) {
            auto call = onReadyToContinue_;
            call(-1.0);
        }
    }
    // The callbacks above may have destroyed the clip, and the parts must not be touched then.
    if (isDestroyed()) return;
    // The static spring disappears from the DESTROY5 frame on; a frame of 0 means the label is
    // absent and it stays.
    if (prujinkaStatic_ && frameToHideStatic_ > 0 && counter >= frameToHideStatic_)
        prujinkaStatic_->setVisible(false);
}

void PrujinkaActive::onNewElementAdded(const std::string& partName) {
    if (partName == "PRUJINKA_STATIC") {
        prujinkaStatic_ = part(partName);
        frameToHideStatic_ = labelFrame(DESTROY5);
    }
    if (partName.rfind("BUBBLE_FX6", 0) == 0 || partName.rfind("BUBBLE_FX9", 0) == 0) {
        if (auto burst = partObject<BubbleFX6>(partName); burst && !burst->inited()) {
            burst->init();
            burst->setPosition(0, 0);
            burst->setSelfAnimated(true);
        }
        return;
    }
    // Until a target is given there is no name to match, so every splash part is hidden.
    if (std::find(arrNamesToHide_.begin(), arrNamesToHide_.end(), partName) != arrNamesToHide_.end())
        setPartVisible(partName, strNameToShow_ && partName == *strNameToShow_);
    startPartMovie(partName);
}

}  // namespace nestora
