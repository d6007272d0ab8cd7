/*
 * Runs the fold-out menu of network logins, which is hidden while the player is online or a
 * transmission is running. The first arrival at the start label subscribes to the hub's
 * transmission events, and these then drive appear and disappear. While visible, the menu also
 * listens for the social button's event, and each one switches it between open and folded.
 */
#include "game/gui/social/MenuSocial.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/gui/dialogs/GuiPosition.h"
#include "game/gui/social/FirstConnectBonus.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"

namespace nestora {

namespace {
bool firstConnectRecorded() {
    return Config::iam && Config::iam->getFirstConnect();
}
}  // namespace

MenuSocial::MenuSocial() : BaseVexelDialog(KEY, nullptr, false, true, GuiPosition::REAL, GuiPosition::REAL) {
    show(KEY_START, [this] { onStarted(); });
}

bool MenuSocial::elementIsEnabledToAdd(const std::string& partName) {
    // The first answer for a part is kept, so the set of parts stays the same when the question
    // comes again, even if the player has logged in since.
    if (const auto known = decided_.find(partName); known != decided_.end()) return known->second;
    bool built = true;
    if (FirstConnectBonus::networkOfButton(partName)) built = !Config::isOnline();
    // These are the unnumbered bonus parts; the numbered ones are built and then hidden per
    // network by onPartBuilt.
    if (partName == "TEXT_PRICE" || partName == "TEXT_CONNECT" || partName == "COINS")
        built = !firstConnectRecorded();
    decided_[partName] = built;
    return built;
}

void MenuSocial::onNewElementAdded(const std::string& partName) {
    FirstConnectBonus::onPartBuilt(*this, partName);
}

void MenuSocial::onTouchHeader(const std::string& partName) {
    FirstConnectBonus::logInFromButton(partName);
}

void MenuSocial::onStarted() {
    // A second run would subscribe again and decide the visibility anew.
    if (started_) return;
    started_ = true;
    auto& social = KroSocApi::GLOBAL_DISPATCHER();
    loginStarts_ =
        social.addEventListener(NetworkEvent::START_TRANSMISSION, [this](const GameEvent&) { disappear(); });
    loginEnds_ = social.addEventListener(NetworkEvent::STOP_TRANSMISSION, [this](const GameEvent&) {
        // After a successful login the menu stays hidden; it returns only if the player is still
        // offline.
        if (!Config::isOnline()) appear();
    });
    if (Config::isOnline())
        disappear();
    else
        appear();
}

void MenuSocial::appear() {
    setVisible(true);
    // Shown again after a cancelled login: the button folds it as before.
    if (!folds_.active())
        folds_ = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::SHOW_SOCIAL_MENU, [this](const GameEvent&) { fold(); });
}

void MenuSocial::disappear() {
    setVisible(false);
    // Without the subscription a tap on the button cannot flip open_ while the menu is out of
    // sight.
    folds_.reset();
}

void MenuSocial::fold() {
    open_ = !open_;
    if (open_) {
        show(KEY_PAUSE);
        return;
    }
    // Folding plays to the finish label and then on to start, where the next opening begins.
    show(KEY_FINISH, [this] { show(KEY_START); });
}

void MenuSocial::destructor() {
    folds_.reset();
    loginStarts_.reset();
    loginEnds_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
