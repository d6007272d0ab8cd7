/*
 * Halts the field over lost birds and sells a replacement for coins. A purchase is made at once if
 * the money is there; otherwise the coin shop opens and the balance is tested again on return.
 * Purchase, refusal and the Back path all end in closeNotice(), which reads buy to choose whether
 * the field may start again. closing_ and shopOpen_ keep repeated taps from buying twice or
 * opening a second shop visit.
 */
#include "game/gui/dialogs/MenuPetsLost.h"

#include "game/figures/BalanceData.h"
#include "game/figures/User.h"
#include "game/figures/levels/IPetLost.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/CoinShopVisit.h"
#include "game/gui/dialogs/QueuedNotice.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"

namespace nestora {

MenuPetsLost::MenuPetsLost() : BaseVexelDialog(KEY, nullptr, true, true) {}

void MenuPetsLost::start() {
    // The field stops here, before queueing, so it does not run on while the notice waits for its
    // turn.
    if (auto field = Field::instance()) field->stop();
    QueuedNotice::queue(*this);
}

void MenuPetsLost::buyBird() {
    if (closing_ || shopOpen_ || !Config::iam) return;
    // Having exactly enough or more is hasMoney()'s decision; this branch skips the shop, so
    // shopOpen_ stays false.
    if (Config::iam->hasMoney(BalanceData::buyBird)) return purchase();
    shopOpen_ = true;
    CoinShopVisit::open(shared_from_this(), [this] { afterCoinShop(); });
}

// Still short after the shop: the notice closes as a refusal.
void MenuPetsLost::afterCoinShop() {
    shopOpen_ = false;
    // closeNotice() does not look at shopOpen_, so the notice may have been closed during the
    // visit. In that case nothing is bought.
    if (closing_ || isDestroyed()) return;
    if (Config::iam && Config::iam->hasMoney(BalanceData::buyBird)) return purchase();
    closeNotice();
}

void MenuPetsLost::purchase() {
    Connection::buyBirds();
    // Must be set before closeNotice(), which would otherwise treat the purchase as a refusal and
    // might restart the field.
    buy = true;
    closeNotice();
}

void MenuPetsLost::closeNotice() {
    if (closing_ || isDestroyed()) return;
    closing_ = true;
    QueuedNotice::close(*this);
    // A bought bird keeps the field stopped until it is placed; otherwise the record decides.
    if (buy) return;
    auto field = Field::instance();
    // The cast gives null when there is no field or its level record does not implement IPetLost.
    // Then, as when validGameAfterBuyBirds() answers false, start() is not called here.
    auto* pets = field ? dynamic_cast<IPetLost*>(field->levelInfo().get()) : nullptr;
    if (pets && pets->validGameAfterBuyBirds()) field->start();
}

void MenuPetsLost::closeDialog() {
    closeNotice();
}

void MenuPetsLost::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_PINK")
        buyBird();
    else if (partName == "BTN_CLOSE_BODY")
        closeNotice();
}

std::vector<BaseConstructor::NodePtr> MenuPetsLost::getTextFieldForAJellyButton(const std::string& partName) {
    if (partName != "BTN_PINK") return {};
    return {part("COINS"), part("TEXT_3_ADD_1"), part("TEXT_BUY_5MOVES"), part("TEXT_CHANCEL")};
}

void MenuPetsLost::onNewElementAdded(const std::string& partName) {
    auto* holder = dialog().get();
    if (partName == "JEL_TITLE_SUBSTRATE")
        TextDialogCreater::setText(holder, dialogKey, partName, "TEXT_PETS_LOST", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    else if (partName == "TEXT_WHEN_THERE_NO_BLOCKS")
        TextDialogCreater::setText(holder, dialogKey, partName, "", "TEXT_WHEN_THERE_NO_BLOCKS",
                                   TextDialogCreater::UPDATE);
    else if (partName == "TEXT_3_ADD_1")
        TextDialogCreater::setText(holder, dialogKey, partName, "", std::to_string(BalanceData::buyBird),
                                   TextDialogCreater::SET_THIS);
    else if (partName == "TEXT_BUY_5MOVES")
        TextDialogCreater::setText(holder, dialogKey, partName, "", "BUY_PET", TextDialogCreater::UPDATE);
}

}  // namespace nestora
