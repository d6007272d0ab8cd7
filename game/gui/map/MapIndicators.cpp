/*
 * Filters the layout's parts by the player's state and configuration, decorates the built ones
 * with an effect or tooltip, and turns taps into dialog requests. The hooks choose by part name
 * and look the part up again, so one that is not there is skipped. Two event subscriptions keep
 * the panel current afterwards: the mail button follows the online status, and the sale sign goes
 * when the sale ends. Parts with tooltips stay in _tipped until destructor takes the tooltips off.
 */
#include "game/gui/map/MapIndicators.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/managers/QuestManager.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/GameUtils.h"

namespace nestora {

namespace {

int32_t playerLevel() {
    return Config::iam ? Config::iam->currentLvl() : 1;
}

}  // namespace

MapIndicators::MapIndicators()
    : BaseVexelDialog(KEY, nullptr, false, true, GuiPosition::REAL, GuiPosition::REAL) {
    auto& bus = VexelGlobalEventDispatcher::instance();
    statusOnline_ = bus.addEventListener(EngineEvents::UPDATE_STATUS_ONLINE,
                                         [this](const GameEvent&) { updateMailVisibility(); });
    saleFinished_ = bus.addEventListener(EngineEvents::FINISH_TIME_SALE,
                                         [this](const GameEvent&) { deleteChild("ANIMATED_TABLE"); });
    show(KEY_PAUSE);
}

bool MapIndicators::elementIsEnabledToAdd(const std::string& name) {
    // Without a loaded player this button is left out, whereas the wheel check below falls back to
    // level 1.
    if (name == "BTN_SHOP_EGGS")
        return KroSocApi::network == "vk" && Config::iam && Config::iam->bonusquests != 2;
    if (name == "BTN_PITOMNIK") return !Config::isTamagotchi;
    if (name == "BTN_PITOMNIK_EXIT") return Config::isTamagotchi;
    if (name == "BTN_RING_ICON") return playerLevel() >= Config::LEVELS_BEFORE_WHEEL;
    if (name == "ANIMATED_TABLE") return Config::saleTime > 0 && Config::longTimeNotBuy;
    return true;
}

void MapIndicators::jelly(const std::string& name) {
    auto holder = part(name);
    if (!holder) return;
    if (auto& add = ScreenSources::get().addEffect) add(*this, {holder}, "jelly");
}

void MapIndicators::addTip(const std::string& name, const std::string& title, const std::string& text) {
    auto holder = part(name);
    if (!holder) return;
    Tooltip::addToolTipOnDisplayObject(holder, ScreenSources::text(title), ScreenSources::text(text));
    _tipped.push_back(holder);
}

void MapIndicators::onNewElementAdded(const std::string& name) {
    if (name == "MAP_INDIKATORS_ADD1" || name == "MAP_INDIKATORS_ADD2") {
        jelly(name);
    } else if (name == "BTN_PITOMNIK_EXIT") {
        jelly(name);
        addTip(name, "TEXT_MAP", "toolitp_to_map");
    } else if (name == "BTN_MAILS") {
        updateMailVisibility();
    } else if (name == "BTN_PITOMNIK") {
        // The button is built but hidden up to and including the minimum level: with a minimum of
        // 10, level 10 hides it and level 11 shows it.
        if (auto holder = part(name)) holder->setVisible(playerLevel() > Config::tamagotchiMinLevel);
        jelly(name);
        addTip(name, "tooltip_tamagotchi", "tooltip_tamagotchi_description");
    } else if (name == "BTN_SHOP") {
        addTip(name, "tooltip_shop", "tooltip_shop_description");
    } else if (name == "BTN_SHOP_EGGS") {
        addTip(name, "tooltip_bonus", "tooltip_bonus_description");
    }
}

// Runs when the button is built and again on each online status event; an event that comes before
// the button exists changes nothing.
void MapIndicators::updateMailVisibility() {
    if (auto holder = part("BTN_MAILS"))
        holder->setVisible(Config::isOnline() && !GameUtils::getMyMessage().empty());
}

void MapIndicators::onTouchHeader(const std::string& name) {
    // The leaderboard does not go through the openDialog hook, so it is handled before the check
    // that the hook is set.
    if (name == "BTN_GAMECENTER" || name == "BTN_GOOGLEPLAY") {
        QuestManager::instance().showLeaderBoard();
        return;
    }
    auto& open = ScreenSources::get().openDialog;
    if (!open) return;
    if (name == "BTN_SHOP")
        open("showBigShop");
    else if (name == "BTN_MAILS_BODY" || name == "BTN_ICON_MAILS")
        open("showNotifications");
    else if (name == "BTN_SHOP_EGGS")
        open("buy_bonus");
    else if (name == "ACTION_TABLE_BODY" || name == "ANIMATED_TABLE")
        open("LONG_TIME_NOT_BUY");
}

void MapIndicators::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    statusOnline_.reset();
    saleFinished_.reset();
    // _tipped shares ownership of the parts, so these raw pointers are still valid here even if a
    // part has already left the panel.
    for (const auto& holder : _tipped) Tooltip::deleteToolTipByDisplayObject(holder.get());
    _tipped.clear();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
