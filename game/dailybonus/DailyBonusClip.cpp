/*
 * Builds one day card by comparing its day with the configured day, read once at construction.
 * That comparison decides both the offline reward and which parts the layout may add; the added
 * texts are then filled in.
 */
#include "game/dailybonus/DailyBonusClip.h"

#include "game/config/UserConfig.h"
#include "game/figures/BalanceData.h"
#include "game/figures/User.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"

namespace nestora {

DailyBonusClip::DailyBonusClip(int32_t n)
    : BaseVexelElement("DAILY_BONUS_CLIP", nullptr),
      day(n),
      record(BalanceData::getBonus(n)),
      today_(UserConfig::day()) {
    if (!Config::isOnline() && day == today_) creditOffline();
    show("DAY" + std::to_string(day));
}

void DailyBonusClip::creditOffline() {
    // Eggs need a user object, while the boosters below are credited without one. An id of 0 or
    // less means no booster.
    if (Config::iam) Config::iam->setMoney(Config::iam->money() + record.money);
    for (const int32_t id : {record.bonusId, record.bonusId2})
        if (id > 0) Connection::setBonusBooster(std::to_string(id), 1);
    Connection::updateUserInfo();
}

// With today at 3, card 2 gets the tick, card 3 the highlight and the count, card 4 the count
// alone.
bool DailyBonusClip::elementIsEnabledToAdd(const std::string& name) {
    if (name == "POPUP_DAILY_BONUS_GREEN" || name == "TEXT_DAY2") return day == today_;
    if (name == "TRUE_INDICATOR_BODY") return day < today_;
    if (name == "TEXT_XNUM") return day >= today_;
    return true;
}

void DailyBonusClip::onNewElementAdded(const std::string& name) {
    if (name == "TEXT_XNUM")
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "", ScreenSources::textWith(name, "1"),
                                   TextDialogCreater::SET_THIS);
    else if (name == "TEXT_DAY__1")
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "",
                                   ScreenSources::textWith(name, std::to_string(day)),
                                   TextDialogCreater::SET_THIS);
}

}  // namespace nestora
