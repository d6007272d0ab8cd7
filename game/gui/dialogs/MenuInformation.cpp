/*
 * Shows the level's goal for a short time, then hides and hands control back through the callback.
 * The layout plays to its pause, where a timer starts; the timer, a tap on the backdrop or
 * closeDialog() leads to hideNotice(), whose flag lets only the first through. The callback runs
 * when the hiding has ended, not when it begins.
 */
#include "game/gui/dialogs/MenuInformation.h"

#include "game/figures/User.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/LevelGoalParts.h"
#include "game/mobile/Config.h"
#include "game/utils/GameUtils.h"
#include "vexel/animation/Animator.h"
#include "vexel/events/EventType.h"

namespace nestora {

MenuInformation::MenuInformation(DialogData::Callback callback)
    : BaseVexelDialog(KEY, nullptr, true, true, GuiPosition::CENTER, GuiPosition::CENTER),
      callBack(std::move(callback)) {
    // Without a field this stays null, and onNewElementAdded() then leaves the goal parts as the
    // layout made them.
    if (auto field = Field::instance()) levelInfo_ = field->levelInfo();
    // The backdrop takes taps from the first frame on, not only once the notice has stopped.
    if (dimLayer())
        dimLayer()->addEventListener(
            vexel::EventType::Touch,
            [this](vexel::Event& e) {
                if (auto* touch = dynamic_cast<vexel::TouchEvent*>(&e)) onBackdrop(*touch);
            },
            &backdropOwner_);
}

void MenuInformation::start() {
    show(KEY_PAUSE, [this] { onPause(); });
}

void MenuInformation::onPause() {
    if (hiding_ || timer_) return;
    // The timer may outlive the notice; the weak pointer makes a late call do nothing.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    timer_ = vexel::Animator::shared().delayCall(
        [weak] {
            if (auto self = std::dynamic_pointer_cast<MenuInformation>(weak.lock())) self->hideNotice();
        },
        TIME_SHOW);
}

void MenuInformation::onBackdrop(const vexel::TouchEvent& event) {
    const auto& touches = event.touches();
    if (touches.size() != 1 || touches.front().phase != vexel::TouchPhase::Ended) return;
    if (curFrame() >= totalFrame || hiding_) return;
    if (dimLayer()) dimLayer()->removeListenersOwnedBy(&backdropOwner_);
    // Skips the frames not yet played before the hiding starts; the guard above ignores a tap once
    // the last frame is reached.
    setCurFrame(totalFrame);
    hideNotice();
}

void MenuInformation::closeDialog() {
    hideNotice();
}

void MenuInformation::hideNotice() {
    if (hiding_ || isDestroyed()) return;
    hiding_ = true;
    if (timer_) timer_->cancel();
    timer_.reset();
    hide([this] { finished(); });
}

void MenuInformation::finished() {
    // Moved out before the call, so a callback that leads back here finds it empty and it runs
    // once.
    auto once = std::move(callBack);
    callBack = nullptr;
    if (once) once("");
}

void MenuInformation::onNewElementAdded(const std::string& partName) {
    if (!levelInfo_) return;
    if (partName == "ICON_TARGET__1") {
        LevelGoalParts::showGoalIcon(*this, partName, *levelInfo_, 0);
    } else if (partName == "ICON_TARGET__2") {
        LevelGoalParts::showPointsIcon(*this, partName);
    } else if (partName == "TEXT_TARGET__2") {
        // With no user both numbers fall back to 0 and the points target is looked up for that
        // pair.
        const int32_t location = Config::iam ? Config::iam->lastLocaton() : 0;
        const int32_t level = Config::iam ? Config::iam->lastLevl() : 0;
        LevelGoalParts::fillPointsText(
            *this, partName,
            LevelGoalParts::starPoint(*levelInfo_, GameUtils::getTargetForLevel(location, level)));
    } else if (partName == "TEXT_TARGET__1") {
        LevelGoalParts::fillGoalText(*this, partName, *levelInfo_);
    }
}

void MenuInformation::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    if (timer_) timer_->cancel();
    timer_.reset();
    if (dimLayer()) dimLayer()->removeListenersOwnedBy(&backdropOwner_);
    BaseVexelDialog::destructor();
}

}  // namespace nestora
