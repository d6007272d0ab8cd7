#pragma once
// One card of the big shop.

#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/dialogs/elements/Price.h"

namespace nestora {

/// A card of the big shop ("SHOP_ITEM"): one booster, amulet, nursery item or best-offer row
/// (which may be a bonus pack or the long-time-no-purchase egg offer). It shows the entry's
/// picture, the owned count, the buy button while the entry can be bought, the locked look of a
/// booster not reached yet, the owned look of an amulet and the hit badge. A tap on the picture
/// or the buy button opens the entry's purchase dialog with a callback that reopens the big shop
/// on the card's tab, and closes the big shop.
class ShopItem : public BaseVexelDialog {
public:
    static inline const std::string KEY = "SHOP_ITEM";

    ShopItem();

    /// Shows entry n (from 1) of a tab; the amulet tab skips amulet 3.
    void setData(const std::string& kind, int n);
    const std::string& selectType() const { return _selectType; }
    /// Sets the card's kind, then computes the record again and refreshes every part.
    void setSelectType(const std::string& kind);

    const Price& price() const { return price_; }
    int index() const { return index_; }
    /// The hit number this card honours (read when the card is made).
    int nombrtForHit() const { return nombrtForHit_; }
    bool init() const { return init_; }

    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void destructor() override;

private:
    void computeRecord();
    void takeBooster(const std::string& name);
    void takeAmulet(const std::string& name);
    void takePitomnik(const std::string& name);
    void takeBestRow();
    void refresh();
    void applyPart(const std::string& partName);
    bool isEntryPicture(const std::string& partName) const;
    bool isPicture(const std::string& partName) const;
    void purchase();

    std::string _selectType;
    int index_ = -1;
    Price price_;
    bool init_ = false;
    bool started_ = false;
    int nombrtForHit_ = 2;
};

}  // namespace nestora
