/*
 * Sells extra moves from a panel with a single tap area. The texts are filled in as the parts are
 * added, and showed() opens the plate for taps when the show ends. A tap runs buy(), which either
 * sends the purchase or opens the coin shop and leaves the decision to recheck(). Both paths
 * finish in report(), which sends _isBuy to the listeners.
 */
#include "game/gui/dialogs/elements/PanelBuyMoves2.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/BalanceData.h"
#include "game/figures/User.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/CoinShopVisit.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"

namespace nestora {

PanelBuyMoves2::PanelBuyMoves2()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::REAL, GuiPosition::REAL) {
    show(KEY_FINISH, [this] { showed(); });
}

void PanelBuyMoves2::onNewElementAdded(const std::string& partName) {
    if (partName == "TEXT_5_MOVES") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "TEXT_5_MOVES",
                                   std::to_string(BalanceData::moves_price), TextDialogCreater::SET_ZERO);
    } else if (partName == "TEXT_GET") {
        // The number of moves goes into the placeholder of the translated sentence, so word order
        // stays with each language.
        const std::string text = TextDialogCreater::fillPlaceholder(ScreenSources::text("TEXT_GET"),
                                                                    std::to_string(Config::buy_steps_count));
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", text,
                                   TextDialogCreater::SET_THIS);
    }
}

// The plate is the back-most part of the layout's frame; once shown it takes the taps.
void PanelBuyMoves2::showed() {
    // The flag keeps the tap listener from being added twice. It is set after the plate is found,
    // so a call without a plate can be repeated.
    if (tapsOn_ || isDestroyed()) return;
    auto plate = part(PLATE);
    if (!plate) return;
    tapsOn_ = true;
    plate->setTouchable(true);
    if (auto object = plate->object()) {
        object->setTouchable(true);
        listenForTaps(*object);
    }
}

void PanelBuyMoves2::onTouchHeader(const std::string& partName) {
    if (partName == PLATE) buy();
}

void PanelBuyMoves2::buy() {
    if (!Config::iam) return;
    if (Config::iam->hasMoney(BalanceData::moves_price)) {
        Connection::buyMoves();
        // Set once the request has been made; no reply is waited for here.
        _isBuy = true;
    } else {
        // With too few coins one tap can report twice: false right away, then the outcome of
        // recheck() when the shop closes.
        CoinShopVisit::open(shared_from_this(), [this] { recheck(); });
        _isBuy = false;
    }
    report();
}

// When the coins still fall short, _isBuy is left as it was and that value is reported again.
void PanelBuyMoves2::recheck() {
    if (Config::iam && Config::iam->hasMoney(BalanceData::moves_price)) {
        Connection::buyMoves();
        _isBuy = true;
    }
    report();
}

void PanelBuyMoves2::report() {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::BUY_MOVES_RESULT, false, vexel::Payload(nlohmann::json{{"isBuy", _isBuy}}));
}

}  // namespace nestora
