/*
 * Plays a text popup in, lets a touch or a timer end it if it is closable, and plays it out once.
 * Control runs through start(), showed(), hide() and finished(); the touch and the timer both end
 * in hide(), and whichever comes first wins. callBack_ decides the ending: with one, the popup
 * leaves the dialog queue alone; without one, it removes the queue's step and activates the next.
 */
#include "game/gui/dialogs/MenuTips.h"

#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/gui/utils/TouchableTree.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"
#include "vexel/animation/Animator.h"
#include "vexel/events/EventType.h"

namespace nestora {

MenuTips::MenuTips(std::string text, bool closed, bool modal, DialogData::Callback callBack,
                   bool shouldAutoClose)
    : MenuTips(KEY, std::move(text), closed, modal, std::move(callBack), shouldAutoClose) {}

MenuTips::MenuTips(const std::string& jsonKey, std::string text, bool closed, bool modal,
                   DialogData::Callback callBack, bool shouldAutoClose)
    : BaseVexelDialog(jsonKey, nullptr, modal, true, GuiPosition::CENTER, GuiPosition::CENTER),
      _text(std::move(text)),
      closed_(closed),
      callBack_(std::move(callBack)),
      _shouldAutoClose(shouldAutoClose) {
    if (dialog()) dialog()->setScale(Config::my_dialog_scale * Config::scaleFactor * INNER_SCALE);
}

void MenuTips::start() {
    if (!callBack_) WindowMonitor::activedialog();
    show(KEY_FINISH, [this] { showed(); });
}

void MenuTips::showed() {
    if (!closed_ || isDestroyed()) return;
    setTouchableTree(*this, true);
    // Listening starts only after the show has ended, so a touch during the play-in cannot close
    // the tip.
    addEventListener(
        vexel::EventType::Touch,
        [this](vexel::Event& e) {
            if (auto* touch = dynamic_cast<vexel::TouchEvent*>(&e)) onTouch(*touch);
        },
        &touchOwner_);
    if (!_shouldAutoClose) return;
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    // The 4000 ms count from the end of the show, not from start(). The weak pointer makes the
    // call harmless if the tip has gone.
    autoClose_ = vexel::Animator::shared().delayCall(
        [weak] {
            if (auto self = std::dynamic_pointer_cast<MenuTips>(weak.lock())) self->hide();
        },
        AUTO_CLOSE_MS);
}

void MenuTips::onTouch(const vexel::TouchEvent& event) {
    const auto& touches = event.touches();
    // Only the first touch of the event is looked at, and only its release closes the tip; presses
    // and moves are ignored.
    if (touches.empty() || touches.front().phase != vexel::TouchPhase::Ended) return;
    if (TutorialBase::instance) TutorialBase::instance->closeTutorial();
    hide();
}

void MenuTips::onNewElementAdded(const std::string& partName) {
    if (partName == "TEXT_TIPS")
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", _text,
                                   TextDialogCreater::SET_THIS);
}

void MenuTips::hide(Callback) {
    if (typeShow == HIDE || isDestroyed()) return;
    // After a touch has closed the tip, the pending timer has nothing left to do.
    if (autoClose_) autoClose_->cancel();
    BaseVexelDialog::hide([this] { finished(); });
}

void MenuTips::finished() {
    if (!callBack_) {
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
        return;
    }
    // The callback is moved out and the member cleared before the call, so it runs once and the
    // local copy stays valid even if the call destroys this tip.
    auto once = std::move(callBack_);
    callBack_ = nullptr;
    once("");
}

void MenuTips::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    if (autoClose_) autoClose_->cancel();
    autoClose_.reset();
    // The address of touchOwner_ identifies the tip's own listener, so listeners added by others
    // stay.
    removeListenersOwnedBy(&touchOwner_);
    BaseVexelDialog::destructor();
}

}  // namespace nestora
