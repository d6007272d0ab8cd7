/*
 * Announces a level's result as a banner that waits its turn, shows briefly and then hands over to
 * a follow-up action. Control runs from start() through the queue's callback to onOpened(), and
 * the timer, button or caller meets in closeDialog(), which leads to onClosed(). closing_ makes
 * that last stretch run once, whichever trigger comes first.
 */
#include "game/gui/dialogs/MenuNotEnough.h"

#include "game/config/SoundNames.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/utils/WindowMonitor.h"
#include "vexel/animation/Animator.h"

namespace nestora {

MenuNotEnough::MenuNotEnough(std::string color, std::string textKey, std::function<void()> exitAction)
    : BaseVexelDialog("MENU_NOTENOUGH", nullptr, true, true),
      colorType(std::move(color)),
      text(std::move(textKey)),
      exitAction_(std::move(exitAction)) {}

void MenuNotEnough::start() {
    // The sound plays on queueing, so it can be heard before the banner's turn comes.
    ScreenSources::soundPausingMusic(colorType == RED ? SoundNames::EVIL_LAUGH : SoundNames::LEVEL_COMPL);
    auto self = std::static_pointer_cast<BaseConstructor>(shared_from_this());
    std::weak_ptr<BaseConstructor> weak = self;
    WindowMonitor::addStack(self, [weak] {
        auto banner = std::dynamic_pointer_cast<MenuNotEnough>(weak.lock());
        if (!banner || banner->closing_) return;
        banner->show(KEY_PAUSE, [raw = banner.get()] { raw->onOpened(); });
    });
    WindowMonitor::activedialog();
}

void MenuNotEnough::onOpened() {
    // A non-null timer_ means the countdown was already started, so a second call cannot start
    // another one.
    if (closing_ || timer_) return;
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    timer_ = vexel::Animator::shared().delayCall(
        [weak] {
            if (auto banner = std::dynamic_pointer_cast<MenuNotEnough>(weak.lock())) banner->closeDialog();
        },
        CLOSE_AFTER_MS);
}

void MenuNotEnough::closeDialog() {
    if (closing_ || isDestroyed()) return;
    closing_ = true;
    if (timer_) timer_->cancel();
    hide([this] { onClosed(); });
}

void MenuNotEnough::onClosed() {
    WindowMonitor::removeAll();
    // The action is moved out and the member set to null before the call, so a re-entry finds
    // nothing to run. It runs after removeAll(), which would otherwise clear a dialog the action
    // had just queued.
    auto exit = std::move(exitAction_);
    exitAction_ = nullptr;
    if (exit) exit();
}

void MenuNotEnough::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_BLUE") closeDialog();
}

bool MenuNotEnough::elementIsEnabledToAdd(const std::string& partName) {
    if (partName == "TEXT_SHABLON") return false;
    // The two tests exclude the opposite colour rather than match their own, so a colour that is
    // neither GREEN nor RED gets the green and the red popups together.
    if (partName == "POPUP_GREEN" || partName == "POPUP_GREEN_1") return colorType != RED;
    if (partName == "POPUP_RED") return colorType != GREEN;
    return true;
}

void MenuNotEnough::onNewElementAdded(const std::string& partName) {
    if (partName != "TEXT_SHABLON2" || text.empty()) return;
    TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", ScreenSources::text(text),
                               TextDialogCreater::SET_THIS);
    if (text == LEVEL_CLEARED) ScreenSources::sound(SoundNames::WIN);
}

void MenuNotEnough::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    if (timer_) timer_->cancel();
    timer_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
