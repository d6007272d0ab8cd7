/*
 * Runs the mobile dialog for asking friends for lives. The rows of the invite block hold the
 * choice, and this code only mirrors it: a CHANGE_SELECT_FRIEND event makes it reread the rows and
 * show or hide the Ask button. The block is picked up while the layout is being built, so a touch
 * on select-all before that does nothing. Ask sends through the block before hiding, and a
 * finished hide moves the dialog queue on.
 */
#include "game/gui/dialogs/MenuAskFriendsMOB.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/dialogs/ButtonLabel.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/FriendsBaseBody.h"
#include "game/gui/dialogs/elements/InvateBlock.h"
#include "game/gui/utils/WindowMonitor.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

MenuAskFriendsMOB::MenuAskFriendsMOB() : BaseVexelDialog(KEY, nullptr, true, true) {
    keepInsideLandscapeWindow(0, LANDSCAPE_HEIGHT);
}

void MenuAskFriendsMOB::start() {
    show(KEY_PAUSE);
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    // The listener holds only a weak pointer, so the subscription does not keep the dialog alive
    // and an event after its release does nothing.
    selection_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_SELECT_FRIEND, [weak](const GameEvent&) {
            if (auto self = std::dynamic_pointer_cast<MenuAskFriendsMOB>(weak.lock()))
                self->showAskWhenChosen();
        });
}

bool MenuAskFriendsMOB::elementIsEnabledToAdd(const std::string& partName) {
    return partName != "BUBBLE_BLUE";
}

void MenuAskFriendsMOB::onNewElementAdded(const std::string& partName) {
    auto holder = part(partName);
    if (partName == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "TEXT_THESE_FRIENDS", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (partName == InvateBlock::KEY && holder) {
        block_ = std::dynamic_pointer_cast<InvateBlock>(holder->object());
    } else if ((partName == "BTN_PINK" || partName == "TEXT_ASK_FRIENDS_2") && holder) {
        // Starts hidden; showAskWhenChosen brings both parts into view once a selection event
        // finds a chosen row.
        holder->setVisible(false);
    }
}

void MenuAskFriendsMOB::showAskWhenChosen() {
    bool any = false;
    if (block_)
        for (const auto& row : block_->friends()) any = any || row->selectHellp;
    for (const char* name : {"BTN_PINK", "TEXT_ASK_FRIENDS_2"})
        if (auto holder = part(name)) holder->setVisible(any);
}

void MenuAskFriendsMOB::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_BLUE" && block_) {
        block_->selecAll();
        auto holder = part("BTN_SELECT");
        if (auto mark = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr) {
            // Frame 0 marks the state with activeAll set, frame 1 the other. A clip with a single
            // frame gives min(1, 0) = 0, so the frame asked for exists.
            mark->setCurrentFrame(block_->activeAll ? 0 : std::min(1, mark->numFrames() - 1));
            mark->pause();
        }
    } else if (partName == "BTN_PINK") {
        if (block_) block_->send();
        hide();
    } else if (partName == "BTN_CLOSE_BODY") {
        hide();
    }
}

void MenuAskFriendsMOB::hide(Callback) {
    // Without this guard a second close touch during the hide would start it again and take
    // another entry off the dialog stack.
    if (hiding_ || isDestroyed()) return;
    hiding_ = true;
    selection_.reset();
    BaseVexelDialog::hide([] {
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
    });
}

std::vector<BaseConstructor::NodePtr> MenuAskFriendsMOB::getTextFieldForAJellyButton(
    const std::string& partName) {
    if (partName == "BTN_SELECT") return buttonLabel(*this, partName, "BTN_SELECT", "TEXT_SELECT_ALL");
    return buttonLabel(*this, partName, "BTN_PINK", "TEXT_ASK_FRIENDS_2");
}

void MenuAskFriendsMOB::destructor() {
    if (isDestroyed()) return;
    selection_.reset();
    BaseVexelDialog::destructor();
    block_.reset();
}

}  // namespace nestora
