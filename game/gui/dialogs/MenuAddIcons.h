#pragma once
// The egg shop: five packs of the egg-pack table on their buttons.

#include <cstdint>
#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

class ShopBtn;

/// The egg shop ("MENU_ADD_COINS"): pack buttons "SHOP_BTN__1" to "__5" show packs 6 down to 2.
/// A tap on a pack's buy button buys it through the store (IStoreBilling); once the store has
/// credited the eggs the shop plays "buy", ends the long-time-no-purchase offer and closes. A
/// refused purchase credits nothing, keeps the shop open and shows the native alert. The shop
/// closes by its close button, its own pink button, the Back key or a purchase, never by the dim
/// layer; the opener's callback runs after every close, bought or not. In the "ingame" mode
/// it waits its turn in the dialog queue and steps the queue on when it has closed.
class MenuAddIcons : public BaseVexelDialog {
public:
    static inline const std::string STORE = "STORE";
    static inline const std::string INGAME = "ingame";
    /// The mode of the shop built last; the pack buttons play up to the state of that name.
    static inline std::string typeStore = STORE;
    /// Layout units from the title's top to the body's lower edge, with a margin: what a
    /// landscape window must show.
    static constexpr double LANDSCAPE_HEIGHT = 1000;

    /// The pack being bought: its eggs in all and its price.
    struct DataBuy {
        int32_t buyEggsNumber = 0;
        std::string price;
    };

    explicit MenuAddIcons(DialogData::Callback callBack = nullptr, std::optional<std::string> mode = STORE);

    /// Shows the shop, or queues it in the "ingame" mode.
    void start();
    void closeDialog() override;
    /// Closes the shop; the shop's own closing steps run, not `onComplete`.
    void hide(Callback onComplete = nullptr) override;
    void validCloseDialog(const vexel::TouchEvent&) override {}
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void onTouchHeaderObject(vexel::DisplayNode& tapped) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void destructor() override;

    DialogData::Callback callBack;
    DataBuy dataBuy;
    /// A purchase waits for the store's answer.
    bool buying() const { return buying_; }

    static void resetForTests() { typeStore = STORE; }

private:
    void buy(ShopBtn& pack);
    void onPurchase(int32_t pack, bool granted, const std::string& reason);
    void closeShop();

    std::string mode_;
    bool isNotOffers_ = true;
    bool buying_ = false;
    bool closing_ = false;
};

}  // namespace nestora
