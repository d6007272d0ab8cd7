/*
 * Congratulates the player and offers to share the success. start puts the dialog into the
 * WindowMonitor queue, whose callback shows it; the parts then get texts chosen by type. Sharing
 * leads to a wall post or to the no-connection tip, and each is handed a callback that hides the
 * dialog. Every way out ends in hide, which steps the queue and tells the rest of the game once
 * the animation is over.
 */
#include "game/gui/dialogs/MenuCityCompleted.h"

#include <memory>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/utils/GameUtils.h"

namespace nestora {

// Every value but LastLeveInGamme becomes LastLevelInLocation, so the text keys built from type
// end in 1 or 2 only.
MenuCityCompleted::MenuCityCompleted(int32_t t)
    : BaseVexelDialog("MENU_CITY_COMPLETED", nullptr, true, true),
      type(t == LastLeveInGamme ? LastLeveInGamme : LastLevelInLocation),
      reachable(GameUtils::valShowIfOnlneInternet()) {}

void MenuCityCompleted::start() {
    auto self = std::static_pointer_cast<BaseConstructor>(shared_from_this());
    // The queue's callback holds a weak reference, so waiting there does not keep the dialog
    // alive. If it is gone or already hiding when its turn comes, nothing is shown.
    std::weak_ptr<BaseConstructor> weak = self;
    WindowMonitor::addStack(self, [weak] {
        if (auto dialog = std::dynamic_pointer_cast<MenuCityCompleted>(weak.lock()))
            if (!dialog->hiding_) dialog->show(KEY_FINISH);
    });
    WindowMonitor::activedialog();
    // Social log-in and log-out are allowed again.
    Config::MAP_MOVE = false;
}

// The login hint is left out of the layout when the player is online at building time, so later
// code must expect part() to return null for it.
bool MenuCityCompleted::elementIsEnabledToAdd(const std::string& partName) {
    if (partName == "TEXT_CONNECT_AND_SHARE") return !Config::isOnline();
    return true;
}

void MenuCityCompleted::onNewElementAdded(const std::string& partName) {
    const std::string number = std::to_string(type);
    if (partName == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "TEXT_YOU_HAVE_COMPLETED_" + number,
                                   "", TextDialogCreater::JEL_SET_TEXT);
    } else if (partName == "TEXT_CITY_NAME") {
        // With the user at location 3 the key is "location_3"; without a user it falls back to
        // "location_1". The last level of the game uses one fixed key.
        const std::string key = type == LastLevelInLocation
                                    ? "location_" + std::to_string(Config::iam ? Config::iam->loc() : 1)
                                    : std::string("nestora_pricl");
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", key, TextDialogCreater::UPDATE);
    } else if (partName == "TEXT_CELEBRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", "TEXT_CELEBRATE_" + number,
                                   TextDialogCreater::UPDATE);
    } else if (partName == "TEXT_SHARE2") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "",
                                   type == LastLevelInLocation ? "TEXT_SHARE" : "pohvastatsa",
                                   TextDialogCreater::UPDATE);
        // Follows reachable, as the blue button does, so caption and button appear or stay away
        // together.
        if (auto p = part(partName)) p->setVisible(reachable);
    } else if (partName == "TEXT_CONNECT_AND_SHARE") {
        // Offline the player is not logged in: the next locations open with friends once
        // logged in, with time, or for eggs.
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", "TEXT_OPEN_LOCATION_WAYS",
                                   TextDialogCreater::UPDATE);
    } else if (partName == "BTN_BLUE") {
        if (auto p = part(partName)) p->setVisible(reachable);
    }
}

void MenuCityCompleted::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_BLUE")
        share();
    else if (partName == "BTN_CLOSE_BODY" || partName == "BTN_PINK")
        closeDialog();
}

void MenuCityCompleted::share() {
    if (hiding_) return;
    // The post or the tip may finish after the dialog has gone, hence the weak reference. The
    // dialog stays up until hideLater runs, and hide ignores repeats.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    auto hideLater = [weak] {
        if (auto self = std::dynamic_pointer_cast<MenuCityCompleted>(weak.lock())) self->hide();
    };
    if (reachable) {
        if (type == LastLevelInLocation)
            WallPostManager::instance().locationOpen(Config::iam ? Config::iam->loc() : 1, hideLater);
        else
            WallPostManager::instance().lastLevel(hideLater);
        return;
    }
    auto record = std::make_shared<DialogData>();
    record->callback = [hideLater](const std::string&) { hideLater(); };
    DisplayManager::openDialog(DisplayManager::SHOW_NOT_CONNECT, record);
}

// The two groups are opposites: the connection notice and login hint show offline, the share
// button and its caption online. Parts the layout did not add are skipped.
void MenuCityCompleted::showOnlineParts(bool online) {
    for (const char* name : {"NETWORK_CONNECTION_V", "TEXT_CONNECT_AND_SHARE"})
        if (auto p = part(name)) p->setVisible(!online);
    for (const char* name : {"BTN_BLUE", "TEXT_SHARE2"})
        if (auto p = part(name)) p->setVisible(online);
}

void MenuCityCompleted::login() {
    // The base class handles the login first; then the parts are switched by the current online
    // state, not by the value taken at construction.
    BaseVexelDialog::login();
    showOnlineParts(Config::isOnline());
}

void MenuCityCompleted::closeDialog() {
    hide();
}

void MenuCityCompleted::hide(Callback) {
    if (hiding_ || isDestroyed()) return;
    // Set before the animation starts, so a second close cannot remove another queue entry or send
    // the event twice.
    hiding_ = true;
    BaseVexelDialog::hide([] {
        // The queue entry is removed before activedialog runs again. The lambda captures nothing,
        // so these steps do not depend on the dialog still being alive.
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ANIMAION_STARS_COMPLETE);
        if (auto* root = GameScreen::getInstance()) root->updateMapVisibility();
    });
}

}  // namespace nestora
