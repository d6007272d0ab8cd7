/*
 * Thanks the friends who unlocked the next location, then advances the player to it. The opening
 * plays to its end before showHelpers() asks the social network for profiles and fills the slots.
 * Closing leads through hide() to moveOn(), which changes the player's position, loads the
 * location and enters it. The profile reply may come at any time, so it holds only a weak pointer
 * to the dialog.
 */
#include "game/gui/dialogs/MenuPleaseHelp2.h"

#include "game/figures/User.h"
#include "game/figures/UserMail.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogInterface/FriendDialogLinks.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/FriendHelp.h"
#include "game/gui/utils/TouchableTree.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"

namespace nestora {

namespace {

// Without a player the name falls back to the text of "location_1".
std::string currentLocationName() {
    return ScreenSources::text("location_" + std::to_string(Config::iam ? Config::iam->loc() : 1));
}

}  // namespace

MenuPleaseHelp2::MenuPleaseHelp2() : BaseVexelDialog(KEY, nullptr, true, true) {}

void MenuPleaseHelp2::start() {
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    show(KEY_FINISH, [weak] {
        if (auto self = std::dynamic_pointer_cast<MenuPleaseHelp2>(weak.lock())) self->showHelpers();
    });
}

void MenuPleaseHelp2::onNewElementAdded(const std::string& partName) {
    if (partName == "JEL_TITLE_SUBSTRATE")
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "TEXT_CITY_NAME",
                                   currentLocationName(), TextDialogCreater::JEL_SET_TEXT);
    else if (partName == "TEXT_THE_PET_SABOTAGED")
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", currentLocationName(),
                                   TextDialogCreater::SET_ZERO);
    else if (partName == FriendHelp::KEY)
        if (auto holder = part(partName)) setTouchableTree(*holder, false);
}

void MenuPleaseHelp2::showHelpers() {
    const auto ids = UserMail::takeUnlockersFriends(SLOTS);
    if (ids.empty() || !KroSocApi::api) return;
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    KroSocApi::api->getProfiles(ids, [weak](const std::vector<SocApiUser>& profiles) {
        auto self = std::dynamic_pointer_cast<MenuPleaseHelp2>(weak.lock());
        if (!self || self->isDestroyed()) return;
        // Profiles count from 0 and slots from 1: two profiles fill "__1" and "__2" and leave the
        // third slot as it was. Profiles beyond SLOTS are ignored, and a missing or differently
        // typed part is skipped.
        for (size_t k = 0; k < profiles.size() && k < static_cast<size_t>(SLOTS); ++k) {
            auto holder = self->part(FriendHelp::KEY + "__" + std::to_string(k + 1));
            if (auto slot = holder ? std::dynamic_pointer_cast<FriendHelp>(holder->object()) : nullptr)
                slot->setData(profiles[k]);
        }
    });
}

void MenuPleaseHelp2::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_PINK" || partName == "BTN_CLOSE_BODY") closeDialog();
}

void MenuPleaseHelp2::closeDialog() {
    if (hiding_ || isDestroyed()) return;
    // This guard matters beyond the animation: a second pass would run moveOn() again and skip a
    // location.
    hiding_ = true;
    hide([] { moveOn(); });
}

void MenuPleaseHelp2::moveOn() {
    if (!Config::iam) return;
    User& user = *Config::iam;
    // Level and location change together, before loading starts: a player in location 3 goes to
    // level 1 of location 4, and 4 is what the loader receives.
    user.setLevel(1);
    user.setLoc(user.loc() + 1);
    // Runs once the location is loaded, or at once if no loader is linked. The player is looked up
    // again because loading may end later, when Config::iam could have changed.
    auto enter = [] {
        if (Config::iam) {
            Config::iam->lastLevelwasWon = true;
            Config::iam->isLockedOnLocation = false;
        }
        if (auto& move = FriendDialogLinks::get().moveToNewLevel) move();
    };
    if (auto& load = FriendDialogLinks::get().loadLocation)
        load(user.loc(), enter);
    else
        enter();
}

}  // namespace nestora
