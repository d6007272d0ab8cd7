/*
 * Runs the mail dialog through the window queue: start() enters it, its turn shows it, showed()
 * subscribes to row removals and the global hide event, and closeDialog() takes it out again. The
 * ways to close meet in closeDialog(), where closing_ lets only the first one through. The
 * callbacks given to the queue, to show() and to the mail list carry weak pointers, so a pending
 * one neither keeps the dialog alive nor reaches a freed one. A shared pointer must own the dialog
 * before start().
 */
#include "game/friends/mail/MenuNotificationCenter.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/friends/FriendsLinks.h"
#include "game/friends/mail/MailBlock.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/net/socialapi/Data/GiftType.h"
#include "game/utils/GameUtils.h"

namespace nestora {

MenuNotificationCenter::MenuNotificationCenter(DialogData::Callback callback)
    : BaseVexelDialog(KEY, nullptr, true, true), callback(std::move(callback)) {
    keepInsideLandscapeWindow(0, LANDSCAPE_HEIGHT);
}

void MenuNotificationCenter::start() {
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    WindowMonitor::addStack(std::static_pointer_cast<BaseConstructor>(shared_from_this()), [weak] {
        auto dialog = std::dynamic_pointer_cast<MenuNotificationCenter>(weak.lock());
        // The turn may come after the dialog was closed or freed while waiting; then nothing is
        // shown.
        if (!dialog || dialog->closing_) return;
        dialog->show(KEY_FINISH, [weak] {
            if (auto shown = std::dynamic_pointer_cast<MenuNotificationCenter>(weak.lock())) shown->showed();
        });
    });
    WindowMonitor::activedialog();
}

// Compares the help and life counts with the total. Two helps and one life give 2 and 1 against 3,
// so the label is the mixed one. With no messages 0 equals 0, and the help test wins because it
// comes first.
std::string MenuNotificationCenter::acceptAllKey() {
    int help = 0, life = 0, all = 0;
    for (const auto& m : GameUtils::getMyMessage()) {
        ++all;
        const std::string value = JsonValue::textAt(m, "value");
        if (value == GiftType::HELP) ++help;
        if (value == GiftType::LIFE) ++life;
    }
    if (help == all) return "get_all_2";
    if (life == all) return "get_all_1";
    return "get_all_3";
}

std::shared_ptr<MailBlock> MenuNotificationCenter::mailBlock() const {
    auto holder = part(MailBlock::KEY);
    return holder ? std::dynamic_pointer_cast<MailBlock>(holder->object()) : nullptr;
}

void MenuNotificationCenter::relabel() {
    TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_SEND_ALL", "",
                               ScreenSources::text(acceptAllKey()), TextDialogCreater::SET_THIS);
}

void MenuNotificationCenter::onNewElementAdded(const std::string& name) {
    if (name == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "TEXT_NOTIFICATION", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (name == "TEXT_SEND_ALL") {
        relabel();
    } else if (name == MailBlock::KEY) {
        if (auto list = mailBlock()) {
            std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
            list->whenEmpty = [weak] {
                if (auto self = std::dynamic_pointer_cast<MenuNotificationCenter>(weak.lock()))
                    self->closeDialog();
            };
        }
    }
}

// Guards against a second subscription if the show callback runs again, and against subscribing
// while the dialog is already closing.
void MenuNotificationCenter::showed() {
    if (listening_ || closing_) return;
    listening_ = true;
    removals_ =
        addEventListener(EngineEvents::REMOVE_BLOCK_MENU_NOTIFICATION, [this](vexel::Event&) { relabel(); });
    hideMenu_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::HIDE_MAIL_MENU, [this](const GameEvent&) { closeDialog(); });
}

void MenuNotificationCenter::onTouchHeader(const std::string& name) {
    if (closing_ || name.find("BTN") == std::string::npos) return;
    if (name == "BTN_PINK") {
        if (auto list = mailBlock()) list->sendAll();
    } else if (name == "BTN_CLOSE_BODY") {
        closeDialog();
    }
}

// The callback is copied because the dialog may be gone when the hide ends; for the same reason
// `self` is only handed on as the key of the stack entry and not dereferenced here. The entry
// leaves the stack before activedialog() is called, so the closed dialog is no longer in the queue
// at that point.
void MenuNotificationCenter::closeDialog() {
    if (closing_ || isDestroyed()) return;
    closing_ = true;
    hideMenu_.reset();
    auto done = callback;
    const BaseConstructor* self = this;
    hide([done, self] {
        WindowMonitor::removeFromStack(self);
        WindowMonitor::activedialog();
        if (done)
            done("");
        else if (auto& next = FriendsLinks::get().showNextStartupDialog)
            next();
    });
}

// Both handlers hold a raw `this`, so their subscriptions end at teardown and not only when the
// object is freed.
void MenuNotificationCenter::destructor() {
    if (isDestroyed()) return;
    removals_.reset();
    hideMenu_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
