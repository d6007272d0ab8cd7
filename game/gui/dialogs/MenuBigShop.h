#pragma once
// The big shop: everything sold for eggs, on four tabs of nine cards.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class ShopItem;

/// The big shop ("MENU_BIGSHOP"): best offers, boosters, amulets and nursery items on nine
/// cards ("SHOP_ITEM__1".."__9"). The best offers scroll by rows of three when there are more
/// than nine. The tab last shown outlives the dialog. The shop queues itself in the dialog
/// queue, and a card that opened a purchase dialog closes it through "closeBigShop".
class MenuBigShop : public BaseVexelDialog {
public:
    static inline const std::string BEST = "best_elements";
    static inline const std::string BOOSTER = "booster_elements";
    static inline const std::string AMULET = "amulet_elements";
    static inline const std::string PITOMNIK = "pitomnik_elements";
    static inline const std::string BONUS_PACK = "bp";
    static inline const std::string VARAN_SALE = "varan_sale";
    static constexpr int MAX_ELEMENTS = 9;
    static constexpr int MIN = -50;
    /// Layout units from the title's top to the body's lower edge, with a margin: what a
    /// landscape window must show.
    static constexpr double LANDSCAPE_HEIGHT = 1000;

    explicit MenuBigShop(std::optional<std::string> typeStore);

    /// Queues the shop; it plays in when its entry comes up.
    void start();

    const std::string& selectType() const { return _selectType; }
    /// The tab shown; it outlives the dialog (the best offers at the first opening).
    void setSelectType(const std::string& tab);
    int countAll();
    void setCountAll(int count) { _countAll = count; }
    /// The scroll step: the first card shows entry 3 x active + 1.
    int active() const { return active_; }
    /// Rows of three beyond the three on screen.
    static int scrollSteps(int countAll);
    void stepDown();
    void stepUp();
    /// The card part "SHOP_ITEM__n"; n outside 0..9 gives card 1.
    NodePtr returnShopItemByNumber(int n) const;
    const std::vector<std::shared_ptr<ShopItem>>& shopItems() const { return shopItems_; }

    void hide(Callback onCompleted = nullptr) override;
    void closeDialog() override { hide(); }
    void validCloseDialog(const vexel::TouchEvent&) override {}
    void destructor() override;
    void onNewElementAdded(const std::string& partName) override;
    void tick() override;
    void onTouchHeader(const std::string& partName) override;
    void animationBtn(vexel::DisplayNode& object) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;

    static void resetForTests() { _selectType = BEST; }

private:
    void showed();
    void setupScroll();
    void afterStep();
    void setTabButtons();
    void setTabName();
    void onThumbTouch(const vexel::TouchEvent& event);
    void onWheel(const vexel::Event& event);
    void stopListening();

    static inline std::string _selectType = BEST;
    int active_ = 0;
    int _countAll = -1;
    bool standing_ = false;
    bool hiding_ = false;
    std::vector<std::shared_ptr<ShopItem>> shopItems_;
    std::shared_ptr<vexel::DisplayNode> spMoveCicrel;
    vexel::Subscription closeHeard_;
    vexel::Subscription wheelHeard_;
    vexel::Subscription thumbHeard_;
};

}  // namespace nestora
