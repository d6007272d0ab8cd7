#pragma once
// The booster purchase dialog: one booster and its three pack offers.

#include <optional>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/dialogs/DataBooster.h"
#include "game/gui/utils/DialogData.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// "MENU_BUY_BUSTER2": the booster's title, description, catalogue pack and button, and its
/// three pack offers riding on the blue panel. A tapped offer is bought when the eggs suffice;
/// otherwise the egg shop opens, and the offer is bought when the shop closes with enough eggs.
/// In a level the field stops while the dialog is up, and a bought booster is armed at once.
/// Closing without a purchase brings back the out-of-combinations dialog it came from; every
/// close steps the dialog queue and runs the opener's callback (not on the pet screen). Any
/// other dialog but the egg shop opening over it, and the level's end, close it. A booster
/// name the catalogue lacks throws from the constructor (the catalogue logs it).
class MenuBuyBooster : public BaseVexelDialog {
public:
    static inline const std::string BOOSTER = "booster";
    static inline const std::string EAT = "eat";
    static inline const std::string TOY = "toy";
    /// Layout units from the title's top to the body's lower edge, with a margin: what a
    /// landscape window must show.
    static constexpr double LANDSCAPE_HEIGHT = 820;

    MenuBuyBooster(std::optional<std::string> boosterName, DialogData::Callback callback = nullptr,
                   bool restartGame = false, std::optional<std::string> from = std::nullopt,
                   std::optional<std::string> typeStore = BOOSTER);

    void start();
    void closeDialog() override;
    void hide(Callback onCompleted = nullptr) override;
    bool exceptionNamElements(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void tick() override;
    void destructor() override;

    std::string _boosterName;
    std::string _boosterId;
    std::string _title;
    DialogData::Callback callBack;
    std::optional<std::string> from;
    std::string typeStore = BOOSTER;
    bool freeBooster = false;
    std::optional<DataBooster> dataBooster;

private:
    void listen();
    void onBuyBooster(const vexel::Payload& payload);
    void purchase();
    void onFreeBooster(const std::string& boosterId);
    void armInLevel();
    void rideOffers();
    static void outOfCombinationsReturn();
    std::string titleKey() const;

    std::vector<vexel::Subscription> heard_;
};

}  // namespace nestora
